#include "reports/forms/report_output.h"

#include "platform/print/report_document.h"
#include "reports/forms/frmPrintPreview.h"
#include "reports/word_export.h"
#include "platform/windows/prompter.h"

#include <exception>
#include <tuple>

namespace Reports {

namespace {

// Runs the build; false, once the user was told why, when its data could not be read.
bool made(const ReportBuilder &build, ReportDocument &report)
{
    try {
        build(report);
    } catch (const std::exception &error) {
        SayNotMade(QString::fromStdString(error.what()));
        return false;
    }
    return true;
}

} // namespace

void SayNotMade(const QString &why, const QString &title)
{
    prompter().message(QStringLiteral("The report could not be made:\n%1").arg(why),
                       MsgButtons::OK, MsgIcon::Exclamation, 1, title);
}

void ShowInPreview(QWidget *owner, const ReportBuilder &build)
{
    frmPrintPreview preview(owner);
    if (made(build, preview.VSPrinter1()))
        preview.showModal();
}

void SendToWord(QWidget *front, const ReportBuilder &build)
{
    if (front)
        front->raise();
    ReportDocument report;
    report.setPage(frmPrintPreview::printerPage());
    if (!made(build, report))
        return;
    // The hand-over tells the user itself what could not be written or opened.
    std::ignore = modPrint::SendReportToWord(report);
}

} // namespace Reports
