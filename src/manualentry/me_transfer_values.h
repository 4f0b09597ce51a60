// The transfer report's reading of temperature and speed points: the point's path and its values
// of one transfer with their alarm codes.
#pragma once

#include "reports/transfer_report.h"

namespace modManualEntry {

class TransferValuesReader : public modPrint::PointTransferReader {
protected:
    std::optional<modPrint::PointTransferValues> readImpl(Connection &connection, qint32 pointId,
                                                          double transDate) override;
};

} // namespace modManualEntry
