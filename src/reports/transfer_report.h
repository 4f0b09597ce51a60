// The report of one transfer: every measured vibration direction and temperature or speed point
// of the transfer, in the order of the database tree, with its values and alarm states, under
// the transfer report design (or a title) and the transfer's date.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>

class Connection;
class ReportDocument;

namespace modPrint {

// Which rows the report lists.
enum TransferFilter : int { AllMeasurements = 0, AboveWarning = 1, AboveDanger = 2 };

// One row: the texts of the eight columns and the alarm colours of the overall (or manual),
// bearing-condition and envelope values (the marker colours of the trend records).
struct TransferReportRow {
    QStringList fields;
    std::array<qint32, 3> colours{};
};

// Whether a row with these colours is listed under the filter; another filter lists nothing.
bool PassesAlarmFilter(int filter, const std::array<qint32, 3> &colours);

// The statement that selects the transfer's overall measurements and manual-entry values in
// tree order.
QString TransferSelection(double transDate);

// The values of a temperature or speed point in one transfer, as the subsystem that keeps those
// points reads them.
// The alarm level of one such value.
enum PointAlarmLevel : quint8 { NoAlarmLevel = 0, LevelOk = 1, LevelWarning = 2, LevelDanger = 3 };

struct PointTransferValues {
    struct Value {
        double measDate = 0;
        float value = 0;
        quint8 alarmLevel = NoAlarmLevel;   // a PointAlarmLevel
    };
    QString path;            // plant\machine\point
    QString unit;            // the unit of the values
    float range = 0;         // the span of the point's range, which sets the decimals shown
    QVector<Value> values;   // newest first
};

// Reads a temperature or speed point for the report.
class PointTransferReader {
public:
    virtual ~PointTransferReader() = default;
    // The point's values of the transfer (all of them when transDate is 0); none when the point
    // is not there. nullopt when the point or its values could not be read (the connection's
    // lastError() says why). (Not virtual, so that every compiler tells a caller that drops the
    // result; a reader implements readImpl.)
    [[nodiscard]] std::optional<PointTransferValues> read(Connection &connection, qint32 pointId,
                                                          double transDate)
    {
        return readImpl(connection, pointId, transDate);
    }

protected:
    virtual std::optional<PointTransferValues> readImpl(Connection &connection, qint32 pointId,
                                                        double transDate) = 0;
};

// Told after each row how far the report is (0 to 1).
using TransferProgress = std::function<void(float fraction)>;

// Builds the report of the transfer into `report` (started afresh and ended), the rows of
// temperature and speed points through `points`. False, with the document left as it was, when
// the transfer has no measurement. AbortFlag is cleared first; once
// set (the user pressed Escape or closed the window) the report ends after the row being made.
// Throws std::runtime_error with the reason when the transfer or any of its rows cannot be read
// (another program's lock taken while the rows are read, a table that cannot be read), so that no
// report is shown without a row of the transfer. A direction or point that is no longer there, or
// whose measurement the trend read does not show, is left out.
[[nodiscard]] bool BuildTransferReport(ReportDocument &report, Connection &connection, int filter,
                         double transDate, PointTransferReader &points,
                         const TransferProgress &progress = {});

} // namespace modPrint
