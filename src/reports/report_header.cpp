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
    // The program runs only with its registry open; without one there is no design to read.
    Connection *registry = globals().SettingsDatabase.get();
    if (!registry)
        return QString();
    const std::optional<QString> design = modDatabaseDAO::ReadReportDesign(*registry, number);
    if (!design)
        throw std::runtime_error(registry->lastError().toStdString());
    return *design;
}

QString MachineHeader(int number, qint32 machineId)
{
    const QString design = ReadDesign(number);
    if (IsBlank(design))
        return design;
    // Filled into a box of its own, so that nothing another report left behind comes into the
    // header, with its paragraphs' indents taken off.
    RichTextDocument target;
    double noteDate = 0;
    Connection *connection = globals().MainConnection.get();
    if (!modDatabase::FillReportTemplate(connection, design, target, machineId, noteDate))
        throw std::runtime_error(connection->lastError().toStdString());
    target.setSelStart(0);
    target.setSelLength(target.document().characterCount());
    target.setSelIndent(0);
    target.setSelRightIndent(0);
    target.setSelStart(0);
    return target.TextRTF();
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
