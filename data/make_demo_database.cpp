// Writes the demo database the program ships, Data/TDemo.lv3: an empty measurement database made
// by the program's own builder. Run by the build with the path of the file to write.
#include "database/schema/create_database_dao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_demo_database <path of TDemo.lv3>\n");
        return 2;
    }
    const QString path = QFileInfo(args.at(1)).absoluteFilePath();
    // The builder never replaces a file; the build asks for a new one whenever the schema changes.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (!modCreateDatabaseDAO::CreateMsAccessSchema(path)) {
        std::fprintf(stderr, "make_demo_database: cannot build %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
