#include "reports/report_header.h"

#include "documents/report_designs.h"
#include "documents/report_fill.h"
#include "platform/print/report_document.h"
#include "platform/rtf/rich_text_document.h"
#include "platform/sql/connection.h"
#include "shared/globals.h"

#include <stdexcept>

namespace Reports {

QString ReadDesign(int number)
{
    Connection *registry = globals().SettingsDatabase.get();
    return registry ? modDatabaseDAO::ReadReportDesign(*registry, number) : QString();
}

QString FilledDesign(const QString &designRtf, qint32 machineId, bool *read)
{
    RichTextDocument target;
    double noteDate = 0;
    const bool filled = modDatabase::FillReportTemplate(globals().MainConnection.get(), designRtf,
                                                        target, machineId, noteDate);
    if (read)
        *read = filled;
    target.setSelStart(0);
    target.setSelLength(target.document().characterCount());
    target.setSelIndent(0);
    target.setSelRightIndent(0);
    target.setSelStart(0);
    return target.TextRTF();
}

QString MachineHeader(int number, qint32 machineId)
{
    const QString design = ReadDesign(number);
    if (IsBlank(design))
        return design;
    bool read = true;
    QString header = FilledDesign(design, machineId, &read);
    if (!read) {
        const Connection *connection = globals().MainConnection.get();
        throw std::runtime_error(
            (connection ? connection->lastError() : QString()).toStdString());
    }
    return header;
}

bool IsBlank(const QString &rtf)
{
    RichTextDocument doc;
    doc.setTextRTF(rtf);
    return doc.Text().trimmed().isEmpty();
}

void AddHeader(ReportDocument &report, const QString &designRtf, const QString &title,
               const QString &titleFont)
{
    if (!IsBlank(designRtf)) {
        report.addRichText(designRtf);
        return;
    }
    report.setTextAlign(7);
    report.font().colour = QColor(0, 0, 255);
    report.font().name = titleFont;
    report.font().size = 20;
    report.addParagraph(title);
}

} // namespace Reports
