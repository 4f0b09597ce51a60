#include "reports/forms/print_transfer_report.h"

#include "platform/windows/prompter.h"
#include "reports/forms/frmPrintPreview.h"
#include "shared/translation.h"

#include <QGuiApplication>
#include <exception>

namespace modPrint {

void PrintTransferReport(int filter, Connection &connection, double transDate,
                         PointTransferReader &points, const TransferProgress &progress,
                         QWidget *owner)
{
    frmPrintPreview preview(owner);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool built = false;
    QString failure;
    try {
        built = BuildTransferReport(preview.VSPrinter1(), connection, filter, transDate, points,
                                    progress);
    } catch (const std::exception &error) {
        built = false;   // the callers go on as after a report that found nothing
        failure = QString::fromStdString(error.what());
    }
    QGuiApplication::restoreOverrideCursor();
    if (built)
        preview.showModal();
    else if (!failure.isEmpty())
        // The user asked for the report and would otherwise see nothing happen.
        prompter().message(QStringLiteral("The transfer report could not be made:\n%1").arg(failure),
                           MsgButtons::OK, MsgIcon::Critical, 1,
                           ModShare::TranslateMessage(QStringLiteral("Transfer Report"), 61));
}

} // namespace modPrint
