// How an open trend window follows changes of what it shows, and how an opener brings forward
// the window that already shows it.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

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

// Shows a child window (its MDI frame restored from a minimised state), makes it the active
// child and raises it.
void BringForward(QWidget *window);

} // namespace TrendFollow
