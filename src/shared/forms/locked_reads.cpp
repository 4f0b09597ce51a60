#include "shared/forms/locked_reads.h"

#include "platform/sql/connection.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <tuple>

namespace {

const QString NoteName = QStringLiteral("lockedNote");
constexpr int NoteMargin = 4;

} // namespace

LockedReads::LockedReads(QWidget &window)
    : QObject(&window), nextAction(window, [this] { readAgain(); })
{
}

LockedReads::~LockedReads() = default;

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

void LockedReads::readAgain()
{
    if (reading)
        return;
    const QScopedValueRollback guard(reading, true);
    // Each read runs once, in the order they were first refused; a read that meets the lock
    // again spares the others the wait, as every statement after it in this turn gives up at once;
    // it stays noted over its view, to run at the next action.
    const QList<Refused> again = refused;
    for (const Refused &read : again)
        std::ignore = runOne(read.name, read.read, read.view);
    watchActions();
}

QString LockedReads::NoteOver(const QAbstractItemView &view)
{
    const auto *note = view.viewport()->findChild<QLabel *>(NoteName, Qt::FindDirectChildrenOnly);
    return note && !note->isHidden() ? note->text() : QString();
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

bool LockedReads::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        for (const Refused &read : std::as_const(refused))
            if (read.view && read.view->viewport() == watched)
                placeNote(*read.view);
    }
    return false;
}
