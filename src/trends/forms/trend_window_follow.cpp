#include "trends/forms/trend_window_follow.h"

#include "shared/globals.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

namespace TrendFollow {

namespace {

// How long a refresh waits between looks at a busy main connection, in milliseconds.
constexpr int BusyRetryMs = 100;

} // namespace

RefreshSoon::RefreshSoon(std::function<void()> refreshWindow, QObject *parent)
    : QObject(parent), refresh(std::move(refreshWindow))
{
}

void RefreshSoon::request()
{
    if (waiting)
        return;
    waiting = true;
    QTimer::singleShot(0, this, &RefreshSoon::run);
}

void RefreshSoon::run()
{
    if (globals().MainConnectionBusy) {
        QTimer::singleShot(BusyRetryMs, this, &RefreshSoon::run);
        return;
    }
    waiting = false;
    refresh();
}

void BringForward(QWidget *window)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    if (!sub) {
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    if (sub->isMinimized())
        sub->showNormal();
    sub->show();
    window->show();
    if (QMdiArea *area = sub->mdiArea())
        area->setActiveSubWindow(sub);
    sub->raise();
}

} // namespace TrendFollow
