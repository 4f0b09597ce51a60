// What a setting panel shows while it could not read its item: the reason and the item's path in
// place of its values, its values and the buttons that take or store them disabled, and a read
// again at the user's next action in the panel.
#pragma once

#include "shared/forms/next_action_watch.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class Connection;
class QLabel;
class QWidget;

class UnreadPanel : public QObject {
public:
    // `readAgain` runs at the user's next click or key in `panel` while its item is unread.
    UnreadPanel(QWidget &panel, std::function<void()> readAgain);
    ~UnreadPanel() override;

    // Why a read on `connection` failed, as the engine said it (a lock's sentence names the
    // database); a missing connection is a database that is not open.
    static QString Reason(const Connection *connection);

    // The controls that show the item's values: the note covers them while the item is unread,
    // and they take no input meanwhile.
    void setValueControls(const QList<QWidget *> &controls);
    // The buttons that copy, paste or store the values: disabled while the item is unread, and
    // enabled again as they were once it is read (the panel then decides on Save itself).
    void setButtons(const QList<QWidget *> &buttons);
    // A control whose use reads nothing (Exit): its click does not read again.
    void passOver(QWidget *control) { watch.passOver(control); }

    // The item could not be read: `reason` and the item's `path` stand where the value controls
    // that are not hidden stand, and the user's next action in the panel reads again.
    void show(const QString &reason, const QString &path);
    // The item was read: the value controls take input again and the note goes.
    void clear();
    bool unread() const { return isUnread; }
    // What the note says; empty while the item is read.
    QString text() const;

private:
    QLabel *note;
    NextActionWatch watch;
    QList<QPointer<QWidget>> values;
    QList<QPointer<QWidget>> buttons;
    QList<bool> buttonsEnabled;   // as they were before the item went unread
    bool isUnread = false;
};
