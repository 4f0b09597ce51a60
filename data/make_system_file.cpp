// Writes SystemFile.dat into the program folder the build makes, as an installation ships it for
// the checker: the suite's programs and data files with their versions, sizes and dates. Run by
// the build, after the programs are linked, with the path of the program folder.
#include "checker/system_file_writer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_system_file <program folder>\n");
        return 2;
    }
    const QString folder = QFileInfo(args.at(1)).absoluteFilePath();
    QString error;
    if (!CheckerData::WriteSystemFile(folder, CheckerData::suiteFiles(),
                                      QStringLiteral(TAVREL_VERSION), &error)) {
        std::fprintf(stderr, "make_system_file: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
