/*
 * Keeps the loaded windows in one static vector, in the order they were added, each with its name
 * and its connection to the window's destroyed signal. add() connects that signal to remove(), so
 * a destroyed window leaves by itself. remove() disconnects the signal again. Lookups scan the
 * vector by pointer, or by name without regard to case, and unload() closes a window through the
 * meta-object system.
 */
#include "platform/windows/forms_registry.h"

#include <QPointer>
#include <algorithm>
#include <vector>

namespace Forms {

namespace {

struct Entry {
    QObject *window;
    QString name;
    QMetaObject::Connection whenDestroyed;
};

std::vector<Entry> &entries()
{
    // A function-local static, built on the first call.
    static std::vector<Entry> loaded;
    return loaded;
}

std::vector<Entry>::iterator find(const QObject *window)
{
    return std::find_if(entries().begin(), entries().end(),
                        [window](const Entry &entry) { return entry.window == window; });
}

} // namespace

void add(QObject *window, const QString &name)
{
    // Null windows are ignored, and so are windows already in the list; a window added twice keeps
    // its first name and place.
    if (!window || find(window) != entries().end())
        return;
    // The destroyed signal comes from ~QObject, when only the pointer's value is still usable.
    const auto connection = QObject::connect(window, &QObject::destroyed,
                                             [window] { remove(window); });
    entries().push_back(Entry{window, name, connection});
}

void remove(QObject *window)
{
    const auto it = find(window);
    if (it == entries().end())
        return;
    // Once a window has been taken out while still alive, its later destruction does not call
    // remove again.
    QObject::disconnect(it->whenDestroyed);
    entries().erase(it);
}

QList<QObject *> all()
{
    QList<QObject *> windows;
    for (const Entry &entry : entries())
        windows.append(entry.window);
    return windows;
}

QList<QObject *> byName(const QString &name)
{
    QList<QObject *> windows;
    for (const Entry &entry : entries()) {
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            windows.append(entry.window);
    }
    return windows;
}

QString nameOf(const QObject *window)
{
    const auto it = find(window);
    return it == entries().end() ? QString() : it->name;
}

bool isLoaded(const QObject *window)
{
    return window && find(window) != entries().end();
}

int count()
{
    return int(entries().size());
}

bool unload(QObject *window)
{
    if (!window)
        return false;
    // Closing may destroy the window (delete on close), so it is watched.
    const QPointer<QObject> guard(window);
    bool closed = false;
    // invokeMethod returns false when the object has no invokable close returning bool; then
    // nothing is removed and false is returned.
    if (!QMetaObject::invokeMethod(window, "close", Qt::DirectConnection, Q_RETURN_ARG(bool, closed)))
        return false;
    // If the window was destroyed during close, its destroyed handler has already taken it out;
    // the guard is then null and remove is skipped.
    if (closed && guard)
        remove(window);
    return closed;
}

} // namespace Forms
