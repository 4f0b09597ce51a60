#include "reports/forms/report_output.h"

#include "platform/print/report_document.h"
#include "reports/forms/frmPrintPreview.h"
#include "reports/word_export.h"

namespace Reports {

void ShowInPreview(QWidget *owner, const ReportBuilder &build)
{
    frmPrintPreview preview(owner);
    build(preview.VSPrinter1());
    preview.showModal();
}

void SendToWord(QWidget *front, const ReportBuilder &build)
{
    if (front)
        front->raise();
    ReportDocument report;
    report.setPage(frmPrintPreview::printerPage());
    build(report);
    modPrint::SendReportToWord(report);
}

} // namespace Reports
