// The two ways a window's report leaves it: shown in the print preview, or sent to the word
// processor.
#pragma once

#include <functional>

class QWidget;
class ReportDocument;

namespace Reports {

using ReportBuilder = std::function<void(ReportDocument &report)>;

// Builds the report in a print preview owned by `owner` and shows it modally.
void ShowInPreview(QWidget *owner, const ReportBuilder &build);

// Brings `front` (when given) to the front, builds the report on the printer's page and opens
// it in the word processor.
void SendToWord(QWidget *front, const ReportBuilder &build);

} // namespace Reports
