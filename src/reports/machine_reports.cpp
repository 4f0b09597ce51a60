#include "reports/machine_reports.h"

#include "documents/machine_description.h"
#include "documents/report_fill.h"
#include "documents/report_notes.h"
#include "platform/print/report_document.h"
#include "platform/sql/connection.h"
#include "platform/rtf/rich_text_document.h"
#include "reports/report_header.h"

#include <QTextCursor>
#include <stdexcept>
#include <tuple>

namespace Reports {

namespace {

void caretToEnd(RichTextDocument &target)
{
    QTextCursor end(&target.document());
    end.movePosition(QTextCursor::End);
    target.setSelStart(end.position());
}

void fill(RichTextDocument &target, Connection &connection, int design, qint32 machineId)
{
    caretToEnd(target);
    double noteDate = 0;
    // A header whose machine could not be read is not shown as filled.
    if (!modDatabase::FillReportTemplate(&connection, ReadDesign(design), target, machineId,
                                         noteDate))
        throw std::runtime_error(connection.lastError().toStdString());
}

void lineBreak(RichTextDocument &target)
{
    caretToEnd(target);
    target.setSelText(QStringLiteral("\r\n"));
}

} // namespace

void BuildNotesReport(RichTextDocument &target, Connection &connection, qint32 machineId,
                      int choice, int count)
{
    target.setText(QStringLiteral(" "));
    fill(target, connection, NotesHeader, machineId);
    lineBreak(target);
    caretToEnd(target);
    // False only for a machine without a chosen note, which the report says in their place; a
    // failed read throws.
    std::ignore = modDatabase::AppendNotesToReport(connection, machineId, choice, count, true,
                                                   target, ReadDesign(NotesBody));
}

void BuildDescriptionReport(RichTextDocument &target, Connection &connection, qint32 machineId)
{
    target.setText(QStringLiteral(" "));
    fill(target, connection, DescriptionHeader, machineId);
    lineBreak(target);
    QString name;
    const auto description = modDatabase::GetMachineDescription(connection, machineId, name);
    // A description that could not be read is not shown as an empty one.
    if (!description && !connection.lastError().isEmpty())
        throw std::runtime_error(connection.lastError().toStdString());
    caretToEnd(target);
    target.setSelRTF(description.value_or(QString()));
}

void BuildJobReport(RichTextDocument &target, Connection &connection,
                    const QList<qint32> &machineIds)
{
    target.setText(QString());
    fill(target, connection, JobHeader, 0);
    lineBreak(target);
    const QString body = ReadDesign(JobBody);
    for (qint32 machineId : machineIds) {
        lineBreak(target);
        caretToEnd(target);
        // False only for a machine without a note, which the report says in its place; a
        // failed read throws.
        std::ignore = modDatabase::AppendNotesToReport(
            connection, machineId, int(modDatabase::NotesChoice::Newest), 1, true, target, body);
    }
}

void PutInDocument(ReportDocument &report, const RichTextDocument &target)
{
    report.StartDoc();
    report.addParagraph(QStringLiteral("   "));
    report.addRichText(target.TextRTF());
    // No export file is set on a report built here, so ending it writes nothing that could fail.
    std::ignore = report.EndDoc();
}

} // namespace Reports
