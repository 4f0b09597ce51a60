#include "platform/sql/sql_connection.h"

#include "platform/sql/database_file.h"
#include "platform/sql/lock_wait.h"
#include "platform/sql/odbc_diagnostics.h"
#include "platform/sql/odbc_text.h"
#include "platform/sql/sql_prepared_statement.h"
#include "platform/sql/super_journals.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <tuple>

namespace {

QString uniqueConnectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("tavrel-connection-%1").arg(++counter);
}

std::nullptr_t failOpen(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return nullptr;
}

// SQLite's result codes of failures that concern the whole file rather than one statement:
// permission, busy and locked (past the busy time-out), out of memory, read-only, I/O error,
// damaged, full, cannot open, locking protocol, not a database.
bool sqliteFailsEveryWrite(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xFF;
    if (!ok)
        return false;
    switch (code) {
    case 3: case 5: case 6: case 7: case 8: case 10: case 11: case 13: case 14: case 15: case 26:
        return true;
    default:
        return false;
    }
}

// The numbers of an error's native code: one number, or the numbers of all its diagnostic
// records joined by ";" as Qt's ODBC driver (in its later versions) and errorOf() join them.
QList<int> nativeNumbers(const QString &nativeErrorCode)
{
    QList<int> numbers;
    for (const QString &part : nativeErrorCode.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        if (ok)
            numbers << number;
    }
    return numbers;
}

// The one number a failure is known by: the lock when one of the records tells a lock, else the
// first record's.
int errorNumber(ServerKind kind, const QString &nativeErrorCode)
{
    const QList<int> numbers = nativeNumbers(nativeErrorCode);
    for (int number : numbers)
        if (SqlConnection::IsLockFailure(kind, QString::number(number)))
            return number;
    return numbers.value(0, 0);
}

// A new SQLite file is only created by the first write; on a failed open the file may or may not
// be there, so every trace of it goes.
void removeNewSqliteFile(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

SqlConnection::SqlConnection(ServerKind kind, const QString &connectionText, const QString &driver)
    : m_kind(kind), m_text(connectionText), m_textIsSecret(driver == QLatin1String("QODBC")),
      m_name(uniqueConnectionName()), m_db(QSqlDatabase::addDatabase(driver, m_name))
{
}

SqlConnection::~SqlConnection() { close(); }

std::unique_ptr<SqlConnection> SqlConnection::openSqlite(const QString &path, QString *error,
                                                         bool create, bool *locked)
{
    if (locked)
        *locked = false;
    const QString shown = QDir::toNativeSeparators(path);
    const DatabaseFileKind fileKind = path.isEmpty() ? DatabaseFileKind::Missing
                                                     : databaseFileKind(path);
    switch (fileKind) {
    case DatabaseFileKind::Missing:
        if (!create || path.isEmpty())
            return failOpen(error, QStringLiteral("The database file \"%1\" does not exist.").arg(shown));
        break;
    case DatabaseFileKind::Unreadable:
        return failOpen(error, QStringLiteral("The database file \"%1\" cannot be read.").arg(shown));
    case DatabaseFileKind::Jet:
        return failOpen(error, QStringLiteral("\"%1\" is an MS Access file, which this version "
                                              "cannot open.").arg(shown));
    case DatabaseFileKind::Other:
        return failOpen(error, QStringLiteral("\"%1\" is not a database.").arg(shown));
    case DatabaseFileKind::Sqlite:
        break;
    }
    const bool createdHere = fileKind == DatabaseFileKind::Missing;

    std::unique_ptr<SqlConnection> connection(
        new SqlConnection(ServerKind::MsAccess, path, QStringLiteral("QSQLITE")));
    connection->m_db.setDatabaseName(path);
    // The time-out is the connection's from its start, so that even the schema read below waits
    // for a writer (as far as LockWait lets it wait).
    connection->m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    bool ready = connection->m_db.open();
    if (!ready)
        connection->fail(connection->m_db.lastError());
    // Reading the schema is what makes SQLite look at the file at all, so a damaged one fails
    // here.
    ready = ready
        && connection->execDirect(QStringLiteral("PRAGMA foreign_keys = ON"))
        && connection->query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).has_value();
    if (ready) {
        // The read above has rolled back what a killed program left in the file's own journal;
        // what such a program left of a commit of several files goes now, where SQLite no
        // longer needs it.
        SqliteFiles::RemoveStaleSuperJournals(path);
        return connection;
    }

    const QString why = connection->lastError();
    if (locked)
        *locked = connection->lastErrorIsLocked();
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
    if (connection->m_db.open()) {
        // A server waits for a lock without end unless told otherwise. A driver that does not
        // take the setting leaves the server's own.
        if (const QString wait = SetLockWaitText(kind, BusyTimeoutMs); !wait.isEmpty())
            QSqlQuery(connection->m_db).exec(wait);
        return connection;
    }
    connection->fail(connection->m_db.lastError(), QStringLiteral("the driver gave no reason."));
    return failOpen(error, QStringLiteral("The database connection cannot be opened: %1")
                               .arg(connection->lastError()));
}

bool SqlConnection::isOpen() const { return m_db.isValid() && m_db.isOpen(); }

void SqlConnection::close()
{
    if (m_name.isEmpty())
        return;
    m_prepared.clear();
    m_db.close();
    // Qt removes a connection name cleanly only once no handle to it is left.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

bool SqlConnection::execStatement(const QString &sql, const QVariantList &params)
{
    if (!ready())
        return false;
    QSqlQuery query(m_db);
    m_lastInsertId.clear();
    m_rowsAffected = 0;
    if (!prepareAndRun(query, sql, params))
        return false;
    noteChanges(query, sql);
    return succeed();
}

bool SqlConnection::execDirectStatement(const QString &sql)
{
    if (!ready())
        return false;
    QSqlQuery query(m_db);
    m_lastInsertId.clear();
    m_rowsAffected = 0;
    if (!query.exec(sql))
        return fail(errorOf(query));
    noteChanges(query, sql);
    return succeed();
}

std::optional<ResultSet> SqlConnection::runQuery(const QString &sql, const QVariantList &params)
{
    if (!ready())
        return std::nullopt;
    const auto read = [&] { return readRows(sql, params); };
    const std::optional<ResultSet> rows = isSqlite() ? readOfCurrentSchema(read) : read();
    if (rows)
        succeed();
    return rows;
}

// Qt's SQLite driver sizes the first row of a result by the column count of the statement as
// prepared; when another connection has widened a table since this one last looked, SQLite
// prepares the statement again on its first step with more columns, and the row overruns. So
// the schema is brought up to date first, by a statement of fixed width that reads the schema
// table, inside a read transaction that keeps it so until the rows are read.
std::optional<ResultSet>
SqlConnection::readOfCurrentSchema(const std::function<std::optional<ResultSet>()> &read)
{
    static const QString schemaCheck = QStringLiteral("SELECT COUNT(*) FROM sqlite_master");
    if (!ready())
        return std::nullopt;
    if (m_engineTransaction) {
        // The first read of a transaction holds the schema until the transaction ends.
        if (!m_schemaCurrent && !readRows(schemaCheck, {}))
            return std::nullopt;
        m_schemaCurrent = true;
        return read();
    }
    if (!runPlain(QStringLiteral("BEGIN")))
        return std::nullopt;
    std::optional<ResultSet> rows = readRows(schemaCheck, {});
    if (rows)
        rows = read();
    const QString why = m_error;
    const int whyNumber = m_errorNumber;
    const bool whyDatabaseWide = m_errorDatabaseWide;
    const bool whyLocked = m_errorLocked;
    // Nothing was written: the end of the read transaction cannot lose work.
    if (!runPlain(QStringLiteral("COMMIT")))
        std::ignore = runPlain(QStringLiteral("ROLLBACK"));   // ends the read whatever it says
    if (!rows) {
        m_error = why;
        m_errorNumber = whyNumber;
        m_errorDatabaseWide = whyDatabaseWide;
        m_errorLocked = whyLocked;
    }
    return rows;
}

std::optional<ResultSet> SqlConnection::readRows(const QString &sql, const QVariantList &params)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!prepareAndRun(query, sql, params))
        return std::nullopt;
    // A batch (an insert with the query of its new id) answers a count first: the rows come
    // with the first result that has columns.
    while (!query.isSelect() && query.nextResult()) {
    }

    ResultSet result;
    if (!readResult(query, result))
        return std::nullopt;
    return result;
}

bool SqlConnection::readResult(QSqlQuery &query, ResultSet &result)
{
    const QSqlRecord record = query.record();
    const int columns = record.count();
    for (int i = 0; i < columns; ++i)
        result.columns << record.fieldName(i);
    while (query.next()) {
        QVector<QVariant> row(columns);
        for (int i = 0; i < columns; ++i)
            row[i] = query.value(i);
        result.rows << std::move(row);
    }
    // A failure while fetching (a lock, a damaged page) ends next() like the last row does.
    if (query.lastError().type() != QSqlError::NoError)
        return fail(errorOf(query));
    return true;
}

// A statement of the program's own, run without touching the last insert id.
bool SqlConnection::runPlain(const QString &sql)
{
    QSqlQuery query(m_db);
    return query.exec(sql) || fail(errorOf(query));
}

bool SqlConnection::beginTransactionImpl()
{
    if (!ready())
        return false;
    if (!m_db.transaction())
        return fail(m_db.lastError(), QStringLiteral("A transaction cannot be started."));
    m_engineTransaction = true;
    m_schemaCurrent = false;
    m_transactionFailure.clear();
    m_transactionFailureLocked = false;
    return succeed();
}

bool SqlConnection::commitImpl()
{
    if (!ready())
        return false;
    // On SQLite the COMMIT runs as a statement of its own, so that a refusal keeps the engine's
    // result code (a lock held past the busy time-out, a full disk), which the driver's commit
    // drops.
    const bool committed =
        isSqlite() ? runPlain(QStringLiteral("COMMIT"))
                   : (m_db.commit()
                      || fail(m_db.lastError(), QStringLiteral("The transaction cannot be committed.")));
    if (!committed) {
        if (!m_transactionFailure.isEmpty()) {
            m_error = m_transactionFailure;
            m_errorDatabaseWide = true;
            m_errorLocked = m_transactionFailureLocked;
        }
        return false;
    }
    m_engineTransaction = false;
    return succeed();
}

bool SqlConnection::rollbackImpl()
{
    m_engineTransaction = false;
    if (!isOpen())
        return failClosed();
    if (m_db.rollback())
        return true;
    // After a full disk, an I/O error or a lock SQLite may have rolled the transaction back by
    // itself, and the roll-back then finds none to end. The failure that led to the roll-back is
    // the reason to tell, not that one.
    if (!m_error.isEmpty())
        return false;
    return fail(m_db.lastError(), QStringLiteral("The transaction cannot be rolled back."));
}

bool SqlConnection::prepareAndRun(QSqlQuery &query, const QString &sql, const QVariantList &params)
{
    if (!query.prepare(sql))
        return fail(errorOf(query));
    for (const QVariant &value : params)
        query.addBindValue(value);
    if (!query.exec())
        return fail(errorOf(query));
    return true;
}

// The row count is the one the engine reports for this statement in this session. SQLite keeps
// the id of its last inserted row on the connection; it is read only after a statement that
// inserted one, never asked of an ODBC driver, which would send a query of its own (SQL Server's
// @@IDENTITY, which a trigger's insert changes) after every statement.
void SqlConnection::noteChanges(const QSqlQuery &query, const QString &sql)
{
    m_rowsAffected = query.numRowsAffected();
    if (!isSqlite() || m_rowsAffected <= 0)
        return;
    const QString head = sql.trimmed().left(7);
    if (head.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive)
        || head.startsWith(QLatin1String("REPLACE"), Qt::CaseInsensitive))
        m_lastInsertId = query.lastInsertId();
}

bool SqlConnection::fail(const QSqlError &error, const QString &fallback)
{
    m_errorLocked = error.type() != QSqlError::NoError && IsLockFailure(m_kind, error.nativeErrorCode());
    // The engine's own words for a lock ("database is locked Unable to fetch row") neither
    // name the database nor read as a sentence.
    QString text = m_errorLocked ? LockedText(shownName())
                   : error.type() == QSqlError::NoError ? fallback
                                                        : error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("The database reported an unknown failure.");
    // Some drivers quote the connection text back, password and all.
    if (m_textIsSecret && !m_text.isEmpty())
        text.replace(m_text, QStringLiteral("(connection text)"));
    m_error = text;
    m_errorNumber = errorNumber(m_kind, error.nativeErrorCode());
    m_errorDatabaseWide = m_errorLocked || (isSqlite() && sqliteFailsEveryWrite(error));
    if (m_errorDatabaseWide && m_engineTransaction && m_transactionFailure.isEmpty()) {
        m_transactionFailure = text;
        m_transactionFailureLocked = m_errorLocked;
    }
    if (m_errorLocked)
        LockWait::NoteLockFailure();
    return false;
}

bool SqlConnection::failClosed()
{
    m_error = QStringLiteral("The database connection is closed.");
    m_errorNumber = 0;
    m_errorDatabaseWide = true;
    m_errorLocked = false;
    return false;
}

bool SqlConnection::succeed()
{
    m_error.clear();
    m_errorNumber = 0;
    m_errorDatabaseWide = false;
    m_errorLocked = false;
    return true;
}

bool SqlConnection::ready()
{
    if (!isOpen())
        return failClosed();
    applyLockWait();
    return true;
}

// The engine's wait is read and set to none when LockWait forbids waiting, and given back when
// it allows it again, so that a wait a caller set for itself survives.
void SqlConnection::applyLockWait()
{
    const bool allowed = LockWait::WaitAllowed();
    if (allowed != m_heldLockWait.has_value())
        return;
    if (allowed) {
        QSqlQuery(m_db).exec(SetLockWaitText(m_kind, *m_heldLockWait));
        m_heldLockWait.reset();
        return;
    }
    const QString read = ReadLockWaitText(m_kind);
    if (read.isEmpty())
        return;
    std::optional<int> current;
    {
        QSqlQuery query(m_db);
        if (query.exec(read) && query.next())
            current = query.value(0).toInt();
    }
    if (current && QSqlQuery(m_db).exec(SetLockWaitText(m_kind, 0)))
        m_heldLockWait = current;
}

QString SqlConnection::shownName() const
{
    if (isSqlite())
        return QDir::toNativeSeparators(m_text);
    for (const char *key : {"DATABASE", "DBQ", "SERVER"})
        if (const QString name = OdbcText::attribute(m_text, QString::fromLatin1(key)); !name.isEmpty())
            return name;
    return QStringLiteral("on the server");
}

QString SqlConnection::ReadLockWaitText(ServerKind kind)
{
    switch (kind) {
    case ServerKind::MsAccess: return QStringLiteral("PRAGMA busy_timeout");
    case ServerKind::LocalSqlServer:
    case ServerKind::NetworkSqlServer: return QStringLiteral("SELECT @@LOCK_TIMEOUT");
    case ServerKind::Oracle: return {};
    }
    return {};
}

QString SqlConnection::SetLockWaitText(ServerKind kind, int milliseconds)
{
    switch (kind) {
    case ServerKind::MsAccess: return QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds);
    case ServerKind::LocalSqlServer:
    case ServerKind::NetworkSqlServer: return QStringLiteral("SET LOCK_TIMEOUT %1").arg(milliseconds);
    case ServerKind::Oracle: return {};
    }
    return {};
}

bool SqlConnection::IsLockFailure(ServerKind kind, const QString &nativeErrorCode)
{
    // Any record may tell the lock: a write that SQL Server gives up on comes with the lock
    // time-out first and "The statement has been terminated." (3621) after it.
    for (int code : nativeNumbers(nativeErrorCode)) {
        switch (kind) {
        case ServerKind::MsAccess:
            if ((code & 0xFF) == 5)   // SQLITE_BUSY and its kinds
                return true;
            break;
        case ServerKind::LocalSqlServer:
        case ServerKind::NetworkSqlServer:
            if (code == 1222)   // lock request time-out
                return true;
            break;
        case ServerKind::Oracle:
            break;
        }
    }
    return false;
}

QSqlError SqlConnection::errorOf(const QSqlQuery &query) const
{
    const QSqlError error = query.lastError();
    if (isSqlite() || error.type() == QSqlError::NoError)
        return error;
    // Every record's number in the driver's order, not only the last one that Qt's driver keeps.
    QStringList codes = OdbcDiagnostics::nativeCodes(query);
    for (const QString &code : error.nativeErrorCode().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!codes.contains(code))
            codes << code;
    return QSqlError(error.driverText(), error.databaseText(), error.type(),
                     codes.join(QLatin1Char(';')));
}

QString SqlConnection::LockedText(const QString &database)
{
    return QStringLiteral("The database \"%1\" is locked by another program.").arg(database);
}

PreparedStatement &SqlConnection::prepared(const QString &sql)
{
    std::unique_ptr<SqlPreparedStatement> &kept = m_prepared[sql];
    if (!kept)
        kept = std::make_unique<SqlPreparedStatement>(*this, sql);
    return *kept;
}
