/*
 * Builds small SQLite messages databases for tests and sets the Tavrel.ini keys that choose
 * language and mode. Each helper works through withDatabase, which opens a connection under a
 * fresh name, runs one body and removes the connection again. No connection outlives a call, so a
 * test and the code under test never share one.
 */
#include "support/message_database.h"

#include "platform/system/profile_file.h"
#include "platform/system/program_folder.h"
#include "shared/ini_settings.h"
#include "shared/translation.h"
#include "support/test_environment.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Runs `body` on a connection of its own to the file at `path`.
template <typename Body>
auto withDatabase(const QString &path, Body &&body)
{
    // A counter makes each call's connection name new: "test-messages-1", then "test-messages-2",
    // so no name clashes with one still registered.
    static int connections = 0;
    const QString name = QStringLiteral("test-messages-%1").arg(++connections);
    // The remover is declared before db, so db is destroyed first and removeDatabase runs with no
    // handle to the connection left.
    struct Remover {
        QString name;
        ~Remover() { QSqlDatabase::removeDatabase(name); }
    } remover{name};
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    if (!db.open())
        ADD_FAILURE() << "Cannot open " << path.toStdString();
    // The body runs even when open failed, so its own queries fail and report too.
    auto result = body(db);
    db.close();
    return result;
}

} // namespace

namespace TestMessages {

QString defaultPath() { return ProgramFolder::file(QStringLiteral("MessageTL.mdb")); }

bool exec(const QString &path, const QStringList &statements)
{
    return withDatabase(path, [&](QSqlDatabase &db) {
        for (const QString &sql : statements) {
            QSqlQuery query(db);
            if (!query.exec(sql)) {
                ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
                return false;
            }
        }
        return true;
    });
}

bool create(const std::vector<Row> &rows, const QString &path)
{
    // The tables are made on one connection; the rows then go in on a second one.
    if (!exec(path, {QStringLiteral("CREATE TABLE Translate (NrCrt INTEGER PRIMARY KEY, "
                                    "Lang1 TEXT, Lang2 TEXT, Lang3 TEXT, Lang4 TEXT, Lang5 TEXT, "
                                    "Lang6 TEXT, FormNameID INTEGER)"),
                     QStringLiteral("CREATE TABLE FormTable (FormID INTEGER PRIMARY KEY, "
                                    "Description TEXT)")}))
        return false;
    return withDatabase(path, [&](QSqlDatabase &db) {
        // All rows go in one transaction: a failing row rolls back every earlier row, and the
        // result is whether the commit succeeded.
        db.transaction();
        for (const Row &row : rows) {
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO Translate (NrCrt, Lang1, Lang2, Lang3, "
                                          "Lang4, Lang5, Lang6) VALUES (?, ?, ?, ?, ?, ?, ?)"));
            insert.addBindValue(row.number);
            for (int i = 0; i < 6; ++i)
                insert.addBindValue(row.texts.value(i));
            if (!insert.exec()) {
                ADD_FAILURE() << "Row " << row.number << ": " << insert.lastError().text().toStdString();
                db.rollback();
                return false;
            }
        }
        return db.commit();
    });
}

QVariant value(int number, const QString &column, const QString &path)
{
    return withDatabase(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        // Column names come from the tests themselves.
        query.prepare(QStringLiteral("SELECT %1 FROM Translate WHERE NrCrt = ?").arg(column));
        query.addBindValue(number);
        // Gives an invalid QVariant when the query fails or no row has that number.
        return query.exec() && query.next() ? query.value(0) : QVariant();
    });
}

int count(const QString &path)
{
    return withDatabase(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        // Gives -1 when the count cannot be read, which no real table count can equal.
        return query.exec(QStringLiteral("SELECT COUNT(*) FROM Translate")) && query.next()
                   ? query.value(0).toInt()
                   : -1;
    });
}

void setIniKey(const QString &key, const QString &value)
{
    // A failed write ends only this call as a fatal gtest failure; in useLanguage the second key
    // is still attempted.
    ASSERT_TRUE(ProfileFile::writeString(modGeneral::ProgramIniFilePath(), QStringLiteral("General"),
                                         key, value));
}

void useLanguage(int language, int translateMode)
{
    setIniKey(QStringLiteral("Language"), QString::number(language));
    setIniKey(QStringLiteral("TranslateMode"), QString::number(translateMode));
}

} // namespace TestMessages
