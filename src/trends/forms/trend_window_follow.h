// How an open trend window follows changes of what it shows.
#pragma once

#include <QObject>
#include <functional>

namespace TrendFollow {

// Runs a refresh once on the next turn of the event loop, however many requests came before
// it: an unload that stores many records of a direction redraws its window once. While a long
// operation holds the main connection the refresh waits for it to end.
class RefreshSoon : public QObject {
    Q_OBJECT
public:
    RefreshSoon(std::function<void()> refresh, QObject *parent);
    void request();
    bool pending() const { return waiting; }

private:
    void run();

    std::function<void()> refresh;
    bool waiting = false;
};

// What a window shows: a direction (vibration records) or a point (manual-entry values).
enum class Shown { Direction, Point };

// Refreshes `window` soon after the values or limits of what it shows change: `shown` gives the
// id of its direction or point (0 for none), `refresh` reads and draws it again.
void FollowChanges(QObject *window, Shown kind, std::function<qint32()> shown,
                   std::function<void()> refresh);

} // namespace TrendFollow
