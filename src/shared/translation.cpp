#include "shared/translation.h"

#include "platform/sql/database_file.h"
#include "platform/system/profile_file.h"
#include "platform/vb/vb_strings.h"
#include "platform/windows/prompter.h"
#include "shared/globals.h"
#include "shared/ini_settings.h"
#include "shipped_message_rows.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace ModShare {

namespace {

const QString General = QStringLiteral("General");

// The translation state of the run, built once by InitTranslation.
struct MessageTable {
    QString databasePath;
    QString connectionName;           // the open messages database; empty when none is open
    int language = 0;
    int translateMode = 0;
    std::optional<QSqlQuery> lookup;  // one message by number: rowid, Lang1, the language's text
};

MessageTable table;
int expectedRows = TAVREL_MESSAGE_ROWS;

QString languageColumn(int language) { return QStringLiteral("Lang%1").arg(language); }

// Opens the messages database at `path` on a connection of its own and gives the connection's
// name, or an empty name when the file is missing (it is never created), is a Jet file, or
// cannot be opened.
QString openMessageDatabase(const QString &path)
{
    if (!QFileInfo(path).isFile() || isJetFile(path))
        return {};
    static int connections = 0;
    const QString name = QStringLiteral("MessageTL-%1").arg(++connections);
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        opened = db.open();
        if (opened)
            QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(name);
        return {};
    }
    return name;
}

void closeConnection(const QString &name)
{
    if (name.isEmpty())
        return;
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

QString countWarning(qint64 rows)
{
    if (rows < expectedRows)
        return QStringLiteral("MessageTL.mdb is an older version.\n\n"
                              "English language will be used for the new messages \n\n"
                              "Please reinstall again the software or service pack");
    return QStringLiteral("MessageTL.mdb is an new version.\n\n"
                          "Some of messages may appear unproperly\n\n"
                          "Please reinstall again the software!");
}

// Opens the database of table.databasePath, prepares the lookup of the chosen language and
// checks the number of messages. False on any failure.
bool openTable()
{
    table.connectionName = openMessageDatabase(table.databasePath);
    if (table.connectionName.isEmpty())
        return false;
    const QSqlDatabase db = QSqlDatabase::database(table.connectionName, false);
    // The column name is made from the language number only; a language without a column
    // (0, 7 and above) fails here.
    QSqlQuery lookup(db);
    if (!lookup.prepare(QStringLiteral("SELECT rowid, Lang1, %1 FROM Translate WHERE NrCrt = ? LIMIT 1")
                            .arg(languageColumn(table.language))))
        return false;
    QSqlQuery count(db);
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM Translate")) || !count.next())
        return false;
    const qint64 rows = count.value(0).toLongLong();
    count.finish();
    table.lookup = std::move(lookup);
    if (expectedRows > 0 && rows != expectedRows)
        prompter().message(countWarning(rows), MsgButtons::OK, MsgIcon::Exclamation);
    return true;
}

void closeDatabase()
{
    table.lookup.reset();
    closeConnection(table.connectionName);
    table.connectionName.clear();
}

void closeTable()
{
    closeDatabase();
    table = MessageTable{};
}

// Translate mode 2: asks the user for the translation and stores a non-blank answer as typed.
QString askTranslation(const QString &english, int number, const QVariant &rowId)
{
    const std::optional<QString> answer = prompter().input(InputRequest{
        QStringLiteral("Please translate the follow English message in your language: \n\n") + english,
        programTitle() + QStringLiteral(" message #") + QString::number(number),
        {}});
    if (!answer || VB::trim(*answer).isEmpty())
        return english;
    QSqlQuery update(QSqlDatabase::database(table.connectionName, false));
    if (!update.prepare(QStringLiteral("UPDATE Translate SET %1 = ? WHERE rowid = ?")
                            .arg(languageColumn(table.language))))
        return english;
    update.addBindValue(*answer);
    update.addBindValue(rowId);
    if (!update.exec() || update.numRowsAffected() != 1)
        return english;
    return *answer;
}

} // namespace

void InitTranslation()
{
    closeTable();
    const QString ini = modGeneral::IniFilePath();
    const QString folder = QFileInfo(ini).path();
    table.databasePath = ProfileFile::readString(ini, General, QStringLiteral("MessageLvx"),
                                                 QDir(folder).filePath(QStringLiteral("MessageTL.mdb")));
    // Values that are no number of one byte fall back to the defaults.
    table.language = modGeneral::readIniByte(ini, General, QStringLiteral("Language"), 1);
    table.translateMode = modGeneral::readIniLeadingByte(ini, General, QStringLiteral("TranslateMode"), 0);
    if (!openTable()) {
        closeDatabase();
        table.language = 0;
    }
    Globals &g = globals();
    g.UnitTextRPM = TranslateMessage(QStringLiteral("RPM"), 5);
    g.UnitTextHz = TranslateMessage(QStringLiteral("Hz"), 4);
    g.UnitTextEnvelope = QStringLiteral("gE");
}

QString TranslateMessage(const QString &english, int number)
{
    if (table.language == 0 || !table.lookup)
        return english;
    QSqlQuery &lookup = *table.lookup;
    lookup.bindValue(0, number);
    if (!lookup.exec() || !lookup.next()) {
        lookup.finish();
        return english;
    }
    const QVariant rowId = lookup.value(0);
    const QVariant lang1 = lookup.value(1);
    const QVariant text = lookup.value(2);
    // Let go of the read before mode 2 may write.
    lookup.finish();

    if (!text.isNull() && !VB::trim(text.toString()).isEmpty())
        return text.toString();
    switch (table.translateMode) {
    case 0:
        return lang1.isNull() ? english : lang1.toString();
    case 1:
        return QLatin1Char('#') + QString::number(number) + QLatin1Char('=') + lang1.toString();
    case 2:
        return askTranslation(english, number, rowId);
    default:
        return {};
    }
}

void CloseTranslation() { closeTable(); }

int TranslationLanguage() { return table.language; }
int TranslateMode() { return table.translateMode; }

int ExpectedMessageRows() { return expectedRows; }
void SetExpectedMessageRows(int rows) { expectedRows = rows; }

void ResetTranslation()
{
    closeTable();
    expectedRows = TAVREL_MESSAGE_ROWS;
}

std::optional<LanguageRows> ReadLanguageRows(const QString &databasePath)
{
    const QString name = openMessageDatabase(databasePath);
    if (name.isEmpty())
        return std::nullopt;
    std::optional<LanguageRows> rows;
    {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        const auto readRow = [&db](int number) -> std::optional<QSqlRecord> {
            QSqlQuery query(db);
            if (!query.prepare(QStringLiteral("SELECT * FROM Translate WHERE NrCrt = ?")))
                return std::nullopt;
            query.addBindValue(number);
            if (!query.exec())
                return std::nullopt;
            return query.next() ? query.record() : QSqlRecord();
        };
        const auto names = readRow(1);
        const auto available = readRow(2);
        if (names && available)
            rows = LanguageRows{*names, *available};
    }
    closeConnection(name);
    return rows;
}

} // namespace ModShare
