/*
 * Classifies a path by checking that it exists and is a regular file, then reading at most its
 * first 20 bytes for the SQLite magic at byte 0 or the Jet or ACE magic at byte 4; both helpers
 * run the whole check again.
 */
#include "platform/sql/database_file.h"

#include <QFile>
#include <QFileInfo>

namespace {

// SQLite writes its magic text from byte 0, Jet and ACE write theirs from byte 4.
constexpr qint64 HeaderBytes = 20;
// The explicit length keeps the trailing NUL, which the constructor would otherwise stop before.
const QByteArray SqliteMagic("SQLite format 3\0", 16);
const QByteArray JetMagic("Standard Jet DB");
const QByteArray AceMagic("Standard ACE DB");

} // namespace

DatabaseFileKind databaseFileKind(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return DatabaseFileKind::Missing;
    if (!info.isFile())
        return DatabaseFileKind::Unreadable;

    if (info.size() == 0)
        return DatabaseFileKind::Sqlite;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DatabaseFileKind::Unreadable;
    const QByteArray head = file.read(HeaderBytes);
    if (head.startsWith(SqliteMagic))
        return DatabaseFileKind::Sqlite;
    // A file shorter than 19 bytes gives a shorter slice, which matches neither magic.
    const QByteArray atFour = head.mid(4, JetMagic.size());
    if (atFour == JetMagic || atFour == AceMagic)
        return DatabaseFileKind::Jet;
    return DatabaseFileKind::Other;
}

bool isJetFile(const QString &path) { return databaseFileKind(path) == DatabaseFileKind::Jet; }

bool isSqliteFile(const QString &path)
{
    return databaseFileKind(path) == DatabaseFileKind::Sqlite;
}
