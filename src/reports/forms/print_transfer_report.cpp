#include "reports/forms/print_transfer_report.h"

#include "reports/forms/frmPrintPreview.h"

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
    try {
        built = BuildTransferReport(preview.VSPrinter1(), connection, filter, transDate, points,
                                    progress);
    } catch (const std::exception &) {
        built = false;   // the callers go on as after a report that found nothing
    }
    QGuiApplication::restoreOverrideCursor();
    if (built)
        preview.showModal();
}

} // namespace modPrint
