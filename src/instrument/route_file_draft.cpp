#include "instrument/route_file_draft.h"

#include "platform/sql/sql_connection.h"
#include "platform/system/durable_rename.h"
#include "platform/system/open_file_holders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RouteFile {

namespace {

// The unique part of a working file's name: 12 letters and digits, drawn from the system's
// random source, so that no one can plant a link at the name before the file is made.
constexpr int DraftUniqueLength = 12;
const QString DraftSuffix = QStringLiteral(".tmp");

QString draftUnique()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString unique;
    for (int i = 0; i < DraftUniqueLength; ++i)
        unique += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return unique;
}

// The working files of the drafts alive in this program, which no clean-up takes for leftovers.
QSet<QString> &liveDrafts()
{
    static QSet<QString> drafts;
    return drafts;
}

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool draftFail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The file at `path` itself, a link not followed.
bool statOf(const QString &path, struct stat &info)
{
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

QRegularExpression leftoverName(const QString &targetName)
{
    return QRegularExpression(QStringLiteral("^(?:.+\\.drr|%1)\\.[A-Za-z0-9]{%2}%3$")
                                  .arg(QRegularExpression::escape(targetName))
                                  .arg(DraftUniqueLength)
                                  .arg(QRegularExpression::escape(DraftSuffix)),
                              QRegularExpression::CaseInsensitiveOption);
}

} // namespace

Draft::Draft(QString target, QString workingFile, int fd)
    : targetPath(std::move(target)), working(std::move(workingFile)), descriptor(fd)
{
    liveDrafts().insert(working);
}

Draft::~Draft()
{
    discard();
    if (descriptor >= 0)
        ::close(descriptor);
    liveDrafts().remove(working);
}

std::unique_ptr<Draft> Draft::Begin(const QString &target, QString *error)
{
    const QFileInfo info(target);
    const QString shownTarget = QDir::toNativeSeparators(target);
    RemoveLeftovers(target);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = info.absolutePath() + QLatin1Char('/') + info.fileName() + QLatin1Char('.')
                             + draftUnique() + DraftSuffix;
        // Made here or not at all: an existing name, a link among them, is never opened.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            return std::unique_ptr<Draft>(new Draft(target, path, fd));
        if (errno != EEXIST)
            break;
    }
    draftFail(error, QStringLiteral("\"%1\" cannot be written: %2").arg(shownTarget, systemReason()));
    return nullptr;
}

// The working file is still the regular file made here: no one put another file or a link at
// its name.
bool Draft::stillOurs(QString *error) const
{
    struct stat atName{}, made{};
    if (descriptor < 0 || ::fstat(descriptor, &made) != 0 || !statOf(working, atName)
        || !S_ISREG(atName.st_mode) || atName.st_dev != made.st_dev || atName.st_ino != made.st_ino)
        return draftFail(error, QStringLiteral("The working file \"%1\" was replaced by another program.")
                                    .arg(QDir::toNativeSeparators(working)));
    return true;
}

std::unique_ptr<Connection> Draft::open(QString *error) const
{
    if (!stillOurs(error))
        return nullptr;
    QString why;
    std::unique_ptr<Connection> file = SqlConnection::openSqlite(working, &why, false);
    if (!file) {
        draftFail(error, why);
        return nullptr;
    }
    if (!file->execDirect(QStringLiteral("PRAGMA journal_mode = MEMORY"))
        || !file->execDirect(QStringLiteral("PRAGMA synchronous = OFF"))) {
        draftFail(error, file->lastError());
        return nullptr;
    }
    if (!stillOurs(error))
        return nullptr;
    return file;
}

void Draft::discard()
{
    if (placed || discarded)
        return;
    discarded = true;
    if (stillOurs(nullptr))
        ::unlink(QFile::encodeName(working).constData());
}

bool Draft::putInPlace(QString *error)
{
    if (placed)
        return true;
    if (discarded)
        return draftFail(error, QStringLiteral("The working file \"%1\" was given up.")
                                    .arg(QDir::toNativeSeparators(working)));
    if (!stillOurs(error))
        return false;
    // The file takes the usual modes of a document, not the private ones it was made with.
    if (::fchmod(descriptor, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH) != 0)
        return draftFail(error, QStringLiteral("\"%1\" cannot be written: %2")
                                    .arg(QDir::toNativeSeparators(working), systemReason()));
    if (!Platform::DurableRename(working, targetPath, error))
        return false;
    placed = true;
    return true;
}

void RemoveLeftovers(const QString &target)
{
    const QFileInfo info(target);
    const QDir folder(info.absolutePath());
    const QRegularExpression pattern = leftoverName(info.fileName());
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString path = folder.filePath(name);
        if (!pattern.match(name).hasMatch() || liveDrafts().contains(path))
            continue;
        struct stat file{};
        // Another unload at work on it holds it open.
        if (statOf(path, file) && S_ISREG(file.st_mode) && Platform::OtherProcessesHolding(path).isEmpty())
            ::unlink(QFile::encodeName(path).constData());
    }
}

} // namespace RouteFile
