/*
 * Reads messages databases back for the data tests and renders their rows as text, so that
 * expected and actual rows compare as strings. Every read goes through withDatabase, which opens a
 * read-only SQLite connection under a fresh name and removes it again afterwards, so readDatabase
 * and count can run any number of times in one test. Failures are reported into the running test
 * with ADD_FAILURE rather than thrown.
 */
#include "message_rows.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <gtest/gtest.h>
#include <functional>

namespace MessageRows {

namespace {

// Runs `use` on a read-only connection to `path`, so the tests never change the file they read.
void withDatabase(const QString &path, const std::function<void(QSqlDatabase &)> &use)
{
    // A unique connection name keeps each call from replacing another's registered connection.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(path);
        if (db.open())
            use(db);
        else
            ADD_FAILURE() << "cannot open " << path.toStdString() << ": "
                          << db.lastError().text().toStdString();
        // The handle is closed and leaves its scope before removeDatabase, since Qt expects no
        // live handle when a connection is removed.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

QString describe(const MessageSource::Row &row)
{
    // For example, row 4 with only "Hz" gives "4 [Hz] <Null> <Null> <Null> <Null> <Null>", while
    // an empty text shows as "[]".
    QStringList fields{QString::number(row.number)};
    for (const QString &text : row.texts) {
        fields << (text.isNull() ? QStringLiteral("<Null>")
                                 : QLatin1Char('[') + text + QLatin1Char(']'));
    }
    return fields.join(QLatin1Char(' '));
}

QString describe(const QList<MessageSource::Row> &rows)
{
    QStringList lines;
    for (const MessageSource::Row &row : rows)
        lines << describe(row);
    return lines.join(QLatin1Char('\n'));
}

QList<MessageSource::Row> readDatabase(const QString &path)
{
    QList<MessageSource::Row> rows;
    withDatabase(path, [&rows](QSqlDatabase &db) {
        QSqlQuery query(db);
        // Rows are ordered by NrCrt so that they compare in a fixed order; columns 1 to 6 go to
        // texts 0 to 5.
        if (!query.exec(QStringLiteral("SELECT NrCrt, Lang1, Lang2, Lang3, Lang4, Lang5, Lang6 "
                                       "FROM Translate ORDER BY NrCrt"))) {
            ADD_FAILURE() << query.lastError().text().toStdString();
            return;
        }
        while (query.next()) {
            MessageSource::Row row;
            row.number = query.value(0).toInt();
            for (int i = 0; i < MessageSource::LanguageCount; ++i) {
                // A NULL column leaves the text a null QString, which describe shows as <Null>.
                if (!query.isNull(i + 1))
                    row.texts[i] = query.value(i + 1).toString();
            }
            rows.append(row);
        }
    });
    return rows;
}

int count(const QString &path, const QString &statement)
{
    // Stays -1 when the statement fails or returns no row.
    int result = -1;
    withDatabase(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (query.exec(statement) && query.next())
            result = query.value(0).toInt();
        else
            ADD_FAILURE() << statement.toStdString() << ": "
                          << query.lastError().text().toStdString();
    });
    return result;
}

} // namespace MessageRows
