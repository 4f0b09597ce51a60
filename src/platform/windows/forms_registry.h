// The program's collection of loaded windows, in load order, each under its window name.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

// Windows add themselves when they load and leave when they unload or are destroyed. Core code
// walks the collection through QObject, so it needs no widget types.
namespace Forms {

// Adds a window under its name ("frmTrend"); a window already loaded keeps its place.
void add(QObject *window, const QString &name);
// Takes a window out (unload without destruction); destruction does this by itself.
void remove(QObject *window);

// Every loaded window, in load order.
QList<QObject *> all();
// The loaded windows of a name, matched without regard to case, in load order.
QList<QObject *> byName(const QString &name);
// The first loaded window of a name that is a Window; null when there is none.
template <class Window>
Window *firstLoaded(const QString &name)
{
    for (QObject *loaded : byName(name))
        if (auto *window = qobject_cast<Window *>(loaded))
            return window;
    return nullptr;
}
// The name a window was loaded under, empty when it is not loaded.
QString nameOf(const QObject *window);
// Whether a window is loaded: false for a null one, one gone or one unloaded.
bool isLoaded(const QObject *window);
int count();

// Unloads a window: asks it to close, which its close handler may refuse, and takes it out of
// the collection when it closed. True when it is unloaded. Goes through the window's "close"
// slot, so core code needs no widget types; an object without one is not unloaded.
bool unload(QObject *window);

} // namespace Forms
