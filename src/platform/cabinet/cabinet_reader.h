// Reads cabinet files: lists their files in the cabinet's order and extracts one file safely
// into a folder.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace Cabinet {

// One file of a cabinet. Names inside a cabinet use "\" between folders.
struct Entry {
    QString fullName;   // the name inside the cabinet, folders included ("bin\x.dll")
    QString name;       // the name without its folder ("x.dll")
    QString folder;     // the folder inside the cabinet, ending with "\", or empty
    QDateTime dateTime; // as stored, without conversion to local time
    qint64 size = 0;    // bytes
};

// A failure: a number (the classic system error codes, or the object error of a reader without
// a cabinet name), the source that raised it and a description for the user.
struct Error {
    qint64 number = 0;
    QString source;
    QString description;
};

// The error number of an operation on a reader whose cabinet name is empty.
inline constexpr qint64 MissingCabNameError = 0x800407A4;

// The description of a classic system error code ("Unknown error." for a code it does not know).
QString errorText(qint64 code);

// Splits a name at its last "\": the folder (with the "\") and the name after it.
void splitPath(const QString &fullName, QString *folder, QString *name);

// The path inside `targetFolder` where the cabinet file `nameInCabinet` may be written, or
// nullopt when the name is refused: an empty name, an absolute one ("\x", "/x", "C:x"), one
// with an empty, "." or ".." part, or one that would otherwise leave the target folder.
std::optional<QString> safeTargetPath(const QString &targetFolder, const QString &nameInCabinet);

class CabinetReader {
public:
    explicit CabinetReader(QString cabName = {});

    QString cabName() const { return cabName_; }
    void setCabName(const QString &cabName) { cabName_ = cabName; }

    // Every file of the cabinet, in its order; nullopt with *error set when the cabinet cannot
    // be read (missing, not a cabinet, truncated headers).
    [[nodiscard]] std::optional<QList<Entry>> entries(Error *error) const;

    // The number of files, counted afresh at each call; -1 with *error set on failure.
    [[nodiscard]] qint32 fileCount(Error *error) const;

    // Extracts the file whose full name matches `fullName` (letter case ignored) into
    // targetFolder, under its full name (sub-folders are created), and gives the path written.
    // A refused name, a missing file, a name the cabinet holds more than once, a data error or a
    // write error gives false with *error set and leaves no partial file behind.
    // The file is made new and written through a handle opened here, never through a link.
    [[nodiscard]] bool extract(const QString &fullName, const QString &targetFolder,
                               QString *writtenPath, Error *error) const;

    // Writes the bytes of the file whose full name matches `fullName` (letter case ignored) into
    // the caller's open file `output`, from its current position: the reader opens no file but
    // the cabinet, and leaves `output` open. False with *error set (a missing file, a name the
    // cabinet holds more than once, a data error, a write error); what was written of the file
    // then stays in `output`.
    [[nodiscard]] bool extractTo(const QString &fullName, int output, Error *error) const;

private:
    [[nodiscard]] bool checkName(Error *error) const;

    QString cabName_;
};

} // namespace Cabinet
