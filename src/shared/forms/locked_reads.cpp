#include "shared/forms/locked_reads.h"

#include "platform/sql/connection.h"
#include "platform/sql/lock_wait.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>

namespace {

const QString NoteName = QStringLiteral("lockedNote");
constexpr int NoteMargin = 4;

bool isModifierKey(int key)
{
    return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt
           || key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

} // namespace

LockedReads::LockedReads(QWidget &window) : QObject(&window), window(window) {}

LockedReads::~LockedReads()
{
    if (watching && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

QString LockedReads::Refusal(const Connection *connection, bool read)
{
    return !read && connection && connection->lastErrorIsLocked() ? connection->lastError()
                                                                   : QString();
}

void LockedReads::run(const QString &name, const Read &read, QAbstractItemView *view)
{
    // A read that went through finds the lock gone: what it kept back is read too.
    if (runOne(name, read, view) && pending())
        readAgain();
    watchActions();
}

bool LockedReads::runOne(const QString &name, const Read &read, QAbstractItemView *view)
{
    const QString refusal = read();
    forget(name);
    if (refusal.isEmpty())
        return true;
    refused.append({name, read, view});
    if (view) {
        noteLabel(*view)->setText(refusal);
        placeNote(*view);
    }
    return false;
}

void LockedReads::forget(const QString &name)
{
    for (qsizetype i = refused.size() - 1; i >= 0; --i) {
        if (refused[i].name != name)
            continue;
        hideNote(refused[i].view);
        refused.removeAt(i);
    }
}

bool LockedReads::readAgain()
{
    if (reading)
        return !pending();
    const QScopedValueRollback guard(reading, true);
    // Each read runs once, in the order they were first refused; a read that meets the lock
    // again spares the others the wait, as every statement after it in this turn gives up at once.
    const QList<Refused> again = refused;
    for (const Refused &read : again)
        runOne(read.name, read.read, read.view);
    watchActions();
    return !pending();
}

QString LockedReads::NoteOver(const QAbstractItemView &view)
{
    const auto *note = view.viewport()->findChild<QLabel *>(NoteName, Qt::FindDirectChildrenOnly);
    return note && !note->isHidden() ? note->text() : QString();
}

void LockedReads::passOver(QWidget *control)
{
    passedOver.append(control);
}

QLabel *LockedReads::noteLabel(QAbstractItemView &view)
{
    QWidget *viewport = view.viewport();
    auto *note = viewport->findChild<QLabel *>(NoteName, Qt::FindDirectChildrenOnly);
    if (!note) {
        note = new QLabel(viewport);
        note->setObjectName(NoteName);
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        note->setMargin(NoteMargin);
        // A click on the note is a click on the view.
        note->setAttribute(Qt::WA_TransparentForMouseEvents);
        viewport->installEventFilter(this);
    }
    return note;
}

void LockedReads::placeNote(QAbstractItemView &view)
{
    QWidget *viewport = view.viewport();
    auto *note = viewport->findChild<QLabel *>(NoteName, Qt::FindDirectChildrenOnly);
    if (!note)
        return;
    // Under the rows the view still shows (the rows that need no database), or at its top.
    int top = 0;
    if (const QAbstractItemModel *model = view.model(); model && model->rowCount() > 0)
        top = std::max(0, view.visualRect(model->index(model->rowCount() - 1, 0)).bottom() + 1);
    note->setGeometry(0, top, viewport->width(), std::max(0, viewport->height() - top));
    note->show();
}

void LockedReads::hideNote(QAbstractItemView *view)
{
    if (!view)
        return;
    if (auto *note = view->viewport()->findChild<QLabel *>(NoteName, Qt::FindDirectChildrenOnly))
        note->hide();
}

void LockedReads::watchActions()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || watching == pending())
        return;
    watching = pending();
    if (watching)
        application->installEventFilter(this);
    else
        application->removeEventFilter(this);
}

bool LockedReads::isUserAction(QObject *watched, QEvent *event) const
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        // Escape leaves the window or stops its work; a modifier alone does nothing yet.
        if (key->isAutoRepeat() || key->key() == Qt::Key_Escape || isModifierKey(key->key()))
            return false;
    } else if (event->type() != QEvent::MouseButtonPress) {
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    // In this window, not in a dialog it owns.
    if (!widget || widget->window() != window.window()
        || (widget != &window && !window.isAncestorOf(widget)))
        return false;
    for (const QPointer<QWidget> &control : passedOver)
        if (control && (control == widget || control->isAncestorOf(widget)))
            return false;
    return true;
}

bool LockedReads::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        for (const Refused &read : std::as_const(refused))
            if (read.view && read.view->viewport() == watched)
                placeNote(*read.view);
        return false;
    }
    // The same press reaches each parent in turn; once a read met the lock in this turn of the
    // event loop, reading again would only fail again.
    if (!reading && pending() && isUserAction(watched, event) && LockWait::WaitAllowed()
        && (!allowed || allowed()))
        readAgain();
    return false;
}
