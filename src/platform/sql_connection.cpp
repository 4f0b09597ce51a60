/*
 * Opens and drives a database through QtSql, with SQLite files on one side and ODBC servers on the
 * other. openSqlite checks what kind of file the path holds before opening it, then sets the busy
 * time-out and foreign keys and reads the schema. openOdbc hands the connection text to the ODBC
 * driver. Every statement method checks isOpen, runs on a fresh QSqlQuery, and ends in fail or
 * succeed, which set the text lastError returns. close drops the kept prepared statements before
 * closing the database and gives back the Qt connection name.
 */
#include "platform/sql_connection.h"

#include "platform/database_file.h"
#include "platform/sql_prepared_statement.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>

namespace {

// Each object registers its own QSqlDatabase under this name; the atomic counter keeps names from
// repeating across threads, and the first name ends in 1.
QString uniqueConnectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("tavrel-connection-%1").arg(++counter);
}

// Returns nullptr so that a function returning a unique_ptr can return its result directly; the
// error pointer may be null.
std::nullptr_t failOpen(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return nullptr;
}

// A new SQLite file is only created by the first write; on a failed open the file may or may not
// be there, so every trace of it goes.
void removeNewSqliteFile(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

// Only an ODBC connection text is treated as secret, so only it is later blanked out of error
// messages.
SqlConnection::SqlConnection(ServerKind kind, const QString &connectionText, const QString &driver)
    : m_kind(kind), m_text(connectionText), m_textIsSecret(driver == QLatin1String("QODBC")),
      m_name(uniqueConnectionName()), m_db(QSqlDatabase::addDatabase(driver, m_name))
{
}

// Closing here releases the connection name even when the caller never called close.
SqlConnection::~SqlConnection() { close(); }

std::unique_ptr<SqlConnection> SqlConnection::openSqlite(const QString &path, QString *error,
                                                         bool create)
{
    const QString shown = QDir::toNativeSeparators(path);
    // An empty path counts as missing without being looked at, and the Missing case refuses it
    // even when create is true.
    const DatabaseFileKind fileKind = path.isEmpty() ? DatabaseFileKind::Missing
                                                     : databaseFileKind(path);
    switch (fileKind) {
    case DatabaseFileKind::Missing:
        if (!create || path.isEmpty())
            return failOpen(error, QStringLiteral("The database file \"%1\" does not exist.").arg(shown));
        break;
    case DatabaseFileKind::Unreadable:
        return failOpen(error, QStringLiteral("The database file \"%1\" cannot be read.").arg(shown));
    // An MS Access file is refused before any open, so SQLite never writes to it.
    case DatabaseFileKind::Jet:
        return failOpen(error, QStringLiteral("\"%1\" is an MS Access file, which this version "
                                              "cannot open.").arg(shown));
    case DatabaseFileKind::Other:
        return failOpen(error, QStringLiteral("\"%1\" is not a database.").arg(shown));
    case DatabaseFileKind::Sqlite:
        break;
    }
    // Remembers that the file did not exist, so a failed open can remove whatever the attempt
    // left.
    const bool createdHere = fileKind == DatabaseFileKind::Missing;

    std::unique_ptr<SqlConnection> connection(
        new SqlConnection(ServerKind::MsAccess, path, QStringLiteral("QSQLITE")));
    connection->m_db.setDatabaseName(path);
    // A failed open is recorded through fail, so the message built below carries the driver's
    // reason.
    bool ready = connection->m_db.open();
    if (!ready)
        connection->fail(connection->m_db.lastError());
    // The time-out comes first so that even the schema read below waits for a writer. Reading
    // the schema is what makes SQLite look at the file at all, so a damaged one fails here.
    ready = ready
        && connection->execDirect(QStringLiteral("PRAGMA busy_timeout = %1").arg(BusyTimeoutMs))
        && connection->execDirect(QStringLiteral("PRAGMA foreign_keys = ON"))
        && connection->query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).has_value();
    if (ready)
        return connection;

    // The reason is taken before the object goes, because the object holds it.
    const QString why = connection->lastError();
    // The connection is closed before its file is removed.
    connection.reset();
    if (createdHere)
        removeNewSqliteFile(path);
    return failOpen(error, QStringLiteral("The database file \"%1\" cannot be opened: %2")
                               .arg(shown, why));
}

std::unique_ptr<SqlConnection> SqlConnection::openOdbc(ServerKind kind,
                                                       const QString &connectionText,
                                                       QString *error)
{
    std::unique_ptr<SqlConnection> connection(
        new SqlConnection(kind, connectionText, QStringLiteral("QODBC")));
    connection->m_db.setDatabaseName(connectionText);
    // On failure the connection is destroyed on return; the error text has already been copied out
    // of it.
    if (connection->m_db.open())
        return connection;
    // The fallback is used when the driver reports no error, and fail hides the connection text in
    // either case.
    connection->fail(connection->m_db.lastError(), QStringLiteral("the driver gave no reason."));
    return failOpen(error, QStringLiteral("The database connection cannot be opened: %1")
                               .arg(connection->lastError()));
}

// After close, m_db is a default QSqlDatabase, which is not valid, so this reports false.
bool SqlConnection::isOpen() const { return m_db.isValid() && m_db.isOpen(); }

void SqlConnection::close()
{
    // An empty name marks a connection already closed, so the destructor's call after an explicit
    // close does nothing.
    if (m_name.isEmpty())
        return;
    // The prepared statements hold queries on m_db, so they go before the database closes.
    m_prepared.clear();
    m_db.close();
    // Qt removes a connection name cleanly only once no handle to it is left.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

bool SqlConnection::exec(const QString &sql, const QVariantList &params)
{
    if (!isOpen())
        return failClosed();
    // A fresh query per call means nothing is kept between statements; the values bind in list
    // order.
    QSqlQuery query(m_db);
    if (!prepareAndRun(query, sql, params))
        return false;
    noteInsertId(query);
    return succeed();
}

bool SqlConnection::execDirect(const QString &sql)
{
    if (!isOpen())
        return failClosed();
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        return fail(query.lastError());
    noteInsertId(query);
    return succeed();
}

std::optional<ResultSet> SqlConnection::query(const QString &sql, const QVariantList &params)
{
    if (!isOpen()) {
        failClosed();
        return std::nullopt;
    }
    QSqlQuery query(m_db);
    // Forward-only lets the driver let go of rows already read.
    query.setForwardOnly(true);
    if (!prepareAndRun(query, sql, params))
        return std::nullopt;

    ResultSet result;
    const QSqlRecord record = query.record();
    // Column names come from the result's record, so a query that returns no rows still reports
    // its columns.
    for (int i = 0; i < record.count(); ++i)
        result.columns << record.fieldName(i);
    while (query.next()) {
        QVector<QVariant> row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << query.value(i);
        result.rows << row;
    }
    // A failure while fetching (a lock, a damaged page) ends next() like the last row does.
    if (query.lastError().type() != QSqlError::NoError) {
        fail(query.lastError());
        return std::nullopt;
    }
    succeed();
    return result;
}

bool SqlConnection::beginTransaction()
{
    if (!isOpen())
        return failClosed();
    // The fallback text stands in when the driver fails without giving an error.
    return m_db.transaction() ? succeed()
                              : fail(m_db.lastError(), QStringLiteral("A transaction cannot be started."));
}

bool SqlConnection::commit()
{
    if (!isOpen())
        return failClosed();
    return m_db.commit() ? succeed()
                         : fail(m_db.lastError(), QStringLiteral("The transaction cannot be committed."));
}

bool SqlConnection::rollback()
{
    if (!isOpen())
        return failClosed();
    return m_db.rollback()
        ? succeed()
        : fail(m_db.lastError(), QStringLiteral("The transaction cannot be rolled back."));
}

bool SqlConnection::prepareAndRun(QSqlQuery &query, const QString &sql, const QVariantList &params)
{
    if (!query.prepare(sql))
        return fail(query.lastError());
    // Values bind in list order to the placeholders from left to right.
    for (const QVariant &value : params)
        query.addBindValue(value);
    if (!query.exec())
        return fail(query.lastError());
    return true;
}

// Read while the statement's result is at hand: SQLite answers from the connection at once, the
// ODBC driver asks a SQL Server for @@IDENTITY and has no answer for Oracle, whose ids come from
// its sequences.
void SqlConnection::noteInsertId(const QSqlQuery &query)
{
    // Without the driver feature, m_lastInsertId keeps whatever id an earlier statement left.
    if (!m_db.driver()->hasFeature(QSqlDriver::LastInsertId))
        return;
    const QVariant id = query.lastInsertId();
    // An invalid id leaves the previous one in place.
    if (id.isValid())
        m_lastInsertId = id;
}

bool SqlConnection::fail(const QSqlError &error, const QString &fallback)
{
    // For example, a NoError error with an empty fallback gives the generic text below; a real
    // error uses the driver's text, trimmed.
    QString text = error.type() == QSqlError::NoError ? fallback : error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("The database reported an unknown failure.");
    // Some drivers quote the connection text back, password and all.
    if (m_textIsSecret && !m_text.isEmpty())
        text.replace(m_text, QStringLiteral("(connection text)"));
    m_error = text;
    return false;
}

bool SqlConnection::failClosed()
{
    m_error = QStringLiteral("The database connection is closed.");
    return false;
}

bool SqlConnection::succeed()
{
    m_error.clear();
    return true;
}

PreparedStatement &SqlConnection::prepared(const QString &sql)
{
    // operator[] inserts an empty entry on first use, so the same text always returns the same
    // object, and the reference stays valid until close clears the map.
    std::unique_ptr<SqlPreparedStatement> &kept = m_prepared[sql];
    if (!kept)
        kept = std::make_unique<SqlPreparedStatement>(*this, sql);
    return *kept;
}
