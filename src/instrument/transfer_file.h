// The transfer file (.tr3): measurements and notes taken elsewhere, one row of its table Data
// per record, read one at a time for filing into the measurement database and deleted from the
// file once filed. The file is an SQLite database, opened for one operation or held open for a
// run of them.
#pragma once

#include "measurements/measurement_storage.h"
#include "platform/sql/connection.h"
#include "platform/system/file_identity.h"

#include <QList>
#include <QStringList>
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

struct [[nodiscard]] TransferListing {
    bool opened = false;        // false: the file could not be listed; `error` says why
    QString error;
    bool hasRows = false;       // the table holds at least one row (listable or not)
    QList<TransferListItem> items;
};

// The records of the file in the table's order. A file that is missing, not SQLite, cut short,
// without table Data or with a listed row lacking RecordID or measDate is refused with an error
// and no items; the file is never changed by listing.
[[nodiscard]] TransferListing ReadTransferFileRecords(const QString &path);

// A record of the file: its number and its kind. A file may hold a note and a measurement under
// one number; each is read, filed and deleted by itself.
struct RecordRef {
    TransferKind kind = TransferKind::Measurement;
    qint32 recordId = 0;
    bool operator==(const RecordRef &) const = default;
};

// The file's table Data as a connection reaches it: under the schema "main" for the file opened
// by itself, under a name of its own when attached to another database's connection; and the
// columns of a record that the table has, which every read names (never "*", so that a table
// widened by another program meanwhile reads the same).
struct TransferTable {
    QString schema;
    QStringList columns;   // in the program's spelling; a row read holds its place, then these
    // The texts of the statements that find a record and delete a row, made once.
    QString findText;
    QString deleteText;

    static TransferTable make(const QString &schema, const QStringList &columns);
};
// The table of the file under `schema` of a connection; nullopt when it cannot be read.
[[nodiscard]] std::optional<TransferTable> TableOf(Connection &file, const QString &schema = QStringLiteral("main"));

// Reads the first row of that number and kind into `record` (which the caller clears). A column
// that is missing or unconvertible leaves its member as it was. False when the file cannot be
// read or no row is that record; `error` then says why (empty for no row). `place` receives the
// row's place in the table, which names it until the caller's transaction ends.
[[nodiscard]] bool ReadTransferFileRecord(Connection &file, const TransferTable &table, RecordRef ref,
                            MeasurementRecord &record, QString *error = nullptr,
                            qint64 *place = nullptr);
[[nodiscard]] bool ReadTransferFileRecord(RecordRef ref, const QString &path, MeasurementRecord &record,
                            QString *error = nullptr);

// Deletes the first row of that number and kind, in the caller's transaction when one is open.
// nullopt on failure (the file cannot be opened or written; `error` says why), false when no
// row is that record, true when it was deleted.
[[nodiscard]] std::optional<bool> DeleteTransferFileRecord(Connection &file, const TransferTable &table,
                                             RecordRef ref, QString *error = nullptr);
[[nodiscard]] std::optional<bool> DeleteTransferFileRecord(RecordRef ref, const QString &path,
                                             QString *error = nullptr);
// Deletes the row at the place a read gave in the same transaction; false with `error` when the
// file refuses.
[[nodiscard]] bool DeleteTransferFileRow(Connection &file, const TransferTable &table, qint64 place,
                           QString *error = nullptr);

// A transfer file opened for a run of operations (the listing window holds its file so). It is
// held open, so that its record numbers are never applied to another file put at its path: the
// path still names it only while `stillAtPath` says so. A file kept in write-ahead-log mode is
// switched to a rollback journal when it is opened, so that it commits together with a database
// it is attached to.
class OpenedTransferFile {
public:
    // Null with `error` when the path names no transfer file.
    static std::unique_ptr<OpenedTransferFile> open(const QString &path, QString *error = nullptr);
    ~OpenedTransferFile();

    const QString &path() const { return m_path; }
    Connection &connection() { return *m_connection; }
    // The table on the file's own connection, and as it is reached once attached.
    const TransferTable &table() const { return m_table; }
    const TransferTable &attachedTable() const { return m_attachedTable; }
    bool stillAtPath() const;

    // The schema name under which this file is attached to another database's connection: its
    // own, so that an attachment of that name found on a connection is this very file.
    const QString &attachName() const { return m_attachName; }
    // Found when the file was last attached (nullopt before): both files keep a rollback
    // journal, so that one transaction commits them together.
    std::optional<bool> commitsTogether() const { return m_commitsTogether; }
    void setCommitsTogether(bool together) { m_commitsTogether = together; }

private:
    OpenedTransferFile(const QString &path, std::unique_ptr<Connection> connection,
                       TransferTable table);

    QString m_path;
    std::unique_ptr<Connection> m_connection;
    TransferTable m_table;
    TransferTable m_attachedTable;
    std::optional<Platform::FileIdentity> m_identity;
    QString m_attachName;
    std::optional<bool> m_commitsTogether;
};

// The start of the schema names of attached transfer files.
inline const QString AttachedTransferFilePrefix = QStringLiteral("transferfile");

} // namespace modDatabaseDAO

namespace TransferFile {

// The key letter, the list picture and the kind of a FlagByte; nullopt for kinds not listed.
std::optional<modDatabaseDAO::TransferKind> KindOfFlag(const QVariant &flagByte);
int FlagOf(modDatabaseDAO::TransferKind kind);
QChar KeyLetter(modDatabaseDAO::TransferKind kind);
int Icon(modDatabaseDAO::TransferKind kind);
bool IsNote(modDatabaseDAO::TransferKind kind);
QString ListKey(modDatabaseDAO::TransferKind kind, qint32 recordId);
// The journal modes in which SQLite commits a file together with the others of a transaction.
bool CommitsWithOthers(const QString &journalMode);
// The record of a list key: a kind letter followed by decimal digits that fit a 32-bit integer;
// nullopt for anything else.
std::optional<modDatabaseDAO::RecordRef> ParseKey(const QString &key);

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
[[nodiscard]] bool Write(const QString &path, const QList<Row> &rows, QString *error = nullptr);

} // namespace TransferFile
