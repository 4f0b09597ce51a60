// How the checker judges a file against its expected row, and the fresh look at one path that
// every judgement starts from.
#pragma once

#include "checker/checker_data_file.h"
#include "checker/file_info.h"
#include "checker/file_version_info.h"

#include <QString>

namespace CheckerStatus {

// Numbered as the status pictures of the list.
enum class FileStatus { OK = 1, OldVersion = 2, Missing = 3 };

QString statusText(FileStatus status);   // "OK", "Old version", "Missing"

// A day number rounded to a whole day, a half going to the even day.
double wholeDay(double dayNumber);

// Missing when the file does not exist; OK when the found version text equals the expected
// one (letter case counts) or, when they differ, when the found file is at least as new by
// day as the expected time; otherwise Old version.
FileStatus decideStatus(bool exists, const QString &foundVersion, double foundModifyTime,
                        const QString &expectedVersion, double expectedModifyTime);

// The path a row of the list names: its folder and its name joined and upper-cased (the lookup
// takes any letter case). A row whose folder is not absolute names a file of the checker's own
// folder, as the list the build writes does, so that a copy of the program folder checks itself.
QString expectedPath(const QString &checkerFolder, const QString &filePath, const QString &fileName);

// Both descriptions of one path, made new for it, so that nothing of an earlier file shows
// through: the version is read from the path the file lookup found.
struct CheckedFile {
    CFileInfo file;
    CFileVersionInfo version;
};
CheckedFile checkPath(const QString &path);

// A flagged row of the data file resolved to the file it names and judged. The list and the
// log both see a row only through this, so that they name, find and judge it alike. `path` is
// the file as the disk spells it, or, for a missing file, the row's folder and name as the
// row spells them (joined to the checker's folder when not absolute).
struct RowFile {
    QString path;
    CheckedFile found;
    FileStatus status = FileStatus::Missing;
};
RowFile checkRow(const QString &checkerFolder, const CheckerData::FileRow &row);

} // namespace CheckerStatus
