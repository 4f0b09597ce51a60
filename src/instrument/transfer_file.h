// The transfer file (.tr3): measurements and notes taken elsewhere, one row of its table Data
// per record, read one at a time for filing into the measurement database and deleted from the
// file once filed. The file is an SQLite database; each operation opens it, works and closes it.
#pragma once

#include "measurements/measurement_storage.h"
#include "platform/sql/connection.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace modDatabaseDAO {

// The kinds of record, by the row's FlagByte.
enum class TransferKind { Measurement, Run, Note, Remark };

// One listable row: the list key ("K17"), the measurement date as a day number (kept as a
// date; the list text is made from it, never read back), the destination text (" " for Null)
// and the picture index of the kind.
struct TransferListItem {
    QString key;
    qint32 recordId = 0;
    TransferKind kind = TransferKind::Measurement;
    double measDate = 0;
    QString destination;
    int icon = 0;
};

struct TransferListing {
    bool opened = false;        // false: the file could not be listed; `error` says why
    QString error;
    bool hasRows = false;       // the table holds at least one row (listable or not)
    QList<TransferListItem> items;
};

// The records of the file in the table's order. A file that is missing, not SQLite, cut short,
// without table Data or with a listed row lacking RecordID or measDate is refused with an error
// and no items; the file is never changed by listing.
TransferListing ReadTransferFileRecords(const QString &path);

// Reads the row of that RecordID into `record` (which the caller clears); `kind` receives the
// row's kind. A column that is missing or unconvertible leaves its member as it was. False when
// the file cannot be opened or no row has that id; `error` then says why (empty for no row).
bool ReadTransferFileRecord(qint32 recordId, const QString &path, MeasurementRecord &record,
                            TransferKind *kind = nullptr, QString *error = nullptr);

// The file opened for several operations in a row (the forms above open and close it each
// time); null with `error` when it is no transfer file.
std::unique_ptr<Connection> OpenTransferFile(const QString &path, QString *error = nullptr);
bool ReadTransferFileRecord(Connection &file, qint32 recordId, MeasurementRecord &record,
                            TransferKind *kind = nullptr, QString *error = nullptr);
std::optional<bool> DeleteTransferFileRecord(Connection &file, qint32 recordId,
                                             QString *error = nullptr);

// Deletes the first row of that RecordID. nullopt on failure (the file cannot be opened or
// written; `error` says why), false when no row has that id, true when it was deleted.
std::optional<bool> DeleteTransferFileRecord(qint32 recordId, const QString &path,
                                             QString *error = nullptr);

} // namespace modDatabaseDAO

namespace TransferFile {

// The key letter, the list picture and the kind of a FlagByte; nullopt for kinds not listed.
std::optional<modDatabaseDAO::TransferKind> KindOfFlag(const QVariant &flagByte);
QChar KeyLetter(modDatabaseDAO::TransferKind kind);
int Icon(modDatabaseDAO::TransferKind kind);
bool IsNote(modDatabaseDAO::TransferKind kind);
QString ListKey(modDatabaseDAO::TransferKind kind, qint32 recordId);
// The kind and RecordID of a list key: a kind letter followed by decimal digits that fit a
// 32-bit integer; nullopt for anything else.
struct ParsedKey {
    modDatabaseDAO::TransferKind kind;
    qint32 recordId;
};
std::optional<ParsedKey> ParseKey(const QString &key);

// A date column as a day number: a number as it stands, a text in ISO form ("2026-03-04" or
// "2026-03-04T10:30:00"); nullopt for anything else.
std::optional<double> DayNumberOf(const QVariant &value);
// The text of a note's specDATA: a text as it stands, bytes as little-endian 16-bit characters.
QString NoteTextOf(const QByteArray &specData);
// The bytes a note text is kept in (little-endian 16-bit characters).
QByteArray NoteBytes(const QString &text);

// A row to write into a new transfer file (other programs make these files; the program itself
// uses this for examples and checks).
struct Row {
    qint32 recordId = 0;
    QVariant flagByte = 0;
    MeasurementRecord record;   // SpecData holds the spectrum or, for notes, NoteBytes(text)
    QVariant destination;       // Null or a text
};

// Creates the file with its table Data and the rows; false with `error` when the file exists
// or cannot be written.
bool Write(const QString &path, const QList<Row> &rows, QString *error = nullptr);

} // namespace TransferFile
