#include "translator/translator_start.h"

#include "platform/sql/database_file.h"
#include "platform/system/profile_file.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "shared/ini_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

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

QString openMessagesDatabase(const QString &folder, QString *error)
{
    const QString path = messagesFile(folder);
    switch (databaseFileKind(path)) {
    case DatabaseFileKind::Missing:
        *error = QStringLiteral("The file does not exist.");
        return {};
    case DatabaseFileKind::Unreadable:
        *error = QStringLiteral("The file cannot be read.");
        return {};
    case DatabaseFileKind::Jet:
        *error = QStringLiteral("The file is an MS Access database, which this program cannot open.");
        return {};
    case DatabaseFileKind::Other:
        *error = QStringLiteral("The file is not a messages database.");
        return {};
    case DatabaseFileKind::Sqlite:
        break;
    }
    static int connections = 0;
    const QString name = QStringLiteral("Lexorin-%1").arg(++connections);
    bool ready = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            // The editor only reads and changes rows: an empty file is not made into one of ours.
            ready = query.exec(QStringLiteral("PRAGMA foreign_keys = ON"))
                    && query.exec(QStringLiteral("SELECT * FROM Translate WHERE NrCrt=1"))
                    && query.exec(QStringLiteral("UPDATE Translate SET FormNameID=1 WHERE FormNameID=0"))
                    && query.exec(QStringLiteral(
                        "SELECT Translate.Nrcrt, Translate.Lang1, Translate.Lang2, Translate.Lang3, "
                        "Translate.Lang4, Translate.Lang5, Translate.Lang6, FormTable.Description "
                        "FROM FormTable INNER JOIN Translate ON FormTable.FormID = "
                        "Translate.FormNameID ORDER BY Translate.Nrcrt LIMIT 1"));
            if (!ready)
                *error = query.lastError().text();
        }
        if (!ready)
            db.close();
    }
    if (!ready) {
        QSqlDatabase::removeDatabase(name);
        return {};
    }
    return name;
}

void closeMessagesDatabase(const QString &connection)
{
    if (connection.isEmpty() || !QSqlDatabase::contains(connection))
        return;
    QSqlDatabase::database(connection, false).close();
    QSqlDatabase::removeDatabase(connection);
}

QVariantList readLanguageNames(const QString &connection)
{
    QVariantList names(6);
    QSqlQuery query(QSqlDatabase::database(connection, false));
    if (query.exec(QStringLiteral("SELECT Lang1, Lang2, Lang3, Lang4, Lang5, Lang6 FROM Translate "
                                  "WHERE NrCrt=1"))
        && query.next()) {
        for (int k = 0; k < 6; ++k) {
            if (!query.isNull(k))
                names[k] = query.value(k).toString();
        }
    }
    return names;
}

bool writeLanguageNames(const QString &connection, const QStringList &names)
{
    if (names.size() != 6)
        return false;
    QSqlQuery query(QSqlDatabase::database(connection, false));
    if (!query.prepare(QStringLiteral("UPDATE Translate SET Lang1=?, Lang2=?, Lang3=?, Lang4=?, "
                                      "Lang5=?, Lang6=? WHERE NrCrt=1")))
        return false;
    for (const QString &name : names)
        query.addBindValue(name);
    return query.exec();
}

QString storedLanguageName(const QString &typed)
{
    return blanksOnly(typed) ? QStringLiteral("-") : typed;
}

} // namespace modTranslate
