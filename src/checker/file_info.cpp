// Reads one file's description from the file system: stat for sizes, times and permissions,
// the MIME database for the type name and icon, and a lookup of each folder without regard to
// case, so that a path written in any letter case finds the file as the disk spells it.
#include "checker/file_info.h"

#include "platform/vb/vbformat.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace CheckerFileInfo {

// The entry of `folder` (which ends with "/") named `name` in any letter case: the exact
// spelling first, else the first match in sorted order; empty when there is none.
QString findEntry(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return {};
    if (QFileInfo::exists(folder + name))
        return name;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

double toDay(const QDateTime &time)
{
    if (!time.isValid())
        return 0;
    QDateTime local = time.toLocalTime();
    local.setTime(QTime(local.time().hour(), local.time().minute(), local.time().second()));
    return VB::toDayNumber(local);
}

// The day number (local wall-clock time) as a POSIX time for utimensat; false when out of range.
bool toTimespec(double dayNumber, timespec &out)
{
    const QDateTime wall = VB::fromDayNumber(dayNumber);
    if (!wall.isValid())
        return false;
    const QDateTime local(wall.date(), wall.time(), Qt::LocalTime);
    if (!local.isValid())
        return false;
    out.tv_sec = time_t(local.toSecsSinceEpoch());
    out.tv_nsec = 0;
    return true;
}

} // namespace CheckerFileInfo

using namespace CheckerFileInfo;

void CFileInfo::setFullPathName(const QString &path)
{
    if (path.isEmpty())
        return;   // nothing to resolve: the object stays as it was
    m_fullPathName = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    Refresh();
}

QString CFileInfo::ExpandLongPath(const QString &folder)
{
    QString path = QDir::cleanPath(folder);
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')))
        return {};
    QString result = QStringLiteral("/");
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString entry = findEntry(result, part);
        if (entry.isEmpty() || !QFileInfo(result + entry).isDir())
            return {};
        result += entry + QLatin1Char('/');
    }
    return result;
}

void CFileInfo::Refresh()
{
    const int slash = int(m_fullPathName.lastIndexOf(QLatin1Char('/')));
    const QString folder = slash < 0 ? QString() : ExpandLongPath(m_fullPathName.left(slash + 1));
    const QString name = folder.isEmpty() ? QString() : findEntry(folder, m_fullPathName.mid(slash + 1));
    struct stat status {};
    if (name.isEmpty() || ::stat(QFile::encodeName(folder + name).constData(), &status) != 0) {
        m_fileExists = false;
        return;
    }
    const QFileInfo info(folder + name);
    const qint64 size = qint64(status.st_size);
    m_fileSize = std::int32_t(std::uint32_t(quint64(size) & 0xFFFFFFFFu));
    m_fileSizeHigh = std::int32_t(std::uint32_t(quint64(size) >> 32));
    std::uint32_t attributes = 0;
    if (!(status.st_mode & S_IWUSR))
        attributes |= ReadOnlyBit;
    if (name.startsWith(QLatin1Char('.')))
        attributes |= HiddenBit;
    if (S_ISDIR(status.st_mode))
        attributes |= DirectoryBit;
    m_attributes = attributes;
    m_fileExists = true;
    m_pathExists = true;

    // Qt reads the birth time through statx where the file system keeps one; nothing else
    // stands in for it.
    const QDateTime born = info.birthTime();
    m_creationTimeNotKept = !born.isValid();
    m_creationTime = toDay(born);
    m_lastAccessTime = toDay(info.lastRead());
    m_modifyTime = toDay(info.lastModified());

    m_fileName = name;
    m_filePath = folder;
    m_fullPathName = m_filePath + m_fileName;
    const int dot = int(m_fileName.lastIndexOf(QLatin1Char('.')));
    m_fileExtension = dot < 0 ? QString() : m_fileName.mid(dot + 1);
    // Linux keeps no separate short names: the short name is the name in capitals, the short
    // path the long one.
    m_shortName = m_fileName.toUpper();
    m_shortPathName = m_fullPathName;
    m_shortPath = m_shortPathName.left(m_shortPathName.size() - m_shortName.size());
    const quint64 onDisk = quint64(status.st_blocks) * 512u;
    m_compressedSize = std::int32_t(std::uint32_t(onDisk & 0xFFFFFFFFu));
    m_compressedSizeHigh = std::int32_t(std::uint32_t(onDisk >> 32));

    m_displayName = m_fileName;
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    const bool known = mime.isValid() && !mime.isDefault();
    m_typeName = known ? mime.comment() : QString();
    m_iconName = known ? mime.iconName() : QStringLiteral("application-octet-stream");
    if (S_ISDIR(status.st_mode))
        m_iconName = QStringLiteral("folder");
    if (m_typeName.trimmed().isEmpty())
        m_typeName = (m_fileExtension.toUpper() + QStringLiteral(" File")).trimmed();
}

void CFileInfo::writeTime(TimeKind kind, double dayNumber)
{
    if (!m_fileExists || kind == TimeKind::Creation)
        return;
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = times[0];
    if (!toTimespec(dayNumber, times[kind == TimeKind::LastAccess ? 0 : 1]))
        return;
    if (::utimensat(AT_FDCWD, QFile::encodeName(m_fullPathName).constData(), times, 0) == 0)
        Refresh();
}

void CFileInfo::setCreationTime(double dayNumber) { writeTime(TimeKind::Creation, dayNumber); }
void CFileInfo::setLastAccessTime(double dayNumber) { writeTime(TimeKind::LastAccess, dayNumber); }
void CFileInfo::setModifyTime(double dayNumber) { writeTime(TimeKind::LastWrite, dayNumber); }

void CFileInfo::setAttributes(std::uint32_t attributes)
{
    if (attributes == m_attributes || !m_fileExists)
        return;
    if ((attributes ^ m_attributes) & ~ReadOnlyBit)
        return;   // only the read-only bit has a counterpart on Linux
    const QByteArray path = QFile::encodeName(m_fullPathName);
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return;
    mode_t mode = status.st_mode & 07777;
    if (attributes & ReadOnlyBit)
        mode &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (::chmod(path.constData(), mode) == 0)
        Refresh();
}

void CFileInfo::setBit(std::uint32_t bit, bool on)
{
    setAttributes(on ? (m_attributes | bit) : (m_attributes & ~bit));
}

QString CFileInfo::FormatFileDate(double dayNumber)
{
    return VB::formatDate(dayNumber, QStringLiteral("Long Date")) + QLatin1Char(' ')
           + VB::formatDate(dayNumber, QStringLiteral("Long Time"));
}

QString CFileInfo::FormatFileSize(std::int32_t size)
{
    const QString bytes = VB::format(double(size), QStringLiteral("#,##0"));
    if (size < 1024)
        return bytes + QStringLiteral(" bytes");
    const std::int32_t k = size / 1024;
    double shown;
    QString pattern;
    QString unit;
    if (k < 1000) {
        shown = size / 1024.0;
        unit = QStringLiteral("KB");
        pattern = k < 10 ? QStringLiteral("0.00") : k < 100 ? QStringLiteral("0.0") : QStringLiteral("0");
    } else if (k < 1000000) {
        shown = size / 1048576.0;
        unit = QStringLiteral("MB");
        pattern = k < 10000 ? QStringLiteral("0.00") : k < 100000 ? QStringLiteral("0.0") : QStringLiteral("0");
    } else {
        shown = size / 1073741824.0;
        unit = QStringLiteral("GB");
        pattern = QStringLiteral("0.00");
    }
    return VB::format(shown, pattern) + unit + QStringLiteral(" (") + bytes + QStringLiteral(" bytes)");
}
