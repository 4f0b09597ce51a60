// The report of one transfer: every measured vibration direction and temperature or speed point
// of the transfer, in the order of the database tree, with its values and alarm states, under
// the transfer report design (or a title) and the transfer's date.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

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

// Told after each row how far the report is (0 to 1).
using TransferProgress = std::function<void(float fraction)>;

// Builds the report of the transfer into `report` (started afresh and ended). False, with the
// document left as it was, when the transfer has no measurement. AbortFlag is cleared first; once
// set (the user pressed Escape or closed the window) the report ends after the row being made.
// Throws std::runtime_error when the transfer cannot be read.
bool BuildTransferReport(ReportDocument &report, Connection &connection, int filter,
                         double transDate, const TransferProgress &progress = {});

} // namespace modPrint
