// How the report windows are sized: their trees and lists at a usable size, every caption and
// button whole, the window's title readable, and the spare room given to the trees.
#pragma once

#include <QSize>
#include <initializer_list>

class QDialog;
class QWidget;

namespace Reports {

// Gives each of `views` (trees, lists) its size hint as its minimum, makes `window` no smaller
// than what its layout then needs and wide enough to show its caption in the title bar, and
// gives it `designed` (pixels) or that minimum, whichever is larger. The layout must be in place.
void FitReportWindow(QDialog &window, std::initializer_list<QWidget *> views, QSize designed);

} // namespace Reports
