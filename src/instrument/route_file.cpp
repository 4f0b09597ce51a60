/*
 * Reads and writes route files through a Connection. Open accepts an SQLite file only when it
 * holds both tables. StoreRow and StoreInfo each insert one row through a prepared statement built
 * from the column tables. Read goes through Open, then turns every Data row and the first InfoDB
 * row back into DataRow and InfoRow. Each cell read back is cut to the range of its field, so a
 * Null or non-numeric cell reads as 0 instead of failing the read.
 */
#include "instrument/route_file.h"

#include "instrument/route_file_tables.h"
#include "platform/sql/sql_connection.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <limits>

namespace RouteFile {
namespace {

// Skipping the first column, DataID, lets the file number each row itself; the InfoDB insert names
// all twelve columns.
const QString InsertRow = InsertInto("Data", DataColumns, 1);
const QString InsertInfo = InsertInto("InfoDB", InfoColumns, 0);

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool failWith(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// A whole number of a column, as far as it fits; 0 for Null and for what is no number.
qint64 wholeOf(const QVariant &value, qint64 low, qint64 high)
{
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    // The value is truncated, then clamped: with 0..255, 300.7 becomes 255 and -3.9 becomes -3,
    // then 0.
    return qint64(std::clamp(std::trunc(d), double(low), double(high)));
}

QByteArray bytesOf(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? value.toByteArray() : QByteArray();
}

} // namespace

Kind KindOf(std::uint8_t kindFlags)
{
    // The bits are tested in order, so a byte of 0x09 (bits 0 and 3) counts as Vibration.
    if (kindFlags & 0x07)
        return Vibration;
    if (kindFlags & 0x08)
        return Temperature;
    if (kindFlags & 0x10)
        return Speed;
    return NoKind;
}

std::unique_ptr<Connection> Open(const QString &path, QString *error)
{
    QString why;
    auto file = SqlConnection::openSqlite(path, &why, false);
    if (!file) {
        failWith(error, why);
        return nullptr;
    }
    const auto tables = file->query(QStringLiteral(
        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN ('Data', 'InfoDB')"));
    // Exactly 2 is needed: a file with only Data counts 1 and is refused as no route file, while a
    // failed query reports the connection's error instead.
    if (!tables || tables->value(0, 0).toInt() != 2) {
        failWith(error, tables ? QStringLiteral("\"%1\" is not a route file: it lacks the tables Data "
                                                "and InfoDB.")
                                     .arg(shown(path))
                               : QStringLiteral("The route file \"%1\" cannot be read: %2")
                                     .arg(shown(path), file->lastError()));
        return nullptr;
    }
    return file;
}

bool StoreRow(Connection &file, const DataRow &row)
{
    // A Null of type QByteArray is bound when there is no spectrum, so Read sees Null and leaves
    // hasSpectrum false. The 13 values follow the insert's column order after DataID.
    const QVariant noSpectrum(QMetaType::fromType<QByteArray>());
    return file.prepared(InsertRow).exec(
        {row.measType, row.record.flag, row.record.command, row.record.status, row.record.length,
         row.record.address, row.spectrum.flag, row.spectrum.command, row.spectrum.status,
         row.spectrum.length, row.spectrum.address, row.recContents,
         row.hasSpectrum ? QVariant(row.specData) : noSpectrum});
}

bool StoreInfo(Connection &file, const InfoRow &info)
{
    return file.prepared(InsertInfo).exec(
        {info.timeStamp, info.fileType, info.version, info.databaseId, info.routeName.left(TextSize),
         info.totalMeas, info.measured, info.vibration, info.temperature, info.speed,
         info.serialNumber.left(TextSize), info.firmware.left(TextSize)});
}

Contents Read(const QString &path)
{
    Contents contents;
    const auto file = Open(path, &contents.error);
    if (!file)
        return contents;
    // DataID grows with each stored row, so this order is the storing order.
    const auto rows = file->query(QStringLiteral("SELECT * FROM Data ORDER BY DataID"));
    // InfoDB is asked only when Data could be read, so one message covers both failures.
    const auto infos = rows ? file->query(QStringLiteral("SELECT * FROM InfoDB")) : std::nullopt;
    if (!rows || !infos) {
        contents.error = QStringLiteral("The route file \"%1\" cannot be read: %2")
                             .arg(shown(path), file->lastError());
        return contents;
    }
    constexpr qint64 IntMin = std::numeric_limits<std::int32_t>::min();
    constexpr qint64 IntMax = std::numeric_limits<std::int32_t>::max();
    // Reads the five head columns sharing a suffix, "M" for the record reply and "S" for the
    // spectrum reply, under the table's own spellings Lenght_ and Addres_.
    const auto head = [&](int r, const char *suffix) {
        const auto at = [&](const char *name) {
            return rows->value(r, QLatin1String(name) + QLatin1String(suffix));
        };
        ReplyHead h;
        h.flag = int(wholeOf(at("Flag_"), 0, 255));
        h.command = int(wholeOf(at("Cmd_"), 0, 255));
        h.status = int(wholeOf(at("Status_"), 0, 255));
        h.length = int(wholeOf(at("Lenght_"), -32768, 32767));
        h.address = std::int32_t(wholeOf(at("Addres_"), IntMin, IntMax));
        return h;
    };
    for (int r = 0; r < rows->size(); ++r) {
        DataRow row;
        row.dataId = wholeOf(rows->value(r, QStringLiteral("DataID")), std::numeric_limits<qint64>::min(),
                             std::numeric_limits<qint64>::max());
        row.measType = int(wholeOf(rows->value(r, QStringLiteral("MeasType")), 0, 255));
        row.record = head(r, "M");
        row.spectrum = head(r, "S");
        row.recContents = bytesOf(rows->value(r, QStringLiteral("RecContents")));
        const QVariant spectrum = rows->value(r, QStringLiteral("Specdata"));
        // A spectrum is present when the cell is not Null, so an empty blob still counts as one.
        row.hasSpectrum = spectrum.isValid() && !spectrum.isNull();
        row.specData = bytesOf(spectrum);
        contents.rows << row;
    }
    // Only the first InfoDB row is taken; an empty table leaves info unset.
    if (!infos->isEmpty()) {
        const auto at = [&](const char *name) { return infos->value(0, QLatin1String(name)); };
        InfoRow info;
        bool ok = false;
        info.timeStamp = at("TimeStamp").toDouble(&ok);
        // The day number is not clamped; only a non-number or an infinity becomes 0.
        if (!ok || !std::isfinite(info.timeStamp))
            info.timeStamp = 0;
        info.fileType = int(wholeOf(at("FileType"), 0, 255));
        info.version = int(wholeOf(at("Version"), 0, 255));
        info.databaseId = std::int32_t(wholeOf(at("DatabaseID"), IntMin, IntMax));
        info.routeName = at("RouteName").toString();
        info.totalMeas = int(wholeOf(at("TotalMeas"), -32768, 32767));
        info.measured = int(wholeOf(at("Measured"), -32768, 32767));
        info.vibration = int(wholeOf(at("VibrationM"), -32768, 32767));
        info.temperature = int(wholeOf(at("TemperatureM"), -32768, 32767));
        info.speed = int(wholeOf(at("SpeedM"), -32768, 32767));
        info.serialNumber = at("DRAVON_SN").toString();
        info.firmware = at("DRAVON_Firmware").toString();
        contents.info = info;
    }
    // A file with no Data rows still counts as opened.
    contents.opened = true;
    return contents;
}

} // namespace RouteFile
