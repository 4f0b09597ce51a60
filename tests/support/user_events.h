// Key and mouse events sent to widgets as a user's typing and clicking deliver them, and a
// turn of the event loop for what the windows leave to it.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace UserEvents {

inline void key(QWidget *widget, Qt::Key key, const QString &text = {},
                Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Each character as its key (printable ASCII keys have the code of their capital).
inline void type(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        key(widget, Qt::Key(c.toUpper().unicode()), QString(c));
}

// Selects the whole text of a box with Ctrl+A and types over it.
inline void retype(QLineEdit *box, const QString &text)
{
    key(box, Qt::Key_A, QString(), Qt::ControlModifier);
    if (text.isEmpty())
        key(box, Qt::Key_Backspace);
    type(box, text);
}

inline void click(QWidget *widget, QPoint at = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton)
{
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Runs what the windows left to the event loop (zero timers, deferred refreshes).
inline void settle()
{
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A double click with the left button on the item at `index` of a shown view, brought into
// sight first, in the events a mouse sends: press, release, double click, release (QTest's
// double click alone lacks the first press that selects the item). False when the item has no
// place in the view (hidden under a closed node).
inline bool doubleClick(QAbstractItemView *view, const QModelIndex &index)
{
    // The rows are laid out and the item scrolled into sight before the user points at it.
    settle();
    view->scrollTo(index);
    settle();
    const QRect place = view->visualRect(index);
    if (!index.isValid() || place.isEmpty())
        return false;
    QWidget *viewport = view->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, place.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, place.center());
    return true;
}

} // namespace UserEvents
