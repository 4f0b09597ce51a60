/*
 * Builds SystemFile.dat as an SQLite database from the files a program folder holds.
 * WriteSystemFile creates a working file of its own beside the list, opens it as a database and
 * hands it to fillList. fillList creates the DBInfo and Files tables, writes the check number and
 * supported version, and inserts one row per ShippedFile, each built by rowOf from a CFileInfo
 * reading of the file, all in one transaction. Only a fully filled list gets its permissions and
 * is renamed over dataFilePath(folder); any failure instead removes the working file and its
 * journal, and the reason travels back as text through fail.
 */
#include "checker/system_file_writer.h"

#include "checker/checker_data_file.h"
#include "checker/file_info.h"
#include "platform/sql/sql_connection.h"
#include "platform/system/durable_rename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace CheckerData {

namespace {

const QString Copyright = QStringLiteral("Copyright (C) the Tavrel developers");

// The expected values of one file, read by the checker's own description of a file.
QVariantList rowOf(const QString &folder, const ShippedFile &shipped, const QString &version,
                   QString *error)
{
    // Twenty-four values in the order of the INSERT's columns; the PredefinedValue and
    // PredefinedName columns are not named there and stay NULL.
    CFileInfo file;
    file.setFullPathName(QDir(folder).filePath(shipped.relativePath));
    // error is written without a null check, so callers must pass a string.
    if (!file.FileExists()) {
        *error = QStringLiteral("%1 is missing from %2").arg(shipped.relativePath, folder);
        return {};
    }
    // The folder part keeps its trailing slash: "Data/TDemo.lv3" gives slash 4 and folder "Data/",
    // while "tavrel" gives -1 and the empty folder.
    const int slash = int(shipped.relativePath.lastIndexOf(QLatin1Char('/')));
    const QString relativeFolder = shipped.relativePath.left(slash + 1);
    return {true,
            QFileInfo(shipped.relativePath).fileName(),
            relativeFolder,
            file.DisplayName(),
            file.TypeName(),
            CFileInfo::FormatFileSize(file.FileSize()),
            file.attrCompressed() ? QStringLiteral("Compressed") : QString(),
            file.ShortPath(),
            file.ShortName(),
            file.CreationTime(),
            file.ModifyTime(),
            file.LastAccessTime(),
            file.attrReadOnly(),
            file.attrArchive(),
            file.attrCompressed(),
            file.attrHidden(),
            file.attrSystem(),
            file.attrTemporary(),
            shipped.program,
            shipped.program ? version : QString(),
            shipped.program ? shipped.description : QString(),
            shipped.program ? Copyright : QString(),
            0,
            14};
}

// Fills error only when one is given and returns false, so a caller can write return fail(...) or
// ok || fail(...).
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Both tables and their rows, in one transaction of `list`.
bool fillList(Connection &list, const QString &folder, const QVector<ShippedFile> &files,
              const QString &version, QString *why)
{
    // One "?" plus 23 more makes 24 placeholders for the 24 named columns and rowOf's 24 values;
    // the three counts must change together.
    QString columns = QStringLiteral("?");
    for (int i = 1; i < 24; ++i)
        columns += QStringLiteral(", ?");
    const QString insert =
        QStringLiteral("INSERT INTO Files (flag, FileName, FilePath, DisplayName, TypeName, "
                       "FileSize, attrCompressedText, ShortPath, ShortName, CreationTime, "
                       "ModifyTime, LastAccessTime, attrReadOnly, attrArchive, attrCompressed, "
                       "attrHidden, attrSystem, attrTemporary, Available, FileVersion, "
                       "FileDescription, LegalCopyright, viPredefinedFirst, viPredefinedLast) "
                       "VALUES (%1)")
            .arg(columns);
    Transaction transaction(list);
    // DBInfo gets the constants CheckNumber and SupportedVersion; nothing is committed until every
    // row is in.
    if (!transaction.isOpen() || !createInfoTable(list) || !createFilesTable(list)
        || !list.exec(QStringLiteral("INSERT INTO DBInfo VALUES (?, ?)"),
                      {CheckNumber, SupportedVersion}))
        return fail(why, list.lastError());
    for (const ShippedFile &file : files) {
        const QVariantList row = rowOf(folder, file, version, why);
        // An empty row means a missing file, and rowOf has already set why.
        if (row.isEmpty())
            return false;
        if (!list.exec(insert, row))
            return fail(why, list.lastError());
    }
    return transaction.commit() || fail(why, list.lastError());
}

} // namespace

// Six programs, then three data files; this order becomes the row order of the list.
QVector<ShippedFile> suiteFiles()
{
    return {
        {QStringLiteral("tavrel"), QStringLiteral("Tavrel condition monitoring"), true},
        {QStringLiteral("autorun"), QStringLiteral("Tavrel start menu"), true},
        {QStringLiteral("corvello"), QStringLiteral("Tavrel installation checker"), true},
        {QStringLiteral("ambrin"), QStringLiteral("Tavrel service pack installer"), true},
        {QStringLiteral("brennik"), QStringLiteral("Tavrel instrument firmware loader"), true},
        {QStringLiteral("lexorin"), QStringLiteral("Tavrel message translation editor"), true},
        {QStringLiteral("MessageTL.mdb"), {}, false},
        {QStringLiteral("UpdateServer.ini"), {}, false},
        {QStringLiteral("Data/TDemo.lv3"), {}, false},
    };
}

bool createInfoTable(Connection &connection)
{
    return connection.exec(QStringLiteral("CREATE TABLE DBInfo (CheckNumber INTEGER, Version INTEGER)"));
}

bool createFilesTable(Connection &connection)
{
    QString columns = QStringLiteral(
        "flag INTEGER, FileName TEXT, FilePath TEXT, DisplayName TEXT, TypeName TEXT, "
        "FileSize TEXT, attrCompressedText TEXT, ShortPath TEXT, ShortName TEXT, "
        "CreationTime REAL, ModifyTime REAL, LastAccessTime REAL, attrReadOnly INTEGER, "
        "attrArchive INTEGER, attrCompressed INTEGER, attrHidden INTEGER, attrSystem INTEGER, "
        "attrTemporary INTEGER, Available INTEGER, FileVersion TEXT, FileDescription TEXT, "
        "LegalCopyright TEXT, viPredefinedFirst INTEGER, viPredefinedLast INTEGER");
    // After the 24 named columns come 15 pairs, PredefinedValue1 and PredefinedName1 through
    // PredefinedValue15 and PredefinedName15, which makes 54 columns in all.
    for (int i = 1; i <= 15; ++i)
        columns += QStringLiteral(", PredefinedValue%1 TEXT, PredefinedName%1 TEXT").arg(i);
    return connection.exec(QStringLiteral("CREATE TABLE Files (%1)").arg(columns));
}

bool WriteSystemFile(const QString &folder, const QVector<ShippedFile> &files,
                     const QString &version, QString *error)
{
    // A file of our own beside the list, made exclusively: SQLite takes an empty file as an
    // empty database.
    QTemporaryFile working(QDir(folder).filePath(QStringLiteral("SystemFile-XXXXXX.dat")));
    if (!working.open())
        return fail(error, working.errorString());
    // Closed at once: the file only reserves the name, and the database is opened again by that
    // name.
    working.close();
    // SQLite keeps its rollback journal beside the database as name-journal, so both files are
    // removed on failure.
    const auto removeWorking = [&working] {
        QFile::remove(working.fileName());
        QFile::remove(working.fileName() + QStringLiteral("-journal"));
    };

    QString why;
    bool written = false;
    // When opening fails, why holds the reason and written stays false.
    if (std::unique_ptr<SqlConnection> list = SqlConnection::openSqlite(working.fileName(), &why, true))
        written = fillList(*list, folder, files, version, &why);
    if (!written) {
        removeWorking();
        return fail(error, why);
    }
    // Read by everyone who checks the installation, as the other files of the folder are.
    QFile::setPermissions(working.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Until this rename succeeds, the earlier SystemFile.dat stays as it was.
    if (!Platform::DurableRename(working.fileName(), dataFilePath(folder), &why)) {
        removeWorking();
        return fail(error, why);
    }
    return true;
}

} // namespace CheckerData
