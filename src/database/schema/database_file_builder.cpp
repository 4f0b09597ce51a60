/*
 * Builds a new SQLite file in stages: check the path, get the table statements, create a hidden
 * temporary file beside the target, lay the tables in it in one transaction, then rename it to the
 * final name. Each failure sets *error, when given, to a reason for the user; after the temporary
 * file exists, a failure also removes it and its journal.
 */
#include "database/schema/database_file_builder.h"

#include "database/schema/sqlite_ddl.h"
#include "platform/sql/sql_connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace Schema {

namespace {

// Stores the reason only when the caller asked for one and returns false, so each check can end
// with return fail(...).
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Lays the tables in the (empty) file at `path` in one transaction.
bool layTables(const QString &path, const QStringList &statements, QString *error)
{
    QString why;
    const auto connection = SqlConnection::openSqlite(path, &why);
    if (!connection)
        return fail(error, why);
    const bool laid = inTransaction(*connection, [&] {
        for (const QString &statement : statements)
            if (!connection->execDirect(statement))
                return false;
        return true;
    });
    // The reason is read before close, while the connection is still open.
    if (!laid)
        why = connection->lastError();
    connection->close();
    // True when the tables were laid; otherwise fail stores the reason and yields false.
    return laid || fail(error, why);
}

void removeTemporary(const QString &path)
{
    QFile::remove(path);
    // SQLite may leave a rollback journal named after the file, so it is removed too.
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

bool buildDatabaseFile(const QString &path, const QVector<Table> &tables, QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (path.trimmed().isEmpty())
        return fail(error, QStringLiteral("No file name is given."));
    const QFileInfo target(path);
    // A dangling symlink gives false from exists(), hence the second test.
    if (target.exists() || target.isSymLink())
        return fail(error, QStringLiteral("The file \"%1\" already exists.").arg(shown));
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return fail(error, QStringLiteral("The folder \"%1\" does not exist.")
                               .arg(QDir::toNativeSeparators(folder)));

    QString why;
    const QStringList statements = sqliteStatements(tables, &why);
    // An empty list counts as failure, with the reason that sqliteStatements gave.
    if (statements.isEmpty())
        return fail(error, why);

    // An empty file is a valid new SQLite database; holding its name keeps it ours.
    QTemporaryFile temporary(folder + QStringLiteral("/.") + target.fileName()
                             + QStringLiteral(".XXXXXX"));
    // The file is kept after the object goes, because the code below renames or removes it itself.
    temporary.setAutoRemove(false);
    if (!temporary.open())
        return fail(error, QStringLiteral("The file \"%1\" cannot be created: %2")
                               .arg(shown, temporary.errorString()));
    const QString building = temporary.fileName();
    // Closed before SQLite opens the same path over its own connection.
    temporary.close();
    // Made like any other file of the user's, not with a temporary file's private rights.
    QFile::setPermissions(building, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                        | QFile::ReadOther);

    if (!layTables(building, statements, &why)) {
        removeTemporary(building);
        return fail(error, QStringLiteral("The file \"%1\" cannot be built: %2").arg(shown, why));
    }
    // Renaming never replaces a file that appeared meanwhile.
    QFile built(building);
    if (!built.rename(path)) {
        const QString reason = built.errorString();
        removeTemporary(building);
        return fail(error, QStringLiteral("The file \"%1\" cannot be created: %2")
                               .arg(shown, reason));
    }
    return true;
}

} // namespace Schema
