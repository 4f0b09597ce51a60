#include "installer/message_merge.h"

#include "database/schema/sqlite_ddl.h"
#include "platform/sql/database_file.h"
#include "platform/sql/sql_connection.h"

#include <QDir>
#include <QVariant>
#include <memory>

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

} // namespace

Result UpGradeMessage(const QString &sourceFile, const QString &destFile)
{
    Result result;
    for (const auto &[path, which] : {std::pair{sourceFile, QStringLiteral("new")},
                                      std::pair{destFile, QStringLiteral("installed")}}) {
        result.error = refusal(path, which);
        if (!result.error.isEmpty())
            return result;
    }
    // Another program's lock on either file costs one wait (the first statement that meets it),
    // and the merge ends with the sentence that names the file.
    const auto failed = [](const Failure &failure) {
        Result failedResult;
        failedResult.error = failure.text;
        failedResult.locked = failure.locked;
        return failedResult;
    };
    try {
        const std::unique_ptr<SqlConnection> source = openFile(sourceFile);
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

} // namespace MessageMerge
