#include "reports/forms/print_transfer_report.h"

#include "reports/forms/frmPrintPreview.h"
#include "reports/forms/report_output.h"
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
        // The user asked for the report (or for it at a transfer window's close) and would
        // otherwise see nothing happen.
        Reports::SayNotMade(failure,
                            ModShare::TranslateMessage(QStringLiteral("Transfer Report"), 61));
}

} // namespace modPrint
