// The status rules of the checker.
#include "checker/file_status.h"

#include "platform/vb/vb_numbers.h"

#include <QDir>

namespace CheckerStatus {

// Any value outside the three named cases also falls through the switch to "Missing".
QString statusText(FileStatus status)
{
    switch (status) {
    case FileStatus::OK: return QStringLiteral("OK");
    case FileStatus::OldVersion: return QStringLiteral("Old version");
    case FileStatus::Missing: break;
    }
    return QStringLiteral("Missing");
}

double wholeDay(double dayNumber)
{
    // For example 45000.5 becomes 45000 and 45001.5 becomes 45002.
    return VB::roundHalfEven(dayNumber);
}

FileStatus decideStatus(bool exists, const QString &foundVersion, double foundModifyTime,
                        const QString &expectedVersion, double expectedModifyTime)
{
    if (!exists)
        return FileStatus::Missing;
    // Equal version texts pass whatever the dates; only differing ones are judged by day. Example:
    // found "1.2" at 45000.4 against expected "1.3" at 45000.6 gives 45000 against 45001, so Old
    // version.
    if (foundVersion == expectedVersion)
        return FileStatus::OK;
    return wholeDay(foundModifyTime) >= wholeDay(expectedModifyTime) ? FileStatus::OK
                                                                      : FileStatus::OldVersion;
}

namespace {

QString inCheckerFolder(const QString &checkerFolder, const QString &path)
{
    return QDir::isAbsolutePath(path) ? path : QDir(checkerFolder).filePath(path);
}

} // namespace

QString expectedPath(const QString &checkerFolder, const QString &filePath, const QString &fileName)
{
    // Only the row's folder and name are upper-cased; the checker folder keeps its own spelling.
    return inCheckerFolder(checkerFolder, (filePath + fileName).toUpper());
}

CheckedFile checkPath(const QString &path)
{
    CheckedFile checked;
    checked.file.setFullPathName(path);
    // The version is read from the spelling the file lookup found, since the version lookup
    // matches letter case.
    checked.version.setFullPathName(checked.file.FullPathName());
    return checked;
}

RowFile checkRow(const QString &checkerFolder, const CheckerData::FileRow &row)
{
    RowFile file;
    file.found = checkPath(expectedPath(checkerFolder, row.expected.FilePath, row.FileName));
    // A missing file has no disk spelling, so the row's own spelling is kept rather than the
    // upper-cased lookup path.
    file.path = file.found.file.FileExists()
                    ? file.found.file.FullPathName()
                    : QDir::cleanPath(inCheckerFolder(checkerFolder, row.expected.FilePath + row.FileName));
    file.status = decideStatus(file.found.file.FileExists(), file.found.version.FileVersion(),
                               file.found.file.ModifyTime(), row.expected.FileVersion, row.expected.ModifyTime);
    return file;
}

} // namespace CheckerStatus
