// The status rules of the checker.
#include "checker/file_status.h"

#include "platform/vb/vb_numbers.h"

#include <QDir>

namespace CheckerStatus {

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
    return VB::roundHalfEven(dayNumber);
}

FileStatus decideStatus(bool exists, const QString &foundVersion, double foundModifyTime,
                        const QString &expectedVersion, double expectedModifyTime)
{
    if (!exists)
        return FileStatus::Missing;
    if (foundVersion == expectedVersion)
        return FileStatus::OK;
    return wholeDay(foundModifyTime) >= wholeDay(expectedModifyTime) ? FileStatus::OK
                                                                      : FileStatus::OldVersion;
}

QString expectedPath(const QString &checkerFolder, const QString &filePath, const QString &fileName)
{
    const QString joined = (filePath + fileName).toUpper();
    return QDir::isAbsolutePath(joined) ? joined : QDir(checkerFolder).filePath(joined);
}

CheckedFile checkPath(const QString &path)
{
    CheckedFile checked;
    checked.file.setFullPathName(path);
    checked.version.setFullPathName(checked.file.FullPathName());
    return checked;
}

} // namespace CheckerStatus
