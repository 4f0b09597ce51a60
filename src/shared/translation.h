// Translation of the program's texts by message number through the messages database.
#pragma once

#include <QSqlRecord>
#include <QString>
#include <optional>

namespace ModShare {

// Reads the translation keys of Tavrel.ini, opens the messages database for the whole run,
// warns when its number of messages is not the one this version expects, and sets the unit
// words. Called once, first thing at start-up. Any failure leaves language 0 (the English texts
// of the code) without a message.
void InitTranslation();

// The text of message `number` in the chosen language, with `english` as the fallback. Never
// fails: every failure gives `english`.
QString TranslateMessage(const QString &english, int number);

// Closes the messages database (shutdown); failures are ignored. Later lookups give the
// caller's text.
void CloseTranslation();

// The language number (0: no lookup, 1 to 6: Lang1 to Lang6) and the translate mode of the run.
int TranslationLanguage();
int TranslateMode();

// The number of messages the messages database should hold: the count of the shipped message
// source unless set otherwise; 0 turns the check off. Tests set small counts.
int ExpectedMessageRows();
void SetExpectedMessageRows(int rows);

// Closes the messages database and restores the shipped message count (between tests).
void ResetTranslation();

// Rows 1 (the language names) and 2 (a non-Null value marks the language available) of the
// table Translate, as the first-run language choice reads them: every column of the row, an
// empty record when the row is missing. The database is opened for the call only; nullopt when
// it cannot be opened or read. *lockedText (when given) is then the sentence that tells another
// program's lock on the database, when that was the reason, and empty otherwise.
struct LanguageRows {
    QSqlRecord names;
    QSqlRecord available;
};
[[nodiscard]] std::optional<LanguageRows> ReadLanguageRows(const QString &databasePath,
                                             QString *lockedText = nullptr);

} // namespace ModShare
