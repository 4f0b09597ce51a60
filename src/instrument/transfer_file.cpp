/*
 * Reads, deletes from and writes SQLite transfer files whose records live in a table named Data.
 * openTransferFile guards every entry point: it opens the file and requires both the Data table
 * and a passing quick check. TableOf matches the file's columns against the fixed column list, and
 * TransferTable::make builds the find and delete statements from those program spellings.
 * rowOfRecord searches by rowid with the find statement, and readMembers converts each column
 * leniently into a MeasurementRecord. OpenedTransferFile keeps one connection open in
 * rollback-journal mode under a per-process attach name; the TransferFile namespace holds the
 * kind, flag and key mappings, day-number and note-byte conversions, and Write for new files.
 */
#include "instrument/transfer_file.h"

#include "platform/sql/sql_connection.h"

#include <QDateTime>
#include <QFileInfo>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

using modDatabaseDAO::TransferKind;

// The columns of Data in the order the writer lays them.
const char *const TransferColumns[] = {
    "RecordID",  "FlagByte",  "measDate",  "TransDate",  "UnitCode",   "AverageCode",
    "MeasSpeed", "BC",        "NoLines",   "BandWidth",  "ValuePeakMaxV", "FreqPeakMaxV",
    "totalrmsd", "totalrmsv", "totalrmsa", "totalpeakd", "TotalPeakV", "TotalPeakA",
    "specDATA",  "Destination", "Sensitivity", "Unit"};

// On any failure this returns nullptr and fills `error` when it is given. A query that fails and a
// file without Data get different messages.
std::unique_ptr<SqlConnection> openTransferFile(const QString &path, QString *error)
{
    QString why;
    auto file = SqlConnection::openSqlite(path, &why, false);
    if (!file) {
        if (error)
            *error = why;
        return nullptr;
    }
    // Matches the table name without regard to case, as SQLite itself does when resolving table
    // names.
    const auto table = file->query(QStringLiteral(
        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'Data' COLLATE NOCASE"));
    if (!table || table->value(0, 0).toInt() == 0) {
        if (error)
            *error = table ? QStringLiteral("\"%1\" is not a transfer file: it has no table Data.")
                                 .arg(QFileInfo(path).fileName())
                           : QStringLiteral("The transfer file \"%1\" cannot be read: %2")
                                 .arg(QFileInfo(path).fileName(), file->lastError());
        return nullptr;
    }
    // SQLite reads a damaged file without a word: two rows under one place are both listed, and
    // the delete of the one filed takes the other along, unread. Such a file is refused whole.
    const auto checked = file->query(QStringLiteral("PRAGMA main.quick_check(1)"));
    if (!checked || checked->value(0, 0).toString() != QLatin1String("ok")) {
        if (error)
            *error = checked ? QStringLiteral("The transfer file \"%1\" is damaged: %2")
                                   .arg(QFileInfo(path).fileName(), checked->value(0, 0).toString())
                             : QStringLiteral("The transfer file \"%1\" cannot be read: %2")
                                   .arg(QFileInfo(path).fileName(), file->lastError());
        return nullptr;
    }
    return file;
}

// A file in write-ahead-log mode commits by itself even when attached to another database; in
// rollback-journal mode SQLite commits the files of one transaction together. The switch needs
// the file to itself, as it is right after opening.
bool useRollbackJournal(Connection &file, QString *error)
{
    // Only a file in wal mode is switched. Every other mode passes unchanged, so the only failure
    // is a switch that SQLite refuses.
    const QString mode = file.scalar(QStringLiteral("PRAGMA main.journal_mode")).toString();
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0
        || file.execDirect(QStringLiteral("PRAGMA main.journal_mode = DELETE")))
        return true;
    if (error)
        *error = QStringLiteral("The transfer file \"%1\" cannot be prepared for filing: %2")
                     .arg(QFileInfo(file.connectionText()).fileName(), file.lastError());
    return false;
}

// A floating value must be whole and in range, so 7.0 gives 7 while 7.5 and 1e10 give nothing.
// Every other type goes through its text, trimmed, so " 42 " gives 42 but "4.0" or "true" give
// nothing.
std::optional<qint32> int32Of(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    bool ok = false;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<qint32>::min()
            || d > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return qint32(d);
    }
    const qlonglong n = value.toString().trimmed().toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(n);
}

std::optional<float> floatOf(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(d);
}

// Each member is read by itself: a column that is missing, Null or unconvertible leaves it.
void readMembers(const ResultSet &rows, int row, const QStringList &columns, MeasurementRecord &r)
{
    // The row holds its place, then the columns in the order they were asked for.
    auto at = [&](const char *name) {
        // The +1 skips the rowid, which the find statement puts first. A column the table lacks
        // gives an invalid QVariant, which every setter below ignores.
        const qsizetype column = columns.indexOf(QLatin1String(name));
        return column < 0 ? QVariant() : rows.value(row, int(column) + 1);
    };
    auto setInt = [&](const char *name, qint32 &member) {
        if (const auto v = int32Of(at(name)))
            member = *v;
    };
    auto setFloat = [&](const char *name, float &member) {
        if (const auto v = floatOf(at(name)))
            member = *v;
    };
    auto setDate = [&](const char *name, double &member) {
        if (const auto v = TransferFile::DayNumberOf(at(name)))
            member = *v;
    };
    // Only flags 0 and 1 are copied. A record found under flag 2 or 3 keeps the FlagByte it had.
    if (const auto flag = int32Of(at("FlagByte")); flag && (*flag == 0 || *flag == 1))
        r.FlagByte = *flag;
    setDate("measDate", r.MeasDate);
    setDate("TransDate", r.TransDate);
    setInt("UnitCode", r.UnitCode);
    // Codes outside 0 to 255 (say 300) are ignored rather than cut down to a byte.
    if (const auto code = int32Of(at("AverageCode")); code && *code >= 0 && *code <= 255)
        r.AverageCode = quint8(*code);
    setFloat("BC", r.BC);
    setFloat("MeasSpeed", r.MeasSpeed);
    // A spectrum stored as text is turned back into bytes two per character with NoteBytes. Any
    // other type is taken as raw bytes.
    if (const QVariant stored = at("specDATA"); stored.isValid() && !stored.isNull())
        r.SpecData = stored.typeId() == QMetaType::QString ? TransferFile::NoteBytes(stored.toString())
                                                           : stored.toByteArray();
    setInt("NoLines", r.NoLines);
    setFloat("BandWidth", r.BandWidth);
    setFloat("ValuePeakMaxV", r.ValuePeakMaxV);
    setFloat("FreqPeakMaxV", r.FreqPeakMaxV);
    setFloat("totalrmsd", r.TotalRMSD);
    setFloat("totalrmsv", r.TotalRMSV);
    setFloat("totalrmsa", r.TotalRMSA);
    setFloat("totalpeakd", r.TotalPeakD);
    setFloat("TotalPeakV", r.TotalPeakV);
    setFloat("TotalPeakA", r.TotalPeakA);
    // Text members are taken as stored, with no conversion check.
    if (const QVariant note = at("Destination"); note.isValid() && !note.isNull())
        r.Note = note.toString();
    setFloat("Sensitivity", r.Sensitivity);
    if (const QVariant unit = at("Unit"); unit.isValid() && !unit.isNull())
        r.Unit = unit.toString();
}

// The first row of that number and kind, in the table's order, as the only row of `rows`;
// nullopt for none. `rows` is nullopt when the file could not be read. The search stops at the
// row, so that a file whose records are filed in their order is not read whole for each.
std::optional<int> rowOfRecord(Connection &file, const modDatabaseDAO::TransferTable &table,
                               modDatabaseDAO::RecordRef ref, std::optional<ResultSet> &rows)
{
    // Each query returns at most one row: the first whose cast number and flag match, after
    // `after`. Because CAST turns 42.7 or '42abc' into 42, the row's own values are checked again.
    // A row that fails is passed over by searching again after its rowid. Example: rowid 3 holds
    // "42.5" and rowid 8 holds 42; the first pass finds 3 and rejects it, the second finds 8.
    PreparedStatement &candidate = file.prepared(table.findText);
    // The lowest qint64 makes the first pass cover every rowid.
    qint64 after = std::numeric_limits<qint64>::min();
    for (;;) {
        rows = candidate.query({ref.recordId, TransferFile::FlagOf(ref.kind), after});
        // A failed query leaves `rows` empty, which callers take as an error. A successful but
        // empty result means the record is not there.
        if (!rows || rows->isEmpty())
            return std::nullopt;
        if (int32Of(rows->value(0, QStringLiteral("RecordID"))) == ref.recordId
            && TransferFile::KindOfFlag(rows->value(0, QStringLiteral("FlagByte"))) == ref.kind)
            return 0;
        // Column 0 is the rowid, so the next pass starts just past the rejected row.
        after = rows->value(0, 0).toLongLong();
    }
}

bool deleteRow(Connection &file, const modDatabaseDAO::TransferTable &table, qint64 place)
{
    // Deletes by rowid within the schema the table was made for, so the same code serves the main
    // file and an attached one.
    return file.prepared(table.deleteText).exec({place});
}

QString removalFailure(Connection &file)
{
    return QStringLiteral("The record cannot be removed from the transfer file: %1").arg(file.lastError());
}

} // namespace

namespace modDatabaseDAO {

// Lists every row, taking its kind, number, date and destination. Rows whose FlagByte is not 0 to
// 3 are skipped without a word. A row of a known kind without a usable number or date fails the
// whole listing, and the items gathered so far are dropped.
TransferListing ReadTransferFileRecords(const QString &path)
{
    TransferListing listing;
    const auto file = openTransferFile(path, &listing.error);
    if (!file)
        return listing;
    const auto rows = file->query(QStringLiteral("SELECT * FROM Data"));
    if (!rows) {
        listing.error = QStringLiteral("The transfer file \"%1\" cannot be read: %2")
                            .arg(QFileInfo(path).fileName(), file->lastError());
        return listing;
    }
    // A missing FlagByte column is an error only when there are rows, so an empty table without it
    // still opens.
    if (rows->columnIndex(QStringLiteral("FlagByte")) < 0 && !rows->isEmpty()) {
        listing.error = QStringLiteral("\"%1\" is not a transfer file: its records have no kind.")
                            .arg(QFileInfo(path).fileName());
        return listing;
    }
    // Counts skipped rows too, so a file can have rows yet list no items.
    listing.hasRows = !rows->isEmpty();
    for (int r = 0; r < rows->size(); ++r) {
        const auto kind = TransferFile::KindOfFlag(rows->value(r, QStringLiteral("FlagByte")));
        if (!kind)
            continue;
        const auto id = int32Of(rows->value(r, QStringLiteral("RecordID")));
        const auto date = TransferFile::DayNumberOf(rows->value(r, QStringLiteral("measDate")));
        if (!id || !date) {
            // The number in the message is the row's 1-based position in the SELECT result.
            listing.error = QStringLiteral("The transfer file \"%1\" is damaged: record %2 has no "
                                           "valid number or date.")
                                .arg(QFileInfo(path).fileName())
                                .arg(r + 1);
            listing.items.clear();
            return listing;
        }
        TransferListItem item;
        item.kind = *kind;
        item.recordId = *id;
        item.key = TransferFile::ListKey(*kind, *id);
        item.measDate = *date;
        const QVariant destination = rows->value(r, QStringLiteral("Destination"));
        // A missing destination is listed as a single space.
        item.destination = destination.isNull() || !destination.isValid()
                               ? QStringLiteral(" ")
                               : destination.toString();
        item.icon = TransferFile::Icon(*kind);
        listing.items << item;
    }
    // Set only after every row was read, so any early return leaves the listing marked as not
    // opened.
    listing.opened = true;
    return listing;
}

std::optional<TransferTable> TableOf(Connection &file, const QString &schema)
{
    const auto described = file.query(QStringLiteral("PRAGMA %1.table_info(Data)").arg(schema));
    if (!described)
        return std::nullopt;
    QStringList present;
    for (int r = 0; r < described->size(); ++r)
        present << described->value(r, QStringLiteral("name")).toString().toLower();
    // The program's own spelling of each column the table has: no name from the file enters a
    // statement.
    QStringList columns;
    for (const char *name : TransferColumns)
        if (present.contains(QString::fromLatin1(name).toLower()))
            columns << QString::fromLatin1(name);
    return TransferTable::make(schema, columns);
}

// The first row after `after` (in the table's order, with its place first) that may be the
// record: other programs may keep the number and the kind as texts or real numbers, which the
// listing takes as the integer they hold; the row's own values then decide.
TransferTable TransferTable::make(const QString &schema, const QStringList &columns)
{
    // The select list holds only spellings from TransferColumns, with the rowid first, which sets
    // the +1 offset in readMembers. The schema is substituted into the text, so one table object
    // serves one schema.
    TransferTable table{schema, columns, {}, {}};
    table.findText = QStringLiteral("SELECT rowid, %1 FROM %2.Data WHERE CAST(RecordID AS INTEGER) = ? "
                                    "AND CAST(FlagByte AS INTEGER) = ? AND rowid > ? ORDER BY rowid "
                                    "LIMIT 1")
                         .arg(columns.join(QStringLiteral(", ")), schema);
    table.deleteText = QStringLiteral("DELETE FROM %1.Data WHERE rowid = ?").arg(schema);
    return table;
}

bool ReadTransferFileRecord(RecordRef ref, const QString &path, MeasurementRecord &record,
                            QString *error)
{
    // Cleared first, so a false result with an empty message means the record is not in the file,
    // while a message means the read failed.
    if (error)
        error->clear();
    const auto file = openTransferFile(path, error);
    if (!file)
        return false;
    const auto table = TableOf(*file);
    if (!table) {
        if (error)
            *error = file->lastError();
        return false;
    }
    return ReadTransferFileRecord(*file, *table, ref, record, error);
}

bool ReadTransferFileRecord(Connection &file, const TransferTable &table, RecordRef ref,
                            MeasurementRecord &record, QString *error, qint64 *place)
{
    // Set by rowOfRecord to the one-row result that `row` indexes.
    std::optional<ResultSet> rows;
    const auto row = rowOfRecord(file, table, ref, rows);
    if (!rows) {
        if (error)
            *error = file.lastError();
        return false;
    }
    if (!row)
        return false;
    readMembers(*rows, *row, table.columns, record);
    // The rowid found lets a caller later remove exactly this row with DeleteTransferFileRow.
    if (place)
        *place = rows->value(*row, 0).toLongLong();
    return true;
}

// Three outcomes: nullopt when the file could not be opened or changed, false when no such record
// exists, and true when it was deleted.
std::optional<bool> DeleteTransferFileRecord(RecordRef ref, const QString &path, QString *error)
{
    const auto file = openTransferFile(path, error);
    if (!file)
        return std::nullopt;
    const auto table = TableOf(*file);
    if (!table) {
        if (error)
            *error = removalFailure(*file);
        return std::nullopt;
    }
    return DeleteTransferFileRecord(*file, *table, ref, error);
}

std::optional<bool> DeleteTransferFileRecord(Connection &file, const TransferTable &table,
                                             RecordRef ref, QString *error)
{
    bool found = false;
    // The search and the delete run in one transaction, so the row deleted is the one just found.
    // Not finding the record still returns true, so that case ends as a completed transaction with
    // `found` false.
    const bool done = inTransaction(file, [&] {
        std::optional<ResultSet> rows;
        const auto row = rowOfRecord(file, table, ref, rows);
        if (!rows)
            return false;
        found = row.has_value();
        return !found || deleteRow(file, table, rows->value(*row, 0).toLongLong());
    });
    if (!done) {
        if (error)
            *error = removalFailure(file);
        return std::nullopt;
    }
    return found;
}

bool DeleteTransferFileRow(Connection &file, const TransferTable &table, qint64 place,
                           QString *error)
{
    // Takes the rowid as given, as from the `place` of ReadTransferFileRecord, without checking
    // what the row holds.
    if (deleteRow(file, table, place))
        return true;
    if (error)
        *error = removalFailure(file);
    return false;
}

std::unique_ptr<OpenedTransferFile> OpenedTransferFile::open(const QString &path, QString *error)
{
    auto file = openTransferFile(path, error);
    // The journal switch comes right after opening, while the connection has the file to itself,
    // as useRollbackJournal needs.
    if (!file || !useRollbackJournal(*file, error))
        return nullptr;
    auto table = TableOf(*file);
    if (!table) {
        if (error)
            *error = QStringLiteral("The transfer file \"%1\" cannot be read: %2")
                         .arg(QFileInfo(path).fileName(), file->lastError());
        return nullptr;
    }
    return std::unique_ptr<OpenedTransferFile>(
        new OpenedTransferFile(path, std::move(file), std::move(*table)));
}

OpenedTransferFile::OpenedTransferFile(const QString &path, std::unique_ptr<Connection> connection,
                                       TransferTable table)
    : m_path(path), m_connection(std::move(connection)), m_table(std::move(table)),
      m_identity(Platform::FileIdentityOf(path))
{
    // The counter is shared by every instance in the process, so each gets its own attach name:
    // the prefix followed by 1, 2 and so on.
    static std::atomic<quint64> opened{0};
    m_attachName = AttachedTransferFilePrefix + QString::number(++opened);
    // Has the same columns as the main table, with statements aimed at the attach name.
    m_attachedTable = TransferTable::make(m_attachName, m_table.columns);
}

OpenedTransferFile::~OpenedTransferFile() = default;

bool OpenedTransferFile::stillAtPath() const
{
    // False when no identity was taken at opening, and when the path now leads to another file or
    // to none.
    return m_identity && Platform::FileIdentityOf(m_path) == m_identity;
}

} // namespace modDatabaseDAO

namespace TransferFile {

std::optional<TransferKind> KindOfFlag(const QVariant &flagByte)
{
    // Goes through int32Of, so 1, "1" and 1.0 are all read as Run. Null or anything outside 0 to 3
    // becomes -1, which yields no kind.
    switch (int32Of(flagByte).value_or(-1)) {
    case 0: return TransferKind::Measurement;
    case 1: return TransferKind::Run;
    case 2: return TransferKind::Note;
    case 3: return TransferKind::Remark;
    default: return std::nullopt;
    }
}

int FlagOf(TransferKind kind)
{
    switch (kind) {
    case TransferKind::Measurement: return 0;
    case TransferKind::Run: return 1;
    case TransferKind::Note: return 2;
    case TransferKind::Remark: return 3;
    }
    // Reached only by a value outside the enum's four kinds, which falls back to the Measurement
    // flag.
    return 0;
}

// These letters start the list keys, and ParseKey matches them back to kinds.
QChar KeyLetter(TransferKind kind)
{
    switch (kind) {
    case TransferKind::Measurement: return QLatin1Char('K');
    case TransferKind::Run: return QLatin1Char('R');
    case TransferKind::Note: return QLatin1Char('B');
    case TransferKind::Remark: return QLatin1Char('A');
    }
    return QLatin1Char('K');
}

int Icon(TransferKind kind)
{
    switch (kind) {
    case TransferKind::Measurement: return 20;
    case TransferKind::Run: return 14;
    case TransferKind::Note: return 24;
    case TransferKind::Remark: return 32;
    }
    // A value outside the enum gets the Measurement icon.
    return 20;
}

bool CommitsWithOthers(const QString &journalMode)
{
    // Compared without regard to case. "wal", "memory", "off" and any unknown mode give false.
    const QString mode = journalMode.toLower();
    return mode == QLatin1String("delete") || mode == QLatin1String("truncate")
        || mode == QLatin1String("persist");
}

bool IsNote(TransferKind kind) { return kind == TransferKind::Note || kind == TransferKind::Remark; }

QString ListKey(TransferKind kind, qint32 recordId)
{
    // Example: Run 42 gives "R42" and Measurement -5 gives "K-5".
    return KeyLetter(kind) + QString::number(recordId);
}

std::optional<modDatabaseDAO::RecordRef> ParseKey(const QString &key)
{
    // This guard ensures `digits` below is not empty before its first character is read.
    if (key.size() < 2)
        return std::nullopt;
    std::optional<TransferKind> kind;
    for (TransferKind k : {TransferKind::Measurement, TransferKind::Run, TransferKind::Note,
                           TransferKind::Remark})
        if (KeyLetter(k) == key.at(0))
            kind = k;
    const QString digits = key.mid(1);
    // The first character is checked by itself because it may be a minus sign, which the loop
    // below does not allow. "R-" fails, and so do "R+4" and "K 42".
    const bool signOk = digits.at(0).isDigit() || (digits.at(0) == QLatin1Char('-') && digits.size() > 1);
    for (qsizetype i = 1; i < digits.size(); ++i)
        if (!digits.at(i).isDigit())
            return std::nullopt;
    bool ok = false;
    const qlonglong id = digits.toLongLong(&ok);
    // An unknown letter, a bad sign or a number beyond 32 bits (say "K9999999999") gives nothing.
    // "R42" gives Run 42.
    if (!kind || !signOk || !ok || id < std::numeric_limits<qint32>::min()
        || id > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return modDatabaseDAO::RecordRef{*kind, qint32(id)};
}

std::optional<double> DayNumberOf(const QVariant &value)
{
    // The result counts days from 1899-12-30, with the time as the fraction of a day.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const int type = value.typeId();
    // Numbers are taken as day numbers directly, within the range checked below. Bool and other
    // types fall through to the text path.
    if (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int
        || type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong) {
        const double d = value.toDouble();
        // The runtime's dates run from the year 100 to 9999.
        if (!std::isfinite(d) || d < -657434.0 || d > 2958466.0)
            return std::nullopt;
        return d;
    }
    const QString text = value.toString().trimmed();
    bool numeric = false;
    const double d = text.toDouble(&numeric);
    // Numeric text is converted and then range-checked through the numeric path.
    if (numeric)
        return DayNumberOf(QVariant(d));
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    // A bare ISO date is taken as midnight of that day.
    if (!at.isValid())
        at = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    if (!at.isValid())
        return std::nullopt;
    // Day 0 is 1899-12-30; before it the fraction still counts forward from midnight.
    const qint64 days = QDate(1899, 12, 30).daysTo(at.date());
    const double fraction = at.time().msecsSinceStartOfDay() / 86400000.0;
    // Example: 1900-01-01T12:00 gives 2 + 0.5 = 2.5, and 1899-12-29T06:00 gives -1 - 0.25 = -1.25.
    return days < 0 ? double(days) - fraction : double(days) + fraction;
}

// Each pair of bytes, low byte first, forms one UTF-16 unit; an odd last byte is dropped. Example:
// 41 00 42 00 gives "AB". NoteBytes does the reverse.
QString NoteTextOf(const QByteArray &specData)
{
    QString text;
    text.reserve(specData.size() / 2);
    for (qsizetype i = 0; i + 1 < specData.size(); i += 2)
        text.append(QChar(char16_t(quint8(specData[i]) | (quint8(specData[i + 1]) << 8))));
    return text;
}

QByteArray NoteBytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Refuses a path that already exists, so no file is ever overwritten. The table and every row are
// written in one transaction, and the first failed statement stops it and reports the connection's
// last error.
bool Write(const QString &path, const QList<Row> &rows, QString *error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("The file \"%1\" exists already.").arg(path);
        return false;
    }
    auto file = SqlConnection::openSqlite(path, error, true);
    if (!file)
        return false;
    QStringList names, marks;
    for (const char *name : TransferColumns) {
        names << QString::fromLatin1(name);
        marks << QStringLiteral("?");
    }
    const bool written = inTransaction(*file, [&] {
        if (!file->exec(QStringLiteral(
                "CREATE TABLE Data (RecordID INTEGER, FlagByte INTEGER, measDate REAL, TransDate REAL, "
                "UnitCode INTEGER, AverageCode INTEGER, MeasSpeed REAL, BC REAL, NoLines INTEGER, "
                "BandWidth REAL, ValuePeakMaxV REAL, FreqPeakMaxV REAL, totalrmsd REAL, totalrmsv "
                "REAL, totalrmsa REAL, totalpeakd REAL, TotalPeakV REAL, TotalPeakA REAL, specDATA "
                "BLOB, Destination TEXT, Sensitivity REAL, Unit TEXT)")))
            return false;
        // Columns are named in TransferColumns order, so the value list below must keep that same
        // order.
        PreparedStatement &insert = file->prepared(QStringLiteral("INSERT INTO Data (%1) VALUES (%2)")
                                                       .arg(names.join(QStringLiteral(", ")),
                                                            marks.join(QStringLiteral(", "))));
        for (const Row &row : rows) {
            const MeasurementRecord &r = row.record;
            // The record number and flag come from the Row, not from the record.
            if (!insert.exec({row.recordId, row.flagByte, r.MeasDate, r.TransDate, r.UnitCode,
                              int(r.AverageCode), r.MeasSpeed, r.BC, r.NoLines, r.BandWidth,
                              r.ValuePeakMaxV, r.FreqPeakMaxV, r.TotalRMSD, r.TotalRMSV,
                              r.TotalRMSA, r.TotalPeakD, r.TotalPeakV, r.TotalPeakA, r.SpecData,
                              row.destination, r.Sensitivity, r.Unit}))
                return false;
        }
        return true;
    });
    if (!written && error)
        *error = file->lastError();
    return written;
}

} // namespace TransferFile
