#include "installer/message_merge.h"

#include "database/schema/sqlite_ddl.h"
#include "platform/sql/database_file.h"
#include "platform/sql/sql_connection.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QVariant>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

namespace MessageMerge {

namespace {

bool isEmptyField(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

struct Failure {
    QString text;
    bool locked = false;
};

// A table or field name as the statements name it; a name that is no plain identifier is refused.
QString quoted(const QString &identifier)
{
    if (const std::optional<QString> name = Schema::quoteIdentifier(identifier))
        return *name;
    throw Failure{QStringLiteral("The messages database has a table or field named \"%1\", which "
                                 "this program cannot merge.")
                      .arg(identifier)};
}

// The failure of the database's last statement: another program's lock as the one sentence that
// names the file, anything else after what was being done.
Failure failureOf(const Connection &db, const QString &what)
{
    if (db.lastErrorIsLocked())
        return Failure{db.lastError(), true};
    return Failure{QStringLiteral("%1: %2").arg(what, db.lastError())};
}

// The field names of a table, in their order.
QStringList tableFields(Connection &db, const QString &table, const QString &which)
{
    const std::optional<ResultSet> none =
        db.query(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoted(table)));
    if (none && !none->columns.isEmpty())
        return none->columns;
    if (db.lastErrorIsLocked())
        throw failureOf(db, {});
    throw Failure{QStringLiteral("The %1 messages database has no table %2.").arg(which, table)};
}

// The position of a field, its name matched without regard to case as the engine matches it;
// -1 when there is none.
int fieldIndex(const QStringList &fields, const QString &name)
{
    for (int i = 0; i < int(fields.size()); ++i)
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Adds the new rows of `table` that the installed table lacks and, when `fillEmpty`, fills the
// empty fields of the rows both hold.
void mergeTable(Connection &source, Connection &dest, const QString &table, const QString &key,
                bool fillEmpty, Result &result)
{
    const QStringList destFields = tableFields(dest, table, QStringLiteral("installed"));
    const QStringList sourceFields = tableFields(source, table, QStringLiteral("new"));
    const int fields = int(destFields.size());
    if (sourceFields.size() != fields)
        throw Failure{QStringLiteral("The table %1 has %2 fields in the new messages database and "
                                     "%3 in the installed one.")
                          .arg(table)
                          .arg(sourceFields.size())
                          .arg(fields)};
    const int destKey = fieldIndex(destFields, key);
    const int sourceKey = fieldIndex(sourceFields, key);
    if (destKey < 0 || sourceKey < 0)
        throw Failure{QStringLiteral("The table %1 has no field %2.").arg(table, key)};

    const QString quotedTable = quoted(table);
    const QString quotedKey = quoted(destFields.at(destKey));
    QStringList columns;
    QStringList marks;
    for (const QString &field : destFields) {
        columns << quoted(field);
        marks << QStringLiteral("?");
    }
    PreparedStatement &find = dest.prepared(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                .arg(columns.join(','), quotedTable, quotedKey));
    PreparedStatement &insert = dest.prepared(
        QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quotedTable, marks.join(',')));

    const std::optional<ResultSet> rows =
        source.query(QStringLiteral("SELECT * FROM %1").arg(quotedTable));
    if (!rows)
        throw failureOf(source, QStringLiteral("Reading %1 of the new messages database").arg(table));
    if (rows->isEmpty())
        throw Failure{QStringLiteral("The table %1 of the new messages database holds no rows.")
                          .arg(table)};
    for (int row = 0; row < rows->size(); ++row) {
        const QVector<QVariant> &values = rows->rows.at(row);
        const QVariant keyValue = values.at(sourceKey);
        const std::optional<ResultSet> installed = find.query({keyValue});
        if (!installed)
            throw failureOf(dest, QStringLiteral("Reading %1 of the installed messages database")
                                      .arg(table));
        if (installed->isEmpty()) {
            if (!insert.exec(QVariantList(values.begin(), values.end())))
                throw failureOf(dest, QStringLiteral("Adding %1 %2").arg(key, keyValue.toString()));
            ++(table == QLatin1String("Translate") ? result.addedMessages : result.addedForms);
            continue;
        }
        if (!fillEmpty)
            continue;
        for (int i = 0; i < fields; ++i) {
            if (i == destKey || isEmptyField(values.at(i)) || !isEmptyField(installed->value(0, i)))
                continue;
            PreparedStatement &fill = dest.prepared(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                                        .arg(quotedTable, columns.at(i), quotedKey));
            if (!fill.exec({values.at(i), keyValue}))
                throw failureOf(dest, QStringLiteral("Filling %1 %2").arg(key, keyValue.toString()));
            ++result.filledTexts;
        }
    }
}

qint64 rowCount(Connection &db, const QString &table)
{
    const QVariant count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(table)));
    if (!count.isValid())
        throw failureOf(db, QStringLiteral("Counting %1").arg(table));
    return count.toLongLong();
}

// Opens one of the two files; throws what keeps it closed.
std::unique_ptr<SqlConnection> openFile(const QString &path)
{
    QString why;
    bool locked = false;
    std::unique_ptr<SqlConnection> db = SqlConnection::openSqlite(path, &why, false, &locked);
    if (db)
        return db;
    if (locked)
        throw Failure{SqlConnection::LockedText(QDir::toNativeSeparators(path)), true};
    throw Failure{QStringLiteral("The messages databases cannot be opened: %1").arg(why)};
}

// The reason a file cannot be merged before any connection is made, or empty.
QString refusal(const QString &path, const QString &which)
{
    switch (databaseFileKind(path)) {
    case DatabaseFileKind::Sqlite:
        return {};
    case DatabaseFileKind::Missing:
        return QStringLiteral("The %1 messages database %2 is missing.").arg(which, path);
    default:
        return QStringLiteral("The %1 messages database %2 is not a database this program can "
                              "read.")
            .arg(which, path);
    }
}

// A messages database is a few megabytes; anything far larger is not one of a service pack.
constexpr qint64 LargestNewDatabase = qint64(256) << 20;

// The bytes of the open file `file`, read from its start; nullopt when it cannot be read whole.
std::optional<QByteArray> readWhole(int file)
{
    if (::lseek(file, 0, SEEK_SET) != 0)
        return std::nullopt;
    QByteArray bytes;
    char block[1 << 16];
    for (;;) {
        const ssize_t read = ::read(file, block, sizeof block);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0 || bytes.size() + read > LargestNewDatabase)
            return std::nullopt;
        if (read == 0)
            return bytes;
        bytes.append(block, read);
    }
}

// A database in memory holding `bytes`, an SQLite file read before: the engine opens no file by
// name. Throws what keeps it closed.
std::unique_ptr<SqlConnection> openInMemory(QByteArray bytes, const QString &shownAs)
{
    static const QByteArray header("SQLite format 3", 16);
    if (!bytes.startsWith(header) || bytes.size() < 100)
        throw Failure{QStringLiteral("The new messages database %1 is not a database this "
                                     "program can read.")
                          .arg(shownAs)};
    // A database kept in write-ahead-log mode is read in memory as one with a rollback journal:
    // its log is not read (a finished file holds none).
    if (bytes[18] == 2 && bytes[19] == 2)
        bytes[18] = bytes[19] = 1;
    QString why;
    std::unique_ptr<SqlConnection> db = SqlConnection::openSqlite(QStringLiteral(":memory:"), &why,
                                                                  true);
    // The Qt driver and this program share the system's SQLite library, so the driver's handle
    // is the engine's own.
    const QVariant handle = db ? db->database().driver()->handle() : QVariant();
    sqlite3 *engine = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
        ? *static_cast<sqlite3 *const *>(handle.data())
        : nullptr;
    auto *image = engine ? static_cast<unsigned char *>(sqlite3_malloc64(quint64(bytes.size())))
                         : nullptr;
    if (!image)
        throw Failure{QStringLiteral("The messages databases cannot be opened: %1")
                          .arg(db ? QStringLiteral("out of memory") : why)};
    std::memcpy(image, bytes.constData(), size_t(bytes.size()));
    if (sqlite3_deserialize(engine, "main", image, bytes.size(), bytes.size(),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY)
        != SQLITE_OK)
        throw Failure{QStringLiteral("The messages databases cannot be opened: %1")
                          .arg(QString::fromUtf8(sqlite3_errmsg(engine)))};
    return db;
}

// The merge of the open `source` into the database file `destFile`.
Result merge(const std::function<std::unique_ptr<SqlConnection>()> &openSource,
             const QString &destFile);

} // namespace

Result UpGradeMessage(int sourceFile, const QString &shownSource, const QString &destFile)
{
    Result result;
    result.error = refusal(destFile, QStringLiteral("installed"));
    if (!result.error.isEmpty())
        return result;
    const std::optional<QByteArray> bytes = readWhole(sourceFile);
    if (!bytes) {
        result.error =
            QStringLiteral("The new messages database %1 cannot be read.").arg(shownSource);
        return result;
    }
    return merge([&] { return openInMemory(*bytes, shownSource); }, destFile);
}

Result UpGradeMessage(const QString &sourceFile, const QString &destFile)
{
    Result result;
    for (const auto &[path, which] : {std::pair{sourceFile, QStringLiteral("new")},
                                      std::pair{destFile, QStringLiteral("installed")}}) {
        result.error = refusal(path, which);
        if (!result.error.isEmpty())
            return result;
    }
    return merge([&] { return openFile(sourceFile); }, destFile);
}

namespace {

Result merge(const std::function<std::unique_ptr<SqlConnection>()> &openSource,
             const QString &destFile)
{
    Result result;
    // Another program's lock on either file costs one wait (the first statement that meets it),
    // and the merge ends with the sentence that names the file.
    const auto failed = [](const Failure &failure) {
        Result failedResult;
        failedResult.error = failure.text;
        failedResult.locked = failure.locked;
        return failedResult;
    };
    try {
        const std::unique_ptr<SqlConnection> source = openSource();
        const std::unique_ptr<SqlConnection> dest = openFile(destFile);
        Transaction transaction(*dest);
        if (!transaction.isOpen())
            throw failureOf(*dest, QStringLiteral("Starting the merge"));
        mergeTable(*source, *dest, QStringLiteral("FormTable"), QStringLiteral("FormID"), false,
                   result);
        mergeTable(*source, *dest, QStringLiteral("Translate"), QStringLiteral("NrCrt"), true,
                   result);
        result.sameRowCount = rowCount(*dest, QStringLiteral("Translate"))
                              == rowCount(*source, QStringLiteral("Translate"));
        if (!transaction.commit())
            throw failureOf(*dest, QStringLiteral("Saving the merge"));
    } catch (const Failure &failure) {
        // The transaction has rolled back: the installed database is as it was.
        return failed(failure);
    }
    result.ok = true;
    return result;
}

} // namespace

} // namespace MessageMerge
