#include "installer/message_merge.h"

#include "platform/sql/database_file.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace MessageMerge {

namespace {

QAtomicInt mergeConnections;

bool isEmptyField(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

// One connection for the life of the merge, removed afterwards.
class MergeConnection {
public:
    MergeConnection(const QString &path, bool readOnly)
        : name_(QStringLiteral("message-merge-%1").arg(mergeConnections.fetchAndAddRelaxed(1)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
        if (readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        opened_ = db.open();
        if (!opened_)
            error_ = db.lastError().text();
        else
            QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
    ~MergeConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    MergeConnection(const MergeConnection &) = delete;
    MergeConnection &operator=(const MergeConnection &) = delete;

    bool opened() const { return opened_; }
    QString error() const { return error_; }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
    bool opened_ = false;
    QString error_;
};

struct Failure {
    QString text;
};

QString quoted(const QSqlDatabase &db, const QString &identifier)
{
    return db.driver()->escapeIdentifier(identifier, QSqlDriver::FieldName);
}

void run(QSqlQuery &query, const QString &what)
{
    if (!query.exec())
        throw Failure{QStringLiteral("%1: %2").arg(what, query.lastError().text())};
}

QSqlRecord tableRecord(const QSqlDatabase &db, const QString &table, const QString &which)
{
    const QSqlRecord record = db.record(table);
    if (record.isEmpty())
        throw Failure{QStringLiteral("The %1 messages database has no table %2.").arg(which, table)};
    return record;
}

// Adds the new rows of `table` that the installed table lacks and, when `fillEmpty`, fills the
// empty fields of the rows both hold.
void mergeTable(const QSqlDatabase &source, const QSqlDatabase &dest, const QString &table,
                const QString &key, bool fillEmpty, Result &result)
{
    const QSqlRecord destRecord = tableRecord(dest, table, QStringLiteral("installed"));
    const QSqlRecord sourceRecord = tableRecord(source, table, QStringLiteral("new"));
    const int fields = destRecord.count();
    if (sourceRecord.count() != fields)
        throw Failure{QStringLiteral("The table %1 has %2 fields in the new messages database and "
                                     "%3 in the installed one.")
                          .arg(table)
                          .arg(sourceRecord.count())
                          .arg(fields)};
    const int destKey = destRecord.indexOf(key);
    const int sourceKey = sourceRecord.indexOf(key);
    if (destKey < 0 || sourceKey < 0)
        throw Failure{QStringLiteral("The table %1 has no field %2.").arg(table, key)};

    const QString quotedTable = quoted(dest, table);
    const QString quotedKey = quoted(dest, destRecord.fieldName(destKey));
    QSqlQuery find(dest);
    find.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(quotedTable, quotedKey));
    QStringList marks;
    for (int i = 0; i < fields; ++i)
        marks << QStringLiteral("?");
    QSqlQuery insert(dest);
    insert.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quotedTable, marks.join(',')));
    std::vector<QSqlQuery> fills;
    for (int i = 0; i < fields; ++i) {
        fills.emplace_back(dest);
        fills.back().prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                 .arg(quotedTable, quoted(dest, destRecord.fieldName(i)),
                                      quotedKey));
    }

    QSqlQuery rows(source);
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral("SELECT * FROM %1").arg(quoted(source, table))))
        throw Failure{QStringLiteral("Reading %1 of the new messages database: %2")
                          .arg(table, rows.lastError().text())};
    bool any = false;
    while (rows.next()) {
        any = true;
        const QVariant keyValue = rows.value(sourceKey);
        find.addBindValue(keyValue);
        run(find, QStringLiteral("Reading %1 of the installed messages database").arg(table));
        if (!find.next()) {
            for (int i = 0; i < fields; ++i)
                insert.addBindValue(rows.value(i));
            run(insert, QStringLiteral("Adding %1 %2").arg(key, keyValue.toString()));
            ++(table == QLatin1String("Translate") ? result.addedMessages : result.addedForms);
        } else if (fillEmpty) {
            for (int i = 0; i < fields; ++i) {
                if (i == destKey || isEmptyField(rows.value(i)) || !isEmptyField(find.value(i)))
                    continue;
                fills[i].addBindValue(rows.value(i));
                fills[i].addBindValue(keyValue);
                run(fills[i], QStringLiteral("Filling %1 %2").arg(key, keyValue.toString()));
                ++result.filledTexts;
            }
        }
        find.finish();
    }
    if (rows.lastError().isValid())
        throw Failure{QStringLiteral("Reading %1 of the new messages database: %2")
                          .arg(table, rows.lastError().text())};
    if (!any)
        throw Failure{QStringLiteral("The table %1 of the new messages database holds no rows.")
                          .arg(table)};
}

qint64 rowCount(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery count(db);
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(db, table)))
        || !count.next())
        throw Failure{QStringLiteral("Counting %1: %2").arg(table, count.lastError().text())};
    return count.value(0).toLongLong();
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
    MergeConnection source(sourceFile, true);
    MergeConnection dest(destFile, false);
    if (!source.opened() || !dest.opened()) {
        result.error = QStringLiteral("The messages databases cannot be opened: %1")
                           .arg(source.opened() ? dest.error() : source.error());
        return result;
    }
    QSqlDatabase destDb = dest.db();
    if (!destDb.transaction()) {
        result.error = destDb.lastError().text();
        return result;
    }
    try {
        mergeTable(source.db(), destDb, QStringLiteral("FormTable"), QStringLiteral("FormID"),
                   false, result);
        mergeTable(source.db(), destDb, QStringLiteral("Translate"), QStringLiteral("NrCrt"),
                   true, result);
        result.sameRowCount = rowCount(destDb, QStringLiteral("Translate"))
                              == rowCount(source.db(), QStringLiteral("Translate"));
    } catch (const Failure &failure) {
        destDb.rollback();
        return Result{false, failure.text};
    }
    if (!destDb.commit()) {
        result.error = destDb.lastError().text();
        destDb.rollback();
        return Result{false, result.error};
    }
    result.ok = true;
    return result;
}

} // namespace MessageMerge
