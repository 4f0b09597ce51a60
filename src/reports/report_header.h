// The header of a printed report: the user's report design filled with a machine's data, or the
// report's built-in title when the design holds no text.
#pragma once

#include <QString>
#include <QtGlobal>

class ReportDocument;

namespace Reports {

// The report designs of the reports built here.
enum Design : int { TransferDesign = 6, TrendDesign = 8, UnmeasuredDesign = 10 };

// Design `number` read from the connection registry (the empty text for a design left empty, or
// while no registry is open). Throws std::runtime_error with the reason when the registry could
// not give it, so that no report is made under an empty header in place of the user's design.
QString ReadDesign(int number);

// The header of a report on the machine (0: a report on no machine): design `number` filled with
// the machine's data, or the blank design (the report's title then stands instead, and nothing
// of the machine is read). Throws std::runtime_error with the reason when the design or the
// machine's data could not be read, so that the report is not made without them.
QString MachineHeader(int number, qint32 machineId);

// Whether an RTF (or plain) text shows nothing but blanks.
bool IsBlank(const QString &rtf);

// Adds the design, or, when it is blank, the title: centred, blue "Arial Narrow" (or the font
// given) at 20 points.
void AddHeader(ReportDocument &report, const QString &designRtf, const QString &title,
               const QString &titleFont = QStringLiteral("Arial Narrow"));

} // namespace Reports
