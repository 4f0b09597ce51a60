#include "database/connection/database_format.h"

namespace ModShareConnection {

namespace {

// One query per table that every measurement database has, selecting no row.
const char *const kFormatQueries[] = {
    "SELECT PlantID FROM Plant WHERE 1=0",
    "SELECT MachineID FROM Machine WHERE 1=0",
    "SELECT PointID FROM Point WHERE 1=0",
    "SELECT DirectionID FROM Direction WHERE 1=0",
    "SELECT DataID FROM Data WHERE 1=0",
    "SELECT RRID FROM Route WHERE 1=0",
    "SELECT RFID FROM RPlant WHERE 1=0",
    "SELECT RMID FROM RMachine WHERE 1=0",
    "SELECT RPID FROM RPoint WHERE 1=0",
    "SELECT RDID FROM RDirection WHERE 1=0",
};

const QString kGraphRows = QStringLiteral("SELECT  GGID, GGSpLong FROM GraphDatabase");

// Writes the first GraphDatabase row back unchanged, adding that row when the table is empty
// (every other column has a default). The value is written back as read, Null included.
[[nodiscard]] bool writeTest(Connection &connection)
{
    auto rows = connection.query(kGraphRows);
    if (!rows)
        return false;
    if (rows->isEmpty()) {
        if (!connection.exec(QStringLiteral("INSERT INTO GraphDatabase (GGSpLong) VALUES (?)"),
                             {0}))
            return false;
        rows = connection.query(kGraphRows);
        if (!rows || rows->isEmpty())
            return false;
    }
    return connection.exec(QStringLiteral("UPDATE GraphDatabase SET GGSpLong = ? WHERE GGID = ?"),
                           {rows->value(0, QStringLiteral("GGSpLong")),
                            rows->value(0, QStringLiteral("GGID"))});
}

} // namespace

bool CheckDatabaseFormat(Connection &connection, bool &readOnly)
{
    bool measurementDatabase = true;
    for (const char *text : kFormatQueries) {
        if (!connection.query(QString::fromLatin1(text)))
            measurementDatabase = false;
    }
    readOnly = !writeTest(connection);
    return measurementDatabase;
}

} // namespace ModShareConnection
