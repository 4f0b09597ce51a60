/*
 * Lists the machines that have no measurement after a chosen day, and prints them as a report.
 * SearchUnmeasured runs the machine list from UnmeasuredMachineList and one grouped read of each
 * machine's newest Data date. It joins the two through a hash keyed by machine id and keeps each
 * machine whose newest date is not later than the day, or which has none. UnmeasuredGridRows turns
 * the kept machines into numbered text rows. BuildUnmeasuredReport takes those rows, not the
 * machines, and lays them into a table of a freshly started report.
 */
#include "reports/unmeasured_machines.h"

#include "database/queries/sql_dialect.h"
#include "platform/sql/connection.h"
#include "platform/print/report_document.h"
#include "platform/vb/vbformat.h"
#include "reports/report_header.h"
#include "shared/translation.h"

#include <QHash>
#include <tuple>

namespace Reports {

using ModShare::TranslateMessage;

// With a filter id, the machines come through the RPlant and RMachine tables, only those of that
// filter, in the filter's own index order. The id is a number, so appending its text completes the
// statement. With id 0, every machine of every plant comes, in tree order, with the ids breaking
// ties.
QString UnmeasuredMachineList(qint32 filterId)
{
    if (filterId != 0)
        return QStringLiteral(
                   "SELECT Plant.PlantID, Machine.MachineID, Machine.Name AS MName, Plant.Name AS "
                   "PName  FROM ((Plant INNER JOIN Machine ON Plant.PlantID = Machine.PlantID) "
                   "INNER JOIN RPlant ON Plant.PlantID = RPlant.PlantID) INNER JOIN RMachine ON "
                   "(RPlant.RFID = RMachine.RFID) AND (Machine.MachineID = RMachine.MachineID)  "
                   "Where RPlant.RRID = ")
               + QString::number(filterId)
               + QStringLiteral(" ORDER BY RPlant.RFIndex, RPlant.RFID, RMachine.RMIndex, RMachine.RMID");
    return QStringLiteral(
        " SELECT Plant.PlantID, Machine.MachineID, Machine.Name AS MName , Plant.Name AS PName  "
        "FROM Plant INNER JOIN Machine ON Plant.PlantID = Machine.PlantID  WHERE 1=1 ORDER BY "
        "Plant.TreeOrder, Plant.PlantID, Machine.TreeOrder, Machine.MachineID");
}

std::optional<QList<UnmeasuredMachine>> SearchUnmeasured(Connection &connection, double date,
                                                         qint32 filterId)
{
    const auto machines =
        connection.query(modDatabase::AdaptSqlToDialect(UnmeasuredMachineList(filterId), connection));
    // If either read fails, the result is nullopt rather than a partial list.
    if (!machines)
        return std::nullopt;
    // The newest measurement of every machine in one read rather than one per machine.
    const auto newest = connection.query(modDatabase::AdaptSqlToDialect(
        QStringLiteral("SELECT Point.MachineID, Max(Data.MeasDate) AS Expr1  FROM Point INNER JOIN "
                       "(Direction INNER JOIN Data ON Direction.DirectionID = Data.DirectionID) ON "
                       "Point.PointID = Direction.PointID  WHERE 1=1  GROUP BY Point.MachineID"),
        connection));
    if (!newest)
        return std::nullopt;
    // A group whose maximum is null stays out of the hash. Such a machine then counts as never
    // measured, like a machine with no Data rows at all.
    QHash<qint32, double> latest;
    for (int r = 0; r < newest->size(); ++r)
        if (!newest->value(r, 1).isNull())
            latest.insert(newest->value(r, 0).toInt(), newest->value(r, 1).toDouble());

    QList<UnmeasuredMachine> found;
    for (int r = 0; r < machines->size(); ++r) {
        UnmeasuredMachine machine;
        machine.plantId = machines->value(r, 0).toInt();
        machine.machineId = machines->value(r, 1).toInt();
        machine.machineName = machines->value(r, 2).toString();
        machine.plantName = machines->value(r, 3).toString();
        if (latest.contains(machine.machineId))
            machine.latest = latest.value(machine.machineId);
        // Only a newest date strictly later than `date` drops a machine. For example, with date
        // 45000, a newest 45000 is kept and a newest 45000.5 is skipped, so a machine measured on
        // the day itself still appears.
        if (machine.latest && *machine.latest > date)
            continue;
        found.append(machine);
    }
    return found;
}

QList<QStringList> UnmeasuredGridRows(const QList<UnmeasuredMachine> &machines)
{
    QList<QStringList> rows;
    // The running number is the row count before the append plus one, so the rows are numbered 1,
    // 2, 3 in the order of the machines.
    for (const UnmeasuredMachine &machine : machines)
        rows.append({QString::number(rows.size() + 1), machine.plantName, machine.machineName,
                     machine.latest ? VB::formatDate(*machine.latest, QStringLiteral("Medium Date"))
                                    : TranslateMessage(QStringLiteral("(None)"), 168)});
    return rows;
}

void BuildUnmeasuredReport(ReportDocument &report, const QString &designRtf, double chosenDate,
                           const QList<QStringList> &gridRows)
{
    // Starting the document discards anything an earlier build left in `report`.
    report.StartDoc();
    const double w = report.printableWidth();
    report.setTextAlign(2);
    report.addParagraph(TranslateMessage(QStringLiteral("Date"), 197) + QStringLiteral(": ")
                        + VB::formatDate(VB::today(), QStringLiteral("Long Date")));
    report.addParagraph(QString());
    AddHeader(report, designRtf,
              TranslateMessage(QStringLiteral("Report of unmeasured machines"), 307));
    // Resetting the font keeps whatever the header set from carrying over to the rest of the
    // report.
    report.font() = ReportFont{};
    report.setTextAlign(6);
    report.addParagraph(QString());
    report.addParagraph(TranslateMessage(QStringLiteral("From date"), 312) + QStringLiteral(": ")
                        + VB::formatDate(chosenDate, QStringLiteral("Long Date")));
    report.addParagraph(QString());
    // The four widths are fractions of the printable width that add up to 0.9 of it.
    ReportTable &table = report.addTable(
        {0.1 * w, 0.3 * w, 0.3 * w, 0.2 * w},
        {TranslateMessage(QStringLiteral("Nos"), 164), TranslateMessage(QStringLiteral("Departments"), 309),
         TranslateMessage(QStringLiteral("Machines"), 310),
         TranslateMessage(QStringLiteral("Latest measurement"), 311)},
        QColor(200, 200, 250));
    // For a row with fewer than four cells, value() gives empty text, so short rows print blank
    // cells.
    for (const QStringList &grid : gridRows)
        table.rows.append({ReportCell{grid.value(0), ReportAlign::Right, {}},
                           ReportCell{grid.value(1), ReportAlign::Left, {}},
                           ReportCell{grid.value(2), ReportAlign::Left, {}},
                           ReportCell{grid.value(3), ReportAlign::Left, {}}});
    // No export file is set on a report built here, so ending it writes nothing that could fail.
    std::ignore = report.EndDoc();
}

} // namespace Reports
