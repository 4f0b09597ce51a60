// Writes the blank measurement database that the tests copy: made by our own builder and brought
// up to the current schema by the upgrade, as the program opens a file. Run by the build, once,
// with the path of the file to write; laying some forty tables per test case cost more than the
// tests themselves.
#include "database/upgrade/schema_upgrade_sqlite.h"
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
        std::fprintf(stderr, "usage: make_blank_database <path of the file>\n");
        return 2;
    }
    const QString path = QFileInfo(args.at(1)).absoluteFilePath();
    // Written under another name and renamed, so a failed run leaves no half-made file behind
    // that a later build would take for done.
    const QString partial = path + QStringLiteral(".part");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(partial);
    QString error;
    if (!modCreateDatabaseDAO::CreateMsAccessSchema(partial)
        || !SchemaUpgrade::upgradeSqliteFile(partial, &error)) {
        std::fprintf(stderr, "make_blank_database: cannot build %s: %s\n", qPrintable(path),
                     qPrintable(error));
        QFile::remove(partial);
        return 1;
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        std::fprintf(stderr, "make_blank_database: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
