#include "database/admin/compact_working_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace modMaintenance {

namespace {

constexpr QLatin1String NameMark(".compact.");
constexpr int RandomLength = 6;

// What the engine may leave beside a working file: its rollback journal, and the log and index
// of a copy that was ever in write-ahead mode.
const QStringList &companionSuffixes()
{
    static const QStringList suffixes{QStringLiteral("-journal"), QStringLiteral("-wal"),
                                      QStringLiteral("-shm")};
    return suffixes;
}

} // namespace

CompactWorkingFile::CompactWorkingFile(const QString &database)
{
    const QString shown = QDir::toNativeSeparators(database);
    QString why;
    m_file = Platform::WorkingFile::Make(database, NameMark, RandomLength, QString(), &why);
    if (!m_file) {
        m_error = QStringLiteral("The working file cannot be made beside %1: %2").arg(shown, why);
        return;
    }
    m_file->removesAlso(companionSuffixes());
    // The copy takes the database's place, so it takes its permissions too; set on the handle,
    // they are not cut by the creation mask.
    struct stat databaseInfo {};
    const mode_t mode = ::stat(QFile::encodeName(database).constData(), &databaseInfo) == 0
                            ? mode_t(databaseInfo.st_mode & 0777)
                            : mode_t(0644);
    if (::fchmod(m_file->handle(), mode) != 0) {
        m_error = QStringLiteral("The working file %1 cannot be prepared: %2")
                      .arg(QDir::toNativeSeparators(m_file->path()),
                           QString::fromLocal8Bit(std::strerror(errno)));
        m_file.reset();
    }
}

CompactWorkingFile::~CompactWorkingFile() = default;

qint64 CompactWorkingFile::size() const
{
    struct stat info {};
    if (!m_file || ::fstat(m_file->handle(), &info) != 0)
        return -1;
    return qint64(info.st_size);
}

void CompactWorkingFile::removeLeftovers(const QString &database)
{
    const QFileInfo info(database);
    const QRegularExpression shape(
        QLatin1Char('^') + QRegularExpression::escape(info.fileName() + NameMark)
        + QStringLiteral("[A-Za-z0-9]{%1}(%2)?$")
              .arg(RandomLength)
              .arg(companionSuffixes().join(QLatin1Char('|'))));
    Platform::RemoveLeftoverWorkingFiles(info.absolutePath(), shape);
}

} // namespace modMaintenance
