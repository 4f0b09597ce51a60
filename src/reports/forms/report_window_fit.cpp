#include "reports/forms/report_window_fit.h"

#include "shared/forms/name_box.h"

#include <QDialog>
#include <QLayout>
#include <algorithm>

namespace Reports {

void FitReportWindow(QDialog &window, std::initializer_list<QWidget *> views, QSize designed)
{
    // A view's own minimum is a few pixels; at that width a tree shows nothing of its names.
    for (QWidget *view : views)
        view->setMinimumSize(view->sizeHint());
    QLayout *layout = window.layout();
    layout->activate();
    const QSize contents = layout->totalMinimumSize();
    window.setMinimumWidth(
        std::max(contents.width(), NameEntry::captionFitWidth(window, contents.width())));
    window.resize(designed.expandedTo(QSize(window.minimumWidth(), contents.height())));
}

} // namespace Reports
