// Shows the report of one transfer in the print preview, as the transfer report window and the
// transfer windows at their close ask for it.
#pragma once

#include "reports/transfer_report.h"

class Connection;
class QWidget;

namespace modPrint {

// Builds the report and shows it modally (owned by `owner`, none for a window of its own);
// returns once the user has closed the preview. A transfer without measurements shows nothing.
// A failure while building is told with its reason, and what was built is not shown.
void PrintTransferReport(int filter, Connection &connection, double transDate,
                         PointTransferReader &points, const TransferProgress &progress = {},
                         QWidget *owner = nullptr);

} // namespace modPrint
