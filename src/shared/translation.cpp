#include "shared/translation.h"

#include "platform/sql/sql_connection.h"
#include "platform/system/profile_file.h"
#include "platform/vb/vb_strings.h"
#include "platform/windows/prompter.h"
#include "shared/globals.h"
#include "shared/ini_settings.h"
#include "shared/offer_again.h"
#include "shipped_message_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlField>
#include <QVariant>
#include <memory>

namespace ModShare {

namespace {

const QString General = QStringLiteral("General");

// The translation state of the run, built once by InitTranslation. The messages database is
// reached like every other database: a lock another program holds on it costs a user's action
// one wait, after which the lookups of that action give the caller's text at once, and a
// timer's lookup does not wait at all.
struct MessageTable {
    QString databasePath;
    std::unique_ptr<SqlConnection> connection;   // the open messages database, or none
    int language = 0;
    int translateMode = 0;
    QString lookup;   // one message by number: rowid, Lang1, the language's text
};

MessageTable table;
int expectedRows = TAVREL_MESSAGE_ROWS;

QString languageColumn(int language) { return QStringLiteral("Lang%1").arg(language); }

// Opens the messages database at `path`; none when the file is missing (it is never created), is
// a Jet file, or cannot be opened or read, a lock of another program included (*locked tells).
std::unique_ptr<SqlConnection> openMessageDatabase(const QString &path, bool *locked = nullptr)
{
    QString error;
    return SqlConnection::openSqlite(path, &error, false, locked);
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

void closeTable() { table = MessageTable{}; }

// The connection must be gone before Qt's registry of connections is, at the end of the process:
// with the application object, when the shutdown has not closed it.
void closeWithTheApplication()
{
    static bool registered = false;
    if (registered || !QCoreApplication::instance())
        return;
    qAddPostRoutine(closeTable);
    registered = true;
}

// Opens the database of table.databasePath, tries the lookup of the chosen language and checks
// the number of messages. False on any failure.
[[nodiscard]] bool openTable()
{
    table.connection = openMessageDatabase(table.databasePath);
    if (!table.connection)
        return false;
    closeWithTheApplication();
    // The column name is made from the language number only; a language without a column
    // (0, 7 and above) fails here.
    table.lookup = QStringLiteral("SELECT rowid, Lang1, %1 FROM Translate WHERE NrCrt = ? LIMIT 1")
                       .arg(languageColumn(table.language));
    if (!table.connection->prepared(table.lookup).query({0}))
        return false;
    const QVariant rows = table.connection->scalar(QStringLiteral("SELECT COUNT(*) FROM Translate"));
    if (!rows.isValid())
        return false;
    if (expectedRows > 0 && rows.toLongLong() != expectedRows)
        prompter().message(countWarning(rows.toLongLong()), MsgButtons::OK, MsgIcon::Exclamation);
    return true;
}

// Why the messages database did not take a translation. Its texts are not looked up here: a
// lookup of an untranslated text would ask for another translation in the middle of this one.
QString refusedTranslationText(const SqlConnection &db)
{
    if (db.lastErrorIsLocked())
        return db.lastError();   // names the database and the lock
    return QStringLiteral("The database \"%1\" refused the translation.\r\n\r\n%2")
        .arg(QDir::toNativeSeparators(table.databasePath), db.lastError());
}

// Translate mode 2: asks the user for the translation and stores a non-blank answer as typed.
// An answer the database refuses (another program's lock, a read-only or removed file, a
// constraint) is told, and the question comes again holding the answer: OK tries again, Cancel
// leaves the message untranslated, to be asked again at its next use. A message whose row went
// meanwhile is left untranslated without a word.
QString askTranslation(const QString &english, int number, const QVariant &rowId)
{
    const auto ask = [&](const std::optional<QString> &refused) -> std::optional<QString> {
        std::optional<QString> answer = prompter().input(InputRequest{
            QStringLiteral("Please translate the follow English message in your language: \n\n")
                + english,
            programTitle() + QStringLiteral(" message #") + QString::number(number),
            refused.value_or(QString())});
        if (!answer || VB::trim(*answer).isEmpty())
            return std::nullopt;
        return answer;
    };
    SqlConnection &db = *table.connection;
    const auto store = [&](const QString &answer) {
        if (!db.exec(QStringLiteral("UPDATE Translate SET %1 = ? WHERE rowid = ?")
                         .arg(languageColumn(table.language)),
                     {answer, rowId})) {
            prompter().message(refusedTranslationText(db), MsgButtons::OK, MsgIcon::Exclamation);
            return OfferAgain::Store::Refused;
        }
        return db.lastRowsAffected() == 1 ? OfferAgain::Store::Done : OfferAgain::Store::Gone;
    };
    return OfferAgain::UntilStored<QString>(ask, store).value_or(english);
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
        table.connection.reset();
        table.language = 0;
    }
    Globals &g = globals();
    g.UnitTextRPM = TranslateMessage(QStringLiteral("RPM"), 5);
    g.UnitTextHz = TranslateMessage(QStringLiteral("Hz"), 4);
    g.UnitTextEnvelope = QStringLiteral("gE");
}

QString TranslateMessage(const QString &english, int number)
{
    if (table.language == 0 || !table.connection)
        return english;
    // A lookup that a lock refused gives the caller's text; the statements after it in the same
    // action do not wait again.
    const std::optional<ResultSet> found = table.connection->prepared(table.lookup).query({number});
    if (!found || found->isEmpty())
        return english;
    const QVariant rowId = found->value(0, 0);
    const QVariant lang1 = found->value(0, 1);
    const QVariant text = found->value(0, 2);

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

std::optional<LanguageRows> ReadLanguageRows(const QString &databasePath, QString *lockedText)
{
    if (lockedText)
        lockedText->clear();
    bool locked = false;
    const std::unique_ptr<SqlConnection> db = openMessageDatabase(databasePath, &locked);
    if (!db) {
        if (locked && lockedText)
            *lockedText = SqlConnection::LockedText(QDir::toNativeSeparators(databasePath));
        return std::nullopt;
    }
    // Every column of the row, its Nulls kept; an empty record when the row is missing.
    const auto readRow = [&db](int number) -> std::optional<QSqlRecord> {
        const std::optional<ResultSet> rows =
            db->query(QStringLiteral("SELECT * FROM Translate WHERE NrCrt = ?"), {number});
        if (!rows)
            return std::nullopt;
        QSqlRecord record;
        if (rows->isEmpty())
            return record;
        for (int i = 0; i < rows->columns.size(); ++i) {
            const QVariant value = rows->value(0, i);
            QSqlField field(rows->columns.at(i), value.metaType());
            field.setValue(value);
            record.append(field);
        }
        return record;
    };
    const auto names = readRow(1);
    const auto available = names ? readRow(2) : std::nullopt;
    if (!names || !available) {
        if (db->lastErrorIsLocked() && lockedText)
            *lockedText = db->lastError();
        return std::nullopt;
    }
    return LanguageRows{*names, *available};
}

} // namespace ModShare
