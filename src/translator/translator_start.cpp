/*
 * Provides the start-up pieces the editor shares: where the main program lives, its settings and
 * messages files, the default language kept in the settings file, the texts of the user's
 * messages, and the messages database opened and checked. openMessagesDatabase sorts the file by
 * kind before opening, runs three checking statements, and returns null with *error set on any
 * failure. Language names are read as six QVariants, invalid where the row or column holds none,
 * and are written back as six strings.
 */
#include "translator/translator_start.h"

#include "platform/sql/database_file.h"
#include "platform/system/profile_file.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "shared/ini_settings.h"

#include <QDir>

namespace modTranslate {

namespace {

const QString General = QStringLiteral("General");
const QString LanguageKey = QStringLiteral("Language");

bool blanksOnly(const QString &text)
{
    for (QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

} // namespace

QString findMainProgramFolder()
{
    const QString folder =
        Settings::GetSetting(modGeneral::AppName, General, QStringLiteral("AppPath"));
    // An empty AppPath setting falls back to this program's own folder.
    return folder.isEmpty() ? ProgramFolder::path() : folder;
}

QString iniFile(const QString &folder) { return QDir(folder).filePath(QStringLiteral("Tavrel.ini")); }

QString messagesFile(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("MessageTL.mdb"));
}

int readDefaultLanguage(const QString &folder)
{
    const int language = modGeneral::readIniLeadingByte(iniFile(folder), General, LanguageKey, 1);
    // Any value outside 1 to 6 becomes 1; for example, 9 gives 1.
    return language >= 1 && language <= 6 ? language : 1;
}

bool writeDefaultLanguage(const QString &folder, int language)
{
    return ProfileFile::writeString(iniFile(folder), General, LanguageKey, QString::number(language));
}

QString unableToOpenMessage(const QString &folder, const QString &error)
{
    return QStringLiteral("Unable to find or open ") + messagesFile(folder) +
           QStringLiteral(" file\r\n") + error;
}

QString unreadMessage(const QString &error)
{
    return error + QStringLiteral("\nThe messages are read again when you next click in this window.");
}

QString unsavedEditsMessage(const QString &error)
{
    return error + QStringLiteral("\nWhat you typed stays in the grid and is saved when you move "
                                  "to another row.");
}

QString unsavedAtCloseMessage(const QString &error)
{
    return error + QStringLiteral("\nYour changes are not saved.\n\nClose the window without them?");
}

std::unique_ptr<SqlConnection> openMessagesDatabase(const QString &folder, QString *error)
{
    const QString path = messagesFile(folder);
    // Only a file of the Sqlite kind is opened; each other kind ends here with its own text in
    // *error.
    switch (databaseFileKind(path)) {
    case DatabaseFileKind::Missing:
        *error = QStringLiteral("The file does not exist.");
        return nullptr;
    case DatabaseFileKind::Unreadable:
        *error = QStringLiteral("The file cannot be read.");
        return nullptr;
    case DatabaseFileKind::Jet:
        *error = QStringLiteral("The file is an MS Access database, which this program cannot open.");
        return nullptr;
    case DatabaseFileKind::Other:
        *error = QStringLiteral("The file is not a messages database.");
        return nullptr;
    case DatabaseFileKind::Sqlite:
        break;
    }
    // The path stands in the message's first line already: a lock is told by the file's name.
    const QString locked = SqlConnection::LockedText(QStringLiteral("MessageTL.mdb"));
    bool openLocked = false;
    std::unique_ptr<SqlConnection> db = SqlConnection::openSqlite(path, error, false, &openLocked);
    if (!db) {
        // A lock while opening replaces the connection's error with the lock text.
        if (openLocked)
            *error = locked;
        return nullptr;
    }
    // The editor only reads and changes rows: an empty file is not made into one of ours.
    const bool ready =
        db->query(QStringLiteral("SELECT * FROM Translate WHERE NrCrt=1"))
        && db->exec(QStringLiteral("UPDATE Translate SET FormNameID=1 WHERE FormNameID=0"))
        && db->query(MessageRecordsQuery + QStringLiteral(" LIMIT 1"));
    // The checks stop at the first failure: row 1 of Translate queried, the FormNameID update run,
    // then the records query limited to one row run. On failure, db is destroyed on return.
    if (!ready) {
        *error = db->lastErrorIsLocked() ? locked : db->lastError();
        return nullptr;
    }
    return db;
}

std::optional<QVariantList> readLanguageNames(Connection &connection)
{
    QVariantList names(6);
    const std::optional<ResultSet> row = connection.query(QStringLiteral(
        "SELECT Lang1, Lang2, Lang3, Lang4, Lang5, Lang6 FROM Translate WHERE NrCrt=1"));
    if (!row)
        return std::nullopt;
    // A query that finds no row 1 still succeeds; all six names then stay invalid, and the window
    // leaves its boxes as they are.
    if (!row->isEmpty()) {
        for (int k = 0; k < 6; ++k) {
            const QVariant name = row->value(0, k);
            if (!name.isNull())
                names[k] = name.toString();
        }
    }
    return names;
}

bool writeLanguageNames(Connection &connection, const QStringList &names)
{
    // Anything other than six names is refused without touching the database.
    if (names.size() != 6)
        return false;
    QVariantList values;
    for (const QString &name : names)
        values << name;
    return connection.exec(QStringLiteral("UPDATE Translate SET Lang1=?, Lang2=?, Lang3=?, Lang4=?, "
                                          "Lang5=?, Lang6=? WHERE NrCrt=1"),
                           values);
}

QString storedLanguageName(const QString &typed)
{
    // Only spaces count as blank, so "" and "   " are stored as "-", while a name holding a tab
    // stays as typed.
    return blanksOnly(typed) ? QStringLiteral("-") : typed;
}

} // namespace modTranslate
