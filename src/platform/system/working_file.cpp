/*
 * Creates working files exclusively under random names, remembers each by the identity of its open
 * handle, and removes it on destruction unless it was placed. A process-wide set of live paths
 * lets RemoveLeftoverWorkingFiles skip the files this run still uses while it deletes the matching
 * regular files that no other process holds.
 */
#include "platform/system/working_file.h"

#include "platform/system/open_file_holders.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

// How many names Make draws before giving up; only a name clash (EEXIST) uses up a draw, and any
// other error ends Make at once.
constexpr int NameTries = 100;

// The working files alive in this program, which no clean-up takes for leftovers.
QSet<QString> &liveFiles()
{
    static QSet<QString> files;
    return files;
}

// Unlinks a name if it stands for a regular file; a link is left as it is, and what it points
// to is never touched.
void removeRegularFile(const QString &path)
{
    if (RegularFileIdentityAt(path))
        ::unlink(QFile::encodeName(path).constData());
}

} // namespace

QString UnpredictableName(int length)
{
    // sizeof counts the terminating NUL, so bounded(sizeof - 1) draws among the 62 letters and
    // digits only; a length of 8 gives 62^8 possible names.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name;
    for (int i = 0; i < length; ++i)
        name += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return name;
}

std::unique_ptr<WorkingFile> WorkingFile::Make(const QString &beside, const QString &infix,
                                               int randomLength, const QString &suffix,
                                               QString *error)
{
    for (int i = 0; i < NameTries; ++i) {
        const QString candidate = beside + infix + UnpredictableName(randomLength) + suffix;
        // O_EXCL refuses any name that exists, a dangling link included.
        const int handle = ::open(QFile::encodeName(candidate).constData(),
                                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (handle < 0) {
            if (errno == EEXIST)
                continue;
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(errno));
            return nullptr;
        }
        // The identity comes from the handle, not the name, so it belongs to the file actually
        // created even if the name were swapped right after the open.
        const std::optional<FileIdentity> identity = FileIdentityOfHandle(handle);
        if (!identity) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(errno));
            ::close(handle);
            ::unlink(QFile::encodeName(candidate).constData());
            return nullptr;
        }
        return std::unique_ptr<WorkingFile>(new WorkingFile(candidate, handle, *identity));
    }
    if (error)
        *error = QStringLiteral("no free name was found");
    return nullptr;
}

WorkingFile::WorkingFile(QString path, int handle, FileIdentity identity)
    : m_path(std::move(path)), m_handle(handle), m_identity(identity)
{
    // Registered under the exact path string; IsLive and the leftover clean-up compare against it
    // character for character.
    liveFiles().insert(m_path);
}

WorkingFile::~WorkingFile()
{
    remove();
    ::close(m_handle);
    liveFiles().remove(m_path);
}

bool WorkingFile::isStillOurs() const
{
    return RegularFileIdentityAt(m_path) == m_identity;
}

void WorkingFile::remove()
{
    if (m_placed || m_removed)
        return;
    // Set before any unlinking, so the destructor does nothing more after an explicit remove.
    m_removed = true;
    if (isStillOurs())
        ::unlink(QFile::encodeName(m_path).constData());
    // Companions go even when the main name no longer stands for our file, but each only if it is
    // a regular file.
    for (const QString &companion : m_companions)
        removeRegularFile(m_path + companion);
}

bool WorkingFile::IsLive(const QString &path)
{
    return liveFiles().contains(path);
}

void RemoveLeftoverWorkingFiles(const QString &folder, const QRegularExpression &shape)
{
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!shape.match(name).hasMatch())
            continue;
        const QString leftover = dir.filePath(name);
        if (WorkingFile::IsLive(leftover) || !OtherProcessesHolding(leftover).isEmpty())
            continue;
        removeRegularFile(leftover);
    }
}

} // namespace Platform
