// The header of a printed report: the user's report design filled with a machine's data, or the
// report's built-in title when the design holds no text.
#pragma once

#include <QString>
#include <QtGlobal>

class ReportDocument;

namespace Reports {

// The report designs of the reports built here.
enum Design : int { TransferDesign = 6, TrendDesign = 8, UnmeasuredDesign = 10 };

// Design `number` read from the connection registry; the empty text without one.
QString ReadDesign(int number);

// The design filled for the machine (0: none) with note date 0 and its paragraphs' indents
// taken off, as RTF. It is filled into a box of its own, so that nothing another report left
// behind comes into the header. *read (when given) tells whether the machine's data could be
// read; what was not read is left out (machine 0 reads nothing).
QString FilledDesign(const QString &designRtf, qint32 machineId, bool *read = nullptr);

// The header of a report on the machine: design `number` filled with the machine's data, or the
// blank design (the report's title then stands instead, and nothing of the machine is read).
// Throws std::runtime_error with the database's reason when the machine's data could not be
// read, so that the report is not made without them.
QString MachineHeader(int number, qint32 machineId);

// Whether an RTF (or plain) text shows nothing but blanks.
bool IsBlank(const QString &rtf);

// Adds the design, or, when it is blank, the title: centred, blue "Arial Narrow" (or the font
// given) at 20 points.
void AddHeader(ReportDocument &report, const QString &designRtf, const QString &title,
               const QString &titleFont = QStringLiteral("Arial Narrow"));

} // namespace Reports
