// Writes SystemFile.dat, the checker's list of the files a program folder ships, from the files
// as they lie in that folder: what an installation leaves beside the checker.
#pragma once

#include <QString>
#include <QVector>

class Connection;

namespace CheckerData {

// One file of the program folder as the list names it.
struct ShippedFile {
    QString relativePath;   // "tavrel", "Data/TDemo.lv3"
    QString description;    // for a program, what it is; empty for a data file
    bool program = false;   // a program carries the suite's version
};

// The files the build puts into the program folder: the six programs and the shipped data.
QVector<ShippedFile> suiteFiles();

// The two tables of a data file, made on an empty database; false when the engine refuses.
[[nodiscard]] bool createInfoTable(Connection &connection);
[[nodiscard]] bool createFilesTable(Connection &connection);

// Writes `folder`/SystemFile.dat: DBInfo with the check number and the supported version, and
// one flagged row of Files for each file, in the order given. A row holds the file's folder
// relative to `folder` ("" or ending with "/", which the checker resolves against its own
// folder, so that a copy of the program folder checks itself), its name, and the size, times,
// attributes, type and short names the checker reads for it now; a program also its version
// `version`, its description and the copyright. The list is built whole under another name and
// put in place only when complete. False, with the reason in `error`, when a file is missing or
// the list cannot be written; an earlier list then stays as it was.
[[nodiscard]] bool WriteSystemFile(const QString &folder, const QVector<ShippedFile> &files,
                     const QString &version, QString *error);

} // namespace CheckerData
