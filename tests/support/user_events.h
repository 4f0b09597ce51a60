// Key and mouse events sent to widgets as a user's typing and clicking deliver them, and a
// turn of the event loop for what the windows leave to it.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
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

} // namespace UserEvents
