#include "instrument/route_file.h"

#include "platform/sql/database_file.h"
#include "platform/sql/sql_connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>

namespace RouteFile {
namespace {

// A column of a route-file table: its name, its SQLite type and its default (none when null).
struct RouteFileColumn {
    const char *name;
    const char *type;
    const char *defaultValue;
};

// Table Data, in column order. DataID numbers the rows in the order they are stored.
const RouteFileColumn DataColumns[] = {
    {"DataID", "INTEGER PRIMARY KEY AUTOINCREMENT", nullptr},
    {"MeasType", "INTEGER", "0"},
    {"Flag_M", "INTEGER", "0"},
    {"Cmd_M", "INTEGER", "0"},
    {"Status_M", "INTEGER", "0"},
    {"Lenght_M", "INTEGER", "0"},
    {"Addres_M", "INTEGER", "0"},
    {"Flag_S", "INTEGER", "0"},
    {"Cmd_S", "INTEGER", "0"},
    {"Status_S", "INTEGER", "0"},
    {"Lenght_S", "INTEGER", "0"},
    {"Addres_S", "INTEGER", "0"},
    {"RecContents", "BLOB", nullptr},
    {"Specdata", "BLOB", nullptr},
};

// Table InfoDB, in column order; TimeStamp is a day number.
const RouteFileColumn InfoColumns[] = {
    {"TimeStamp", "REAL", "0"},
    {"FileType", "INTEGER", "0"},
    {"Version", "INTEGER", "0"},
    {"DatabaseID", "INTEGER", "0"},
    {"RouteName", "TEXT", "'0'"},
    {"TotalMeas", "INTEGER", "0"},
    {"Measured", "INTEGER", "0"},
    {"VibrationM", "INTEGER", "0"},
    {"TemperatureM", "INTEGER", "0"},
    {"SpeedM", "INTEGER", "0"},
    {"DRAVON_SN", "TEXT", "'0'"},
    {"DRAVON_Firmware", "TEXT", "'0'"},
};

// The text columns hold at most this many characters.
constexpr int TextSize = 255;

template <std::size_t N>
QString createTable(const char *table, const RouteFileColumn (&columns)[N])
{
    QStringList parts;
    for (const RouteFileColumn &c : columns) {
        QString part = QStringLiteral("%1 %2").arg(QLatin1String(c.name), QLatin1String(c.type));
        if (c.defaultValue)
            part += QStringLiteral(" DEFAULT ") + QLatin1String(c.defaultValue);
        parts << part;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(table), parts.join(QStringLiteral(", ")));
}

template <std::size_t N>
QString insertInto(const char *table, const RouteFileColumn (&columns)[N], int skip)
{
    QStringList names, marks;
    for (std::size_t i = std::size_t(skip); i < N; ++i) {
        names << QLatin1String(columns[i].name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QLatin1String(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

const QString InsertRow = insertInto("Data", DataColumns, 1);
const QString InsertInfo = insertInto("InfoDB", InfoColumns, 0);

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
    return qint64(std::clamp(std::trunc(d), double(low), double(high)));
}

QByteArray bytesOf(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? value.toByteArray() : QByteArray();
}

// Whether a route file may take the place of what is at the path: nothing, or a file that is
// neither read-only nor an MS Access route file.
bool pathReplaceable(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir())
        return failWith(error, QStringLiteral("\"%1\" is a folder.").arg(shown(path)));
    // Read-only by its permissions, whoever runs the program.
    if (!(info.permissions() & QFile::WriteOwner))
        return failWith(error, QStringLiteral("\"%1\" is read-only.").arg(shown(path)));
    if (isJetFile(path))
        return failWith(error, QStringLiteral("\"%1\" is an MS Access route file, which this version "
                                              "cannot replace.")
                                   .arg(shown(path)));
    return true;
}

bool buildTables(Connection &file, QString *error)
{
    const bool built = inTransaction(file, [&] {
        return file.exec(createTable("Data", DataColumns))
            && file.exec(QStringLiteral("CREATE UNIQUE INDEX DataIDIndex ON Data (DataID)"))
            && file.exec(createTable("InfoDB", InfoColumns));
    });
    return built || failWith(error, file.lastError());
}

std::unique_ptr<Draft> create(const QString &path, QString *error)
{
    if (path.trimmed().isEmpty()) {
        failWith(error, QStringLiteral("No route file was named."));
        return nullptr;
    }
    if (!pathReplaceable(path, error))
        return nullptr;
    std::unique_ptr<Draft> draft = Draft::Begin(path, error);
    if (!draft)
        return nullptr;
    QString why;
    const std::unique_ptr<Connection> file = draft->open(&why);
    if (!file || !buildTables(*file, &why)) {
        failWith(error, QStringLiteral("The route file \"%1\" cannot be made: %2").arg(shown(path), why));
        return nullptr;
    }
    return draft;
}

} // namespace

Kind KindOf(std::uint8_t kindFlags)
{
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
    const auto rows = file->query(QStringLiteral("SELECT * FROM Data ORDER BY DataID"));
    const auto infos = rows ? file->query(QStringLiteral("SELECT * FROM InfoDB")) : std::nullopt;
    if (!rows || !infos) {
        contents.error = QStringLiteral("The route file \"%1\" cannot be read: %2")
                             .arg(shown(path), file->lastError());
        return contents;
    }
    constexpr qint64 IntMin = std::numeric_limits<std::int32_t>::min();
    constexpr qint64 IntMax = std::numeric_limits<std::int32_t>::max();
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
        row.hasSpectrum = spectrum.isValid() && !spectrum.isNull();
        row.specData = bytesOf(spectrum);
        contents.rows << row;
    }
    if (!infos->isEmpty()) {
        const auto at = [&](const char *name) { return infos->value(0, QLatin1String(name)); };
        InfoRow info;
        bool ok = false;
        info.timeStamp = at("TimeStamp").toDouble(&ok);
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
    contents.opened = true;
    return contents;
}

} // namespace RouteFile

namespace modTransferFile {

std::unique_ptr<RouteFile::Draft> CreateRouteFile(const QString &path, QString *error)
{
    return RouteFile::create(path, error);
}

} // namespace modTransferFile
