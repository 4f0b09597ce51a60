// Writes the messages database MessageTL.mdb from the rows of the message source.
#pragma once

#include "messages_source.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QVariant>
#include <filesystem>
#include <system_error>

namespace MessageDatabase {

// Every message belongs to the window "General" until the translators' editor learns better.
inline constexpr int GeneralFormId = 1;

inline bool execute(QSqlQuery &query, const QString &statement, QString *error)
{
    if (query.exec(statement))
        return true;
    *error = query.lastError().text();
    return false;
}

inline bool fill(QSqlDatabase &db, const QList<MessageSource::Row> &rows, QString *error)
{
    QSqlQuery query(db);
    if (!execute(query,
                 QStringLiteral("CREATE TABLE FormTable (FormID INTEGER PRIMARY KEY, "
                                "Description TEXT)"),
                 error)
        || !execute(query,
                    QStringLiteral("CREATE TABLE Translate (NrCrt INTEGER PRIMARY KEY, "
                                   "Lang1 TEXT NULL, Lang2 TEXT NULL, Lang3 TEXT NULL, "
                                   "Lang4 TEXT NULL, Lang5 TEXT NULL, Lang6 TEXT NULL, "
                                   "FormNameID INTEGER DEFAULT %1 REFERENCES FormTable (FormID))")
                        .arg(GeneralFormId),
                    error))
        return false;
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    query.prepare(QStringLiteral("INSERT INTO FormTable (FormID, Description) VALUES (?, ?)"));
    query.addBindValue(GeneralFormId);
    query.addBindValue(QStringLiteral("General"));
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    query.prepare(QStringLiteral("INSERT INTO Translate (NrCrt, Lang1, Lang2, Lang3, Lang4, Lang5, "
                                 "Lang6) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const MessageSource::Row &row : rows) {
        query.addBindValue(row.number);
        for (const QString &text : row.texts)
            query.addBindValue(text.isNull() ? QVariant(QMetaType::fromType<QString>()) : text);
        if (!query.exec()) {
            *error = QStringLiteral("message %1: %2").arg(row.number).arg(query.lastError().text());
            return false;
        }
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

// Builds the database in a temporary file beside `path` and renames it into place only when it is
// complete, so a failed run leaves the previous file (or none) and never a half-written one.
inline bool write(const QList<MessageSource::Row> &rows, const QString &path, QString *error)
{
    const QFileInfo target(path);
    QTemporaryFile temp(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temp.open()) {
        *error = QStringLiteral("%1: %2").arg(path, temp.errorString());
        return false;
    }
    temp.close();
    bool written = false;
    const QString connection = QStringLiteral("messages-writer:") + temp.fileName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(temp.fileName());
        if (!db.open())
            *error = db.lastError().text();
        else
            written = fill(db, rows, error);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!written) {
        *error = QStringLiteral("%1: %2").arg(path, *error);
        return false;
    }
    // Temporary files are private to their owner; the database is shipped data that anyone reads.
    temp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // std::filesystem::rename replaces an existing file in one step, which QFile::rename does not.
    std::error_code failure;
    std::filesystem::rename(QFile::encodeName(temp.fileName()).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), failure);
    if (failure) {
        *error = QStringLiteral("%1: %2").arg(path, QString::fromStdString(failure.message()));
        return false;
    }
    temp.setAutoRemove(false);
    return true;
}

} // namespace MessageDatabase
