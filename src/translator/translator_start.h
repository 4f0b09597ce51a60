// The translators' editor's start: where the main program is, its default language in
// Tavrel.ini, and the messages database MessageTL.mdb opened for editing.
#pragma once

#include "platform/sql/sql_connection.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

namespace modTranslate {

// What both windows of the editor share.
struct EditorState {
    // The main program's folder: Tavrel.ini and MessageTL.mdb lie in it.
    QString MainProgramFolder;
    // The default language, 1 to 6.
    int DefaultLanguage = 1;
    // The open connection to the messages database; none before the start and after the close.
    std::unique_ptr<SqlConnection> MessagesConnection;
};

// Every message the grid shows: number, the six texts and the window description, in the order
// of the grid's columns, ordered by number.
inline const QString MessageRecordsQuery = QStringLiteral(
    "SELECT Translate.Nrcrt, Translate.Lang1, Translate.Lang2, Translate.Lang3, Translate.Lang4, "
    "Translate.Lang5, Translate.Lang6, FormTable.Description FROM FormTable INNER JOIN Translate "
    "ON FormTable.FormID = Translate.FormNameID ORDER BY Translate.Nrcrt");

// The per-user setting "General" "AppPath" of the main program, or this program's own folder
// when there is none.
QString findMainProgramFolder();

QString iniFile(const QString &folder);
QString messagesFile(const QString &folder);

// The key "Language" of [General] in the folder's Tavrel.ini: a whole number 1 to 6 (the
// leading number of the value, rounded with a half to the even neighbour). A missing file or
// key, a value that is no number and a number outside 1 to 6 give 1.
int readDefaultLanguage(const QString &folder);

// Writes the key "Language" of [General] in the folder's Tavrel.ini, keeping every other line
// as it stands; the file and the section are made when missing. False when it cannot be written.
[[nodiscard]] bool writeDefaultLanguage(const QString &folder, int language);

// Opens MessageTL.mdb in the folder on a connection of its own, moves the messages that belong
// to no window (window 0) to window 1, and checks that the names row and the messages can be
// read. On success the connection; on failure none, and *error describes why (nothing is left
// open, and a file that is not ours is not touched). Another program's lock on the file costs
// one wait and is told as such.
[[nodiscard]] std::unique_ptr<SqlConnection> openMessagesDatabase(const QString &folder, QString *error);

// The six language names of row 1 of Translate (an invalid QVariant for a Null name or a
// missing row); nullopt when they cannot be read (the connection's lastError() says why).
[[nodiscard]] std::optional<QVariantList> readLanguageNames(Connection &connection);
// Stores the six names into row 1; false when the database refused.
[[nodiscard]] bool writeLanguageNames(Connection &connection, const QStringList &names);
// The name stored for a name box: "-" for a box that is empty or holds blanks only, otherwise
// the text as typed, its blanks kept.
QString storedLanguageName(const QString &typed);

// The texts of the start-up messages.
inline const QString RunMainProgramFirst = QStringLiteral("Run Tavrel first");
QString unableToOpenMessage(const QString &folder, const QString &error);

// The texts of the grid's messages when the database refused it (`error` says why: another
// program's lock, as a rule). The messages could not be read: when they are read again.
QString unreadMessage(const QString &error);
// Typed texts could not be written: they stay, and when they are written.
QString unsavedEditsMessage(const QString &error);
// Closing with typed texts that cannot be written: the choice between losing them and staying
// in the window with them.
QString unsavedAtCloseMessage(const QString &error);

} // namespace modTranslate
