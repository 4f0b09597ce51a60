#include "instrument/route_file_draft.h"

#include "platform/sql/sql_connection.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace RouteFile {

namespace {

// The unique part of a working file's name: 12 letters and digits, drawn from the system's
// random source, so that no one can plant a link at the name before the file is made.
constexpr int DraftUniqueLength = 12;
const QString DraftSuffix = QStringLiteral(".tmp");

bool draftFail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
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

Draft::Draft(QString target, std::unique_ptr<Platform::WorkingFile> file)
    : targetPath(std::move(target)), working(std::move(file))
{
}

Draft::~Draft()
{
    discard();
}

std::unique_ptr<Draft> Draft::Begin(const QString &target, QString *error)
{
    const QFileInfo info(target);
    RemoveLeftovers(target);
    QString why;
    std::unique_ptr<Platform::WorkingFile> file = Platform::WorkingFile::Make(
        info.absolutePath() + QLatin1Char('/') + info.fileName(), QStringLiteral("."),
        DraftUniqueLength, DraftSuffix, &why);
    if (!file) {
        draftFail(error, QStringLiteral("\"%1\" cannot be written: %2")
                             .arg(QDir::toNativeSeparators(target), why));
        return nullptr;
    }
    return std::unique_ptr<Draft>(new Draft(target, std::move(file)));
}

// The working file is still the regular file made here: no one put another file or a link at
// its name.
bool Draft::stillOurs(QString *error) const
{
    if (!working->isStillOurs())
        return draftFail(error, QStringLiteral("The working file \"%1\" was replaced by another program.")
                                    .arg(QDir::toNativeSeparators(working->path())));
    return true;
}

std::unique_ptr<Connection> Draft::open(QString *error) const
{
    if (!stillOurs(error))
        return nullptr;
    QString why;
    std::unique_ptr<Connection> file = SqlConnection::openSqlite(working->path(), &why, false);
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
    working->remove();
}

Platform::Replacement Draft::putInPlace(QString *error)
{
    using Platform::Replacement;
    if (placed)
        return Replacement::Replaced;
    if (discarded) {
        draftFail(error, QStringLiteral("The working file \"%1\" was given up.")
                             .arg(QDir::toNativeSeparators(working->path())));
        return Replacement::NotReplaced;
    }
    if (!stillOurs(error))
        return Replacement::NotReplaced;
    // The file takes the usual modes of a document, not the private ones it was made with.
    if (::fchmod(working->handle(), S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH) != 0) {
        draftFail(error, QStringLiteral("\"%1\" cannot be written: %2")
                             .arg(QDir::toNativeSeparators(working->path()),
                                  QString::fromLocal8Bit(std::strerror(errno))));
        return Replacement::NotReplaced;
    }
    const Replacement replaced = Platform::DurableReplace(working->path(), targetPath, error);
    if (replaced == Replacement::NotReplaced)
        return replaced;
    // The file stands at the route file's name, whether or not its folder reached the disk.
    placed = true;
    working->placed();
    return replaced;
}

void RemoveLeftovers(const QString &target)
{
    const QFileInfo info(target);
    Platform::RemoveLeftoverWorkingFiles(info.absolutePath(), leftoverName(info.fileName()));
}

} // namespace RouteFile
