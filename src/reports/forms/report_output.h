// The two ways a window's report leaves it: shown in the print preview, or sent to the word
// processor.
#pragma once

#include <QString>

#include <functional>

class QWidget;
class ReportDocument;

namespace Reports {

// Builds a report; throws std::exception, whose what() is the reason, when the data the report
// needs could not be read, so that no part of it is shown as the whole.
using ReportBuilder = std::function<void(ReportDocument &report)>;

// Tells the user that a report was not made: "The report could not be made:" and why, under
// `title` when given (a report that may come up where no window of its own says which it is).
void SayNotMade(const QString &why, const QString &title = {});

// Builds the report in a print preview owned by `owner` and shows it modally. A build that could
// not read its data shows nothing and says "The report could not be made:" and why.
void ShowInPreview(QWidget *owner, const ReportBuilder &build);

// Brings `front` (when given) to the front, builds the report on the printer's page and opens
// it in the word processor; a build that could not read its data opens nothing and says why.
void SendToWord(QWidget *front, const ReportBuilder &build);

} // namespace Reports
