// Reads SystemFile.dat through the SQL connection layer.
#include "checker/checker_data_file.h"

#include "platform/sql/sql_connection.h"

#include <QDir>
#include <QFileInfo>

namespace CheckerData {

namespace {

// dataFilePath joins this name to the program folder.
const QString dataFileName = QStringLiteral("SystemFile.dat");

// text, day and flag map a Null cell to an empty text, 0 or false; readFlaggedRows checks that
// every column exists before these are called.
QString text(const ResultSet &rows, int row, const char *column)
{
    const QVariant value = rows.value(row, QLatin1String(column));
    return value.isNull() ? QString() : value.toString();
}

double day(const ResultSet &rows, int row, const char *column)
{
    const QVariant value = rows.value(row, QLatin1String(column));
    return value.isNull() ? 0.0 : value.toDouble();
}

bool flag(const ResultSet &rows, int row, const char *column)
{
    const QVariant value = rows.value(row, QLatin1String(column));
    // Null counts as false here, so a row with an empty flag is left out of the log.
    return !value.isNull() && value.toBool();
}

// Every column the reader asks for by name.
QStringList requiredColumns()
{
    // Checked against the result's columns before any row is read, so a file lacking one is
    // refused as a whole.
    QStringList columns{QStringLiteral("flag"), QStringLiteral("FileName"), QStringLiteral("FilePath"),
                        QStringLiteral("DisplayName"), QStringLiteral("TypeName"), QStringLiteral("FileSize"),
                        QStringLiteral("attrCompressedText"), QStringLiteral("ShortPath"),
                        QStringLiteral("ShortName"), QStringLiteral("CreationTime"),
                        QStringLiteral("ModifyTime"), QStringLiteral("LastAccessTime"),
                        QStringLiteral("attrReadOnly"), QStringLiteral("attrArchive"),
                        QStringLiteral("attrCompressed"), QStringLiteral("attrHidden"),
                        QStringLiteral("attrSystem"), QStringLiteral("attrTemporary"),
                        QStringLiteral("Available"), QStringLiteral("FileVersion"),
                        QStringLiteral("FileDescription"), QStringLiteral("LegalCopyright"),
                        QStringLiteral("viPredefinedFirst"), QStringLiteral("viPredefinedLast")};
    // Adds PredefinedValue1..15 and PredefinedName1..15, bringing the list to 54 columns.
    for (int i = 1; i <= 15; ++i)
        columns << QStringLiteral("PredefinedValue%1").arg(i) << QStringLiteral("PredefinedName%1").arg(i);
    return columns;
}

} // namespace

QString messageOf(DataFileCheckResult result)
{
    // WrongCheckNumber and NoInfoRow share one message; ReadError, or any value outside the enum,
    // falls through to readErrorMessage.
    switch (result) {
    case DataFileCheckResult::Valid: return {};
    case DataFileCheckResult::WrongCheckNumber:
    case DataFileCheckResult::NoInfoRow: return QStringLiteral("File 'File.dat' is invalid!");
    case DataFileCheckResult::UnsupportedVersion:
        return QStringLiteral("un-supported version of the file 'File.dat'!");
    case DataFileCheckResult::ReadError: break;
    }
    return readErrorMessage();
}

QString readErrorMessage()
{
    return QStringLiteral("Unexpected error reading the configuration file 'File.dat'!");
}

QString dataFilePath(const QString &folder)
{
    return QDir(folder).filePath(dataFileName);
}

std::unique_ptr<Connection> openDataFile(const QString &folder, QString *error)
{
    const QString path = dataFilePath(folder);
    QString reason;
    // A missing file gets its reason without any attempt to open it, so the reason is set exactly
    // when no connection is made.
    if (!QFileInfo(path).isFile())
        reason = QStringLiteral("the file is missing");
    std::unique_ptr<SqlConnection> connection;
    if (reason.isEmpty())
        connection = SqlConnection::openSqlite(path, &reason, false);
    if (connection)
        return connection;
    if (error)
        *error = QStringLiteral("Unable to open the configuration file '%1': %2").arg(path, reason);
    return nullptr;
}

DataFileCheckResult ValidDataFile(Connection &connection)
{
    // A failed query, or a DBInfo without CheckNumber or Version, is ReadError before any row is
    // looked at.
    const std::optional<ResultSet> info = connection.query(QStringLiteral("SELECT * FROM DBInfo"));
    if (!info || info->columnIndex(QStringLiteral("CheckNumber")) < 0
        || info->columnIndex(QStringLiteral("Version")) < 0)
        return DataFileCheckResult::ReadError;
    // The columns exist but there is no row to judge.
    if (info->isEmpty())
        return DataFileCheckResult::NoInfoRow;
    const QVariant check = info->value(0, QStringLiteral("CheckNumber"));
    const QVariant version = info->value(0, QStringLiteral("Version"));
    // A Null or a text that is no number is no match.
    bool numeric = false;
    // Only row 0 is judged. A text such as "abc" leaves numeric false. The check number is tested
    // before the version, so a file wrong in both reports WrongCheckNumber.
    const qint64 checkValue = check.toLongLong(&numeric);
    if (check.isNull() || !numeric || checkValue != CheckNumber)
        return DataFileCheckResult::WrongCheckNumber;
    const qint64 versionValue = version.toLongLong(&numeric);
    if (version.isNull() || !numeric || versionValue != SupportedVersion)
        return DataFileCheckResult::UnsupportedVersion;
    return DataFileCheckResult::Valid;
}

ExpectedFileRecord LoadFileRecord(const ResultSet &files, int row)
{
    ExpectedFileRecord record;
    record.DisplayName = text(files, row, "DisplayName");
    record.TypeName = text(files, row, "TypeName");
    record.FilePath = text(files, row, "FilePath");
    record.FileSize = text(files, row, "FileSize");
    record.attrCompressedText = text(files, row, "attrCompressedText");
    record.ShortPath = text(files, row, "ShortPath");
    record.ShortName = text(files, row, "ShortName");
    record.CreationTime = day(files, row, "CreationTime");
    record.ModifyTime = day(files, row, "ModifyTime");
    record.LastAccessTime = day(files, row, "LastAccessTime");
    record.attrReadOnly = flag(files, row, "attrReadOnly");
    record.attrArchive = flag(files, row, "attrArchive");
    record.attrCompressed = flag(files, row, "attrCompressed");
    record.attrHidden = flag(files, row, "attrHidden");
    record.attrSystem = flag(files, row, "attrSystem");
    record.attrTemporary = flag(files, row, "attrTemporary");
    record.Available = flag(files, row, "Available");
    // The version texts and predefined values are read only when Available is true; otherwise they
    // keep their defaults of empty texts and 0.
    if (record.Available) {
        record.FileVersion = text(files, row, "FileVersion");
        record.FileDescription = text(files, row, "FileDescription");
        record.LegalCopyright = text(files, row, "LegalCopyright");
        // A Null cell converts to 0 through toInt.
        record.viPredefinedFirst = files.value(row, QStringLiteral("viPredefinedFirst")).toInt();
        record.viPredefinedLast = files.value(row, QStringLiteral("viPredefinedLast")).toInt();
        // Columns numbered 1 to 15 fill array slots 0 to 14.
        for (int i = 0; i < 15; ++i) {
            const QVariant value = files.value(row, QStringLiteral("PredefinedValue%1").arg(i + 1));
            const QVariant name = files.value(row, QStringLiteral("PredefinedName%1").arg(i + 1));
            record.PredefinedValue[i] = value.isNull() ? QString() : value.toString();
            record.PredefinedName[i] = name.isNull() ? QString() : name.toString();
        }
    }
    return record;
}

std::optional<std::vector<FileRow>> readFlaggedRows(Connection &connection, QString *error)
{
    // A failed query passes the connection's last error to the caller.
    const std::optional<ResultSet> files = connection.query(QStringLiteral("SELECT * FROM Files"));
    if (!files) {
        if (error)
            *error = connection.lastError();
        return std::nullopt;
    }
    // Every required column is checked before any row is read, and the first missing one is named
    // in the error.
    for (const QString &column : requiredColumns())
        if (files->columnIndex(column) < 0) {
            if (error)
                *error = QStringLiteral("Table 'Files' has no column '%1'").arg(column);
            return std::nullopt;
        }
    std::vector<FileRow> rows;
    for (int row = 0; row < files->size(); ++row) {
        // Rows whose flag is false or Null are skipped, so the result keeps the table's order of
        // flagged rows only.
        if (!flag(*files, row, "flag"))
            continue;
        // FileName is kept as stored; finding the file on disk is left to the caller.
        rows.push_back({text(*files, row, "FileName"), LoadFileRecord(*files, row)});
    }
    return rows;
}

} // namespace CheckerData
