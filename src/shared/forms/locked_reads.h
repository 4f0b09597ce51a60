// The reads of a window that another program's lock refused: each is told in the window, over
// the view its rows would fill, and is read again at the user's next action in the window.
#pragma once

#include "shared/forms/next_action_watch.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class Connection;
class QAbstractItemView;
class QLabel;
class QWidget;

class LockedReads : public QObject {
    Q_OBJECT
public:
    // Fills what it reads into, and answers the sentence of the lock that refused it; empty
    // once read, or when it failed otherwise (the view then shows that as it always did).
    using Read = std::function<QString()>;

    explicit LockedReads(QWidget &window);
    ~LockedReads() override;

    // The lock's sentence when `connection` refused a read (`read` false) because another
    // program holds the database locked; empty otherwise.
    static QString Refusal(const Connection *connection, bool read);

    // Runs `read` now, in place of an earlier read of the same name. When a lock refused it, the
    // view (when given) shows the sentence over the rows it holds, and the read runs again at the
    // user's next click or key in the window, until it reads. When it reads, the reads refused
    // before run again at once.
    void run(const QString &name, const Read &read, QAbstractItemView *view = nullptr);
    // Runs the refused reads again, now; pending() tells whether one is still refused.
    void readAgain();
    bool pending() const { return !refused.isEmpty(); }
    // A refused read is running again, before the user's action that brought it goes on.
    bool readingAgain() const { return reading; }
    // The sentence a view shows over its rows; empty while it shows none.
    static QString NoteOver(const QAbstractItemView &view);

    // A control whose use reads nothing (leaving the window, stopping a transfer): its click
    // does not read again, so it costs no wait.
    void passOver(QWidget *control) { nextAction.passOver(control); }
    // Whether the reads may run again now; a window that is in the middle of other work (a
    // transfer that lets events through) says no, and the next action after it reads.
    void setAllowed(std::function<bool()> allowed) { nextAction.setAllowed(std::move(allowed)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Refused {
        QString name;
        Read read;
        QPointer<QAbstractItemView> view;
    };

    // Runs one read, and notes or forgets its refusal and its note; false when a lock refused it.
    [[nodiscard]] bool runOne(const QString &name, const Read &read, QAbstractItemView *view);
    void forget(const QString &name);
    QLabel *noteLabel(QAbstractItemView &view);
    void placeNote(QAbstractItemView &view);
    void hideNote(QAbstractItemView *view);
    // The user's next action in the window is watched only while a read is refused.
    void watchActions() { nextAction.setArmed(pending()); }

    QList<Refused> refused;
    NextActionWatch nextAction;
    bool reading = false;
};
