#include "installer/message_merge.h"

#include "database/schema/sqlite_ddl.h"
#include "platform/sql/sql_connection.h"

#include <QFile>
#include <QSqlDriver>
#include <QVariant>
#include <cerrno>
#include <cstring>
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

// The failure of the database's last statement, after what was being done.
Failure failureOf(const Connection &db, const QString &what)
{
    return Failure{QStringLiteral("%1: %2").arg(what, db.lastError())};
}

// One of the two databases: its connection, which one it is ("new", "installed") and its name as
// the user knows it.
struct Side {
    Connection &db;
    QString which;
    QString shown;
};

// The field names of a table, in their order.
QStringList tableFields(const Side &side, const QString &table)
{
    Connection &db = side.db;
    const std::optional<ResultSet> none =
        db.query(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoted(table)));
    if (none && !none->columns.isEmpty())
        return none->columns;
    throw Failure{QStringLiteral("The %1 messages database %2 has no table %3.")
                      .arg(side.which, side.shown, table)};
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
void mergeTable(const Side &sourceSide, const Side &destSide, const QString &table,
                const QString &key, bool fillEmpty, Result &result)
{
    Connection &source = sourceSide.db;
    Connection &dest = destSide.db;
    const QStringList destFields = tableFields(destSide, table);
    const QStringList sourceFields = tableFields(sourceSide, table);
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

// A messages database is a few megabytes; anything far larger is not one of a service pack.
constexpr qint64 LargestDatabase = qint64(256) << 20;

// The bytes of the open file `file`, read from its start; nullopt when it cannot be read whole.
std::optional<QByteArray> readWhole(int file)
{
    QByteArray bytes;
    char block[1 << 16];
    for (;;) {
        const ssize_t read = ::pread(file, block, sizeof block, bytes.size());
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0 || bytes.size() + read > LargestDatabase)
            return std::nullopt;
        if (read == 0)
            return bytes;
        bytes.append(block, read);
    }
}

// Writes `bytes` whole over the open file `file` from its start, cuts it to their length and
// flushes it to the disk.
bool writeWhole(int file, const unsigned char *bytes, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t written = ::pwrite(file, bytes + done, size_t(size - done), done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return ::ftruncate(file, size) == 0 && ::fsync(file) == 0;
}

// The engine's own handle of a connection: the Qt driver and this program share the system's
// SQLite library.
sqlite3 *engineOf(SqlConnection &db)
{
    const QVariant handle = db.database().driver()->handle();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
        ? *static_cast<sqlite3 *const *>(handle.data())
        : nullptr;
}

// Bytes 18 and 19 of an SQLite file: 2 and 2 for a database kept in write-ahead-log mode.
constexpr int WriteVersion = 18;
constexpr int ReadVersion = 19;

bool keptWithLog(const QByteArray &bytes)
{
    return bytes[WriteVersion] == 2 && bytes[ReadVersion] == 2;
}

// A database in memory holding `bytes`, an SQLite file read before: the engine opens no file by
// name. `which` and `shownAs` name the file for the user. Throws what keeps it closed.
std::unique_ptr<SqlConnection> openInMemory(QByteArray bytes, const QString &which,
                                            const QString &shownAs, bool writable)
{
    static const QByteArray header("SQLite format 3", 16);
    if (!bytes.startsWith(header) || bytes.size() < 100)
        throw Failure{QStringLiteral("The %1 messages database %2 is not a database this "
                                     "program can read.")
                          .arg(which, shownAs)};
    // A database kept in write-ahead-log mode is read in memory as one with a rollback journal:
    // its log is not read (a finished file holds none).
    if (keptWithLog(bytes))
        bytes[WriteVersion] = bytes[ReadVersion] = 1;
    QString why;
    std::unique_ptr<SqlConnection> db = SqlConnection::openSqlite(QStringLiteral(":memory:"), &why,
                                                                  true);
    sqlite3 *engine = db ? engineOf(*db) : nullptr;
    auto *image = engine ? static_cast<unsigned char *>(sqlite3_malloc64(quint64(bytes.size())))
                         : nullptr;
    if (!image)
        throw Failure{QStringLiteral("The messages databases cannot be opened: %1")
                          .arg(db ? QStringLiteral("out of memory") : why)};
    std::memcpy(image, bytes.constData(), size_t(bytes.size()));
    const unsigned flags = SQLITE_DESERIALIZE_FREEONCLOSE
        | (writable ? SQLITE_DESERIALIZE_RESIZEABLE : SQLITE_DESERIALIZE_READONLY);
    if (sqlite3_deserialize(engine, "main", image, bytes.size(), bytes.size(), flags) != SQLITE_OK)
        throw Failure{QStringLiteral("The messages databases cannot be opened: %1")
                          .arg(QString::fromUtf8(sqlite3_errmsg(engine)))};
    return db;
}

// Writes the database in memory `db` whole over the open file `file`, with the journal mode the
// file had (`withLog`). Throws what keeps it from the disk.
void writeBack(SqlConnection &db, int file, bool withLog, const QString &shownAs)
{
    sqlite3 *engine = engineOf(db);
    sqlite3_int64 size = 0;
    unsigned char *image = engine ? sqlite3_serialize(engine, "main", &size, 0) : nullptr;
    if (!image)
        throw Failure{QStringLiteral("The merged messages database %1 cannot be made: out of "
                                     "memory")
                          .arg(shownAs)};
    if (withLog && size > ReadVersion)
        image[WriteVersion] = image[ReadVersion] = 2;
    const bool written = writeWhole(file, image, size);
    sqlite3_free(image);
    if (!written)
        throw Failure{QStringLiteral("The merged messages database %1 cannot be written: %2")
                          .arg(shownAs, QString::fromLocal8Bit(std::strerror(errno)))};
}

} // namespace

Result UpGradeMessage(int sourceFile, const QString &shownSource, int destFile,
                      const QString &shownDest)
{
    Result result;
    const std::optional<QByteArray> sourceBytes = readWhole(sourceFile);
    const std::optional<QByteArray> destBytes = sourceBytes ? readWhole(destFile) : std::nullopt;
    if (!destBytes) {
        result.error = QStringLiteral("The %1 messages database %2 cannot be read.")
                           .arg(sourceBytes ? QStringLiteral("installed") : QStringLiteral("new"),
                                sourceBytes ? shownDest : shownSource);
        return result;
    }
    try {
        const QString newSide = QStringLiteral("new");
        const QString installedSide = QStringLiteral("installed");
        const std::unique_ptr<SqlConnection> source =
            openInMemory(*sourceBytes, newSide, shownSource, false);
        const std::unique_ptr<SqlConnection> dest =
            openInMemory(*destBytes, installedSide, shownDest, true);
        const Side sourceSide{*source, newSide, shownSource};
        const Side destSide{*dest, installedSide, shownDest};
        Transaction transaction(*dest);
        if (!transaction.isOpen())
            throw failureOf(*dest, QStringLiteral("Starting the merge"));
        mergeTable(sourceSide, destSide, QStringLiteral("FormTable"), QStringLiteral("FormID"),
                   false, result);
        mergeTable(sourceSide, destSide, QStringLiteral("Translate"), QStringLiteral("NrCrt"),
                   true, result);
        result.sameRowCount = rowCount(*dest, QStringLiteral("Translate"))
                              == rowCount(*source, QStringLiteral("Translate"));
        if (!transaction.commit())
            throw failureOf(*dest, QStringLiteral("Saving the merge"));
        writeBack(*dest, destFile, keptWithLog(*destBytes), shownDest);
    } catch (const Failure &failure) {
        // The transaction has rolled back, or the merged database did not reach the file it was
        // read from (which the caller then drops): nothing of the merge is kept.
        Result failed;
        failed.error = failure.text;
        return failed;
    }
    result.ok = true;
    return result;
}

} // namespace MessageMerge
