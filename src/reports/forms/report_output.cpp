#include "reports/forms/report_output.h"

#include "platform/print/report_document.h"
#include "reports/forms/frmPrintPreview.h"
#include "reports/word_export.h"

#include <tuple>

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
    // The hand-over tells the user itself what could not be written or opened.
    std::ignore = modPrint::SendReportToWord(report);
}

} // namespace Reports
