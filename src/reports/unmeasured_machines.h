// The machines not measured since a day: of the whole database or of the active route filter,
// those whose latest vibration measurement is not later than the day or which have none.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Connection;
class ReportDocument;

namespace Reports {

struct UnmeasuredMachine {
    qint32 plantId = 0;
    qint32 machineId = 0;
    QString plantName;
    QString machineName;
    std::optional<double> latest;   // none: never measured
};

// The statement that lists the machines in tree order, or in the filter's order for a route
// filter (`filterId` not 0).
QString UnmeasuredMachineList(qint32 filterId);

// The machines whose newest Data row is not later than `date`, in the list's order. Only Data
// rows count: envelope, time-signal and manual-entry values do not. nullopt when the database
// cannot be read.
[[nodiscard]] std::optional<QList<UnmeasuredMachine>> SearchUnmeasured(Connection &connection, double date,
                                                         qint32 filterId);

// The grid rows of the machines: running number, plant, machine, latest date ("Medium Date")
// or "(None)".
QList<QStringList> UnmeasuredGridRows(const QList<UnmeasuredMachine> &machines);

// The printed report: today's date, the design (or the title when it is blank), the chosen
// date and the table of the grid rows. Started afresh and ended.
void BuildUnmeasuredReport(ReportDocument &report, const QString &designRtf, double chosenDate,
                           const QList<QStringList> &gridRows);

} // namespace Reports
