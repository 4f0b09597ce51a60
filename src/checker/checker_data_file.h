// SystemFile.dat, the checker's list of expected files (an SQLite file beside the checker):
// opening it, proving it is ours and of a version we read, and reading its rows.
#pragma once

#include "platform/sql/connection.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace CheckerData {

// The value of DBInfo.CheckNumber in every data file of the checker.
constexpr qint32 CheckNumber = 0x43525631;
constexpr int SupportedVersion = 1;

enum class DataFileCheckResult : quint8 {
    Valid = 0,
    WrongCheckNumber = 1,
    UnsupportedVersion = 2,
    NoInfoRow = 3,
    ReadError = 4,
};

// The message the checker shows for a result (empty for Valid).
QString messageOf(DataFileCheckResult result);
// Shown when a row of Files cannot be read (a missing table or column).
QString readErrorMessage();

// The data file of a program folder.
QString dataFilePath(const QString &folder);
// Opens it for reading. A missing file, or one that is not SQLite (an MS Access file among
// them), is refused with a message naming the file and the reason; nullptr then.
[[nodiscard]] std::unique_ptr<Connection> openDataFile(const QString &folder, QString *error);

// Judges the first row of DBInfo; any failure of the read is ReadError.
DataFileCheckResult ValidDataFile(Connection &connection);

// The expected properties of one row of Files.
struct ExpectedFileRecord {
    QString DisplayName;
    QString TypeName;
    QString FilePath;
    QString FileSize;
    QString attrCompressedText;
    QString ShortPath;
    QString ShortName;
    double CreationTime = 0;
    double ModifyTime = 0;
    double LastAccessTime = 0;
    bool attrReadOnly = false;
    bool attrArchive = false;
    bool attrCompressed = false;
    bool attrHidden = false;
    bool attrSystem = false;
    bool attrTemporary = false;
    bool Available = false;
    QString FileVersion;
    QString FileDescription;
    QString LegalCopyright;
    qint32 viPredefinedFirst = 0;
    qint32 viPredefinedLast = 0;
    QString PredefinedValue[15];
    QString PredefinedName[15];
};

// Reads row `row` of a "SELECT * FROM Files" result: Nulls become empty texts, 0 and False;
// with Available False the version texts are empty whatever the columns hold.
ExpectedFileRecord LoadFileRecord(const ResultSet &files, int row);

// One flagged row of Files: its name as stored and its expected values.
struct FileRow {
    QString FileName;
    ExpectedFileRecord expected;
};

// The rows of Files whose flag is True, in the order the table gives them; nullopt when the
// table or one of its columns is missing, with *error saying which.
[[nodiscard]] std::optional<std::vector<FileRow>> readFlaggedRows(Connection &connection, QString *error = nullptr);

} // namespace CheckerData
