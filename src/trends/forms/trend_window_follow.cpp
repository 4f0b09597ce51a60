/*
 * Folds bursts of change signals into one deferred refresh of a trend window. FollowChanges wraps
 * the window's refresh in a RefreshSoon that the window owns, and connects the direction or point
 * change signals to a filter that requests a refresh only when the changed id is the one shown.
 * The refresh itself waits while the main connection is busy and runs only while an id is shown.
 */
#include "trends/forms/trend_window_follow.h"

#include "shared/globals.h"

#include <QTimer>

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
    // Later requests fold into the pending run, because `waiting` clears only when the refresh
    // actually starts.
    if (waiting)
        return;
    waiting = true;
    QTimer::singleShot(0, this, &RefreshSoon::run);
}

void RefreshSoon::run()
{
    if (globals().MainConnectionBusy) {
        // A busy connection re-arms the timer without clearing `waiting`, so requests made in the
        // meantime still fold into this run.
        QTimer::singleShot(BusyRetryMs, this, &RefreshSoon::run);
        return;
    }
    waiting = false;
    refresh();
}

void FollowChanges(QObject *window, Shown kind, std::function<qint32()> shown,
                   std::function<void()> refresh)
{
    auto *soon = new RefreshSoon([shown, refresh = std::move(refresh)] {
        if (shown() != 0)
            refresh();
    }, window);
    const auto follow = [shown, soon](qint32 changed) {
        if (changed != 0 && changed == shown())
            soon->request();
    };
    DataChanges &changes = dataChanges();
    if (kind == Shown::Direction) {
        QObject::connect(&changes, &DataChanges::directionDataChanged, soon, follow);
        QObject::connect(&changes, &DataChanges::directionLimitsChanged, soon, follow);
    } else {
        QObject::connect(&changes, &DataChanges::pointDataChanged, soon, follow);
        QObject::connect(&changes, &DataChanges::pointLimitsChanged, soon, follow);
    }
}

} // namespace TrendFollow
