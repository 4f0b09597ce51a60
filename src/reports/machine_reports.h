// The reports of machines put together in a rich-text box from the report designs: the notes
// report of one machine, its description report and the job report over a list of machines.
#pragma once

#include <QList>
#include <QtGlobal>

class Connection;
class ReportDocument;
class RichTextDocument;

namespace Reports {

// The designs of these reports.
enum MachineDesign : int {
    JobHeader = 1, JobBody = 2, NotesHeader = 3, NotesBody = 4, DescriptionHeader = 5
};

// The notes report: the notes header filled for the machine, a line break, and the notes body
// filled once per chosen note, newest first (modDatabase::NotesChoice and its count).
void BuildNotesReport(RichTextDocument &target, Connection &connection, qint32 machineId,
                      int choice, int count);

// The description report: the description header filled for the machine, a line break and the
// machine's description. Throws std::runtime_error when the description cannot be read.
void BuildDescriptionReport(RichTextDocument &target, Connection &connection, qint32 machineId);

// The job report: the job header filled without a machine, a line break, then for each machine
// a line break and the job body filled with the machine's newest note.
void BuildJobReport(RichTextDocument &target, Connection &connection,
                    const QList<qint32> &machineIds);

// The box as the printed document: a paragraph of three blanks, then its rich text.
void PutInDocument(ReportDocument &report, const RichTextDocument &target);

} // namespace Reports
