// The route file (.DRR): a measured route kept as the instrument returned it, one row of table
// Data per measured record (the record reply and, for vibration records, the spectrum reply,
// each with its head and whole data area) and one row of table InfoDB on the route and the
// instrument. The file is an SQLite database made by CreateRouteFile.
#pragma once

#include "instrument/route_file_draft.h"
#include "platform/sql/connection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>

namespace modTransferFile {

// Begins a route file for `path`: an empty one with its tables Data and InfoDB, built beside
// the path under a name of its own. The unload fills it and puts it in place only when it is
// complete (RouteFile::Draft), so that whatever stands at the path stays as it was until then.
// Null (and `error` says why) when the folder cannot be written, the path is a folder or a
// read-only file, or holds an MS Access route file of an earlier version, which is never
// replaced.
[[nodiscard]] std::unique_ptr<RouteFile::Draft> CreateRouteFile(const QString &path, QString *error = nullptr);

} // namespace modTransferFile

namespace RouteFile {

// The record kinds stored in MeasType.
enum Kind : int { NoKind = 0, Vibration = 1, Temperature = 2, Speed = 3 };

// The kind of a record by its kind byte: bits 0 to 2 vibration, else bit 3 temperature, else
// bit 4 speed, else none.
Kind KindOf(std::uint8_t kindFlags);

// The head of a reply as a row keeps it.
struct ReplyHead {
    int flag = 0;
    int command = 0;
    int status = 0;
    int length = 0;
    std::int32_t address = 0;
};

// One row of Data. `specData` is empty (Null in the file) for a row without a spectrum.
struct DataRow {
    qint64 dataId = 0;   // given by the file when the row is stored
    int measType = 0;
    ReplyHead record;
    ReplyHead spectrum;
    QByteArray recContents;
    QByteArray specData;
    bool hasSpectrum = false;
};

// The one row of InfoDB.
struct InfoRow {
    double timeStamp = 0;   // day number, local time
    int fileType = 1;
    int version = 1;
    std::int32_t databaseId = 0;
    QString routeName;
    int totalMeas = 0;
    int measured = 0;
    int vibration = 0;
    int temperature = 0;
    int speed = 0;
    QString serialNumber;
    QString firmware;
};

// Opens an existing route file by its name for storing rows. A missing file, one that is not
// SQLite (an MS Access file among them) or one without the two tables is refused: null, and
// `error` says why.
[[nodiscard]] std::unique_ptr<Connection> Open(const QString &path, QString *error);

// Stores a row, or the InfoDB row; false when the file refused it (the connection's lastError
// says why). Each is committed when it returns.
[[nodiscard]] bool StoreRow(Connection &file, const DataRow &row);
[[nodiscard]] bool StoreInfo(Connection &file, const InfoRow &info);

// What a route file holds, read back in the order the rows were stored.
struct [[nodiscard]] Contents {
    bool opened = false;
    QString error;
    QList<DataRow> rows;
    std::optional<InfoRow> info;
};
[[nodiscard]] Contents Read(const QString &path);

} // namespace RouteFile
