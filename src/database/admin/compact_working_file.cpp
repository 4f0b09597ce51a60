#include "database/admin/compact_working_file.h"

#include "platform/system/open_file_holders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modMaintenance {

namespace {

constexpr QLatin1String NameMark(".compact.");
constexpr QLatin1String Alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
constexpr int RandomLength = 6;
constexpr int NameTries = 100;

// What the engine may leave beside a working file: its rollback journal, and the log and index
// of a copy that was ever in write-ahead mode.
const QStringList &companionSuffixes()
{
    static const QStringList suffixes{QStringLiteral("-journal"), QStringLiteral("-wal"),
                                      QStringLiteral("-shm")};
    return suffixes;
}

QString randomPart()
{
    QString part;
    for (int i = 0; i < RandomLength; ++i)
        part += Alphabet[int(QRandomGenerator::system()->bounded(quint32(Alphabet.size())))];
    return part;
}

QString systemError(const QString &what)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// Unlinks a name if it stands for a regular file; a link is left as it is, and what it points
// to is never touched.
void removeRegularFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0 && S_ISREG(info.st_mode))
        ::unlink(name.constData());
}

} // namespace

CompactWorkingFile::CompactWorkingFile(const QString &database)
{
    struct stat databaseInfo {};
    const mode_t mode = ::stat(QFile::encodeName(database).constData(), &databaseInfo) == 0
                            ? mode_t(databaseInfo.st_mode & 0777)
                            : mode_t(0644);
    for (int i = 0; i < NameTries && m_handle < 0; ++i) {
        const QString candidate = database + NameMark + randomPart();
        // O_EXCL refuses any name that exists, a dangling link included.
        const int handle = ::open(QFile::encodeName(candidate).constData(),
                                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (handle >= 0) {
            m_handle = handle;
            m_path = candidate;
        } else if (errno != EEXIST) {
            m_error = systemError(QStringLiteral("The working file cannot be made beside %1")
                                      .arg(QDir::toNativeSeparators(database)));
            return;
        }
    }
    if (m_handle < 0) {
        m_error = QStringLiteral("No free name for a working file was found beside %1.")
                      .arg(QDir::toNativeSeparators(database));
        return;
    }
    // The copy takes the database's place, so it takes its permissions too; set on the handle,
    // they are not cut by the creation mask.
    struct stat info {};
    if (::fchmod(m_handle, mode) != 0 || ::fstat(m_handle, &info) != 0) {
        m_error = systemError(QStringLiteral("The working file %1 cannot be prepared")
                                  .arg(QDir::toNativeSeparators(m_path)));
        ::close(m_handle);
        m_handle = -1;
        ::unlink(QFile::encodeName(m_path).constData());
        return;
    }
    m_device = info.st_dev;
    m_inode = info.st_ino;
}

CompactWorkingFile::~CompactWorkingFile()
{
    if (m_handle >= 0)
        ::close(m_handle);
    if (m_path.isEmpty())
        return;
    if (!m_renamed)
        ::unlink(QFile::encodeName(m_path).constData());
    for (const QString &suffix : companionSuffixes())
        removeRegularFile(m_path + suffix);
}

bool CompactWorkingFile::isStillOurs() const
{
    struct stat info {};
    return m_handle >= 0 && ::lstat(QFile::encodeName(m_path).constData(), &info) == 0
           && S_ISREG(info.st_mode) && info.st_dev == m_device && info.st_ino == m_inode;
}

void CompactWorkingFile::removeLeftovers(const QString &database)
{
    const QFileInfo info(database);
    const QDir folder = info.absoluteDir();
    const QRegularExpression shape(
        QLatin1Char('^') + QRegularExpression::escape(info.fileName() + NameMark)
        + QStringLiteral("[A-Za-z0-9]{%1}(%2)?$")
              .arg(RandomLength)
              .arg(companionSuffixes().join(QLatin1Char('|'))));
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!shape.match(name).hasMatch())
            continue;
        const QString leftover = folder.filePath(name);
        // A working file another run is still filling is not a leftover.
        if (Platform::OtherProcessesHolding(leftover).isEmpty())
            removeRegularFile(leftover);
    }
}

} // namespace modMaintenance
