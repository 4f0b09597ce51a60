#include "shared/forms/child_forms.h"

#include "shared/busy_pointer.h"
#include "platform/windows/forms_registry.h"
#include "shared/quick_view_flag.h"

#include <QPointer>

namespace modGeneral {

namespace {

// Windows may close others as they close (a quick view its trend windows), so every window is
// looked at through a guarded pointer and only while it is still loaded.
QList<QPointer<QObject>> guarded(const QList<QObject *> &windows)
{
    QList<QPointer<QObject>> list;
    for (QObject *window : windows)
        list.append(window);
    return list;
}

bool isLoaded(const QPointer<QObject> &window)
{
    return window && !Forms::nameOf(window).isEmpty();
}

} // namespace

bool UnloadForm(QObject *window)
{
    return Forms::unload(window);
}

void UnloadChildForms()
{
    const BusyPointer busy;

    for (const QPointer<QObject> &window : guarded(Forms::byName(QStringLiteral("frmQuickView")))) {
        if (isLoaded(window))
            UnloadForm(window);
    }
    for (const QPointer<QObject> &window : guarded(Forms::all())) {
        if (!isLoaded(window))
            continue;
        // Trend windows refuse to close while they belong to a quick view.
        if (auto *flag = dynamic_cast<QuickViewFlag *>(window.data()))
            flag->setIsQuickView(false);
        if (Forms::nameOf(window).compare(QStringLiteral("frmMain"), Qt::CaseInsensitive) != 0)
            UnloadForm(window);
    }
}

} // namespace modGeneral
