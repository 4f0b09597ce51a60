/*
 * Covers a setting panel's value controls with a note while its item cannot be read, and disables
 * those controls and the listed buttons. It arms a NextActionWatch that calls readAgain on the
 * user's next action. show records each button's enabled state only on its first call after a
 * read, so later calls do not record the states it disabled itself; clear restores those states
 * and enables the value controls again. Controls are held as QPointer, so widgets deleted
 * meanwhile are skipped.
 */
#include "hierarchy/forms/unread_panel.h"

#include "platform/sql/connection.h"

#include <QLabel>
#include <QRect>
#include <QWidget>

UnreadPanel::UnreadPanel(QWidget &panel, std::function<void()> readAgain)
    : QObject(&panel), note(new QLabel(&panel)), watch(panel, std::move(readAgain))
{
    note->setObjectName(QStringLiteral("lblUnread"));
    note->setTextFormat(Qt::PlainText);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setFrameShape(QFrame::StyledPanel);
    // The values it covers are not seen through it.
    note->setAutoFillBackground(true);
    note->hide();
}

UnreadPanel::~UnreadPanel() = default;

QString UnreadPanel::Reason(const Connection *connection)
{
    if (!connection)
        return QStringLiteral("The database is not open.");
    const QString said = connection->lastError();
    // An engine error with no text still gives the user a sentence to read.
    return said.isEmpty() ? QStringLiteral("The database reported an unknown failure.") : said;
}

void UnreadPanel::setValueControls(const QList<QWidget *> &controls)
{
    values.clear();
    for (QWidget *control : controls)
        values.append(control);
}

void UnreadPanel::setButtons(const QList<QWidget *> &controls)
{
    buttons.clear();
    for (QWidget *control : controls)
        buttons.append(control);
}

void UnreadPanel::show(const QString &reason, const QString &path)
{
    // While the item is already unread, the buttons are already disabled, so recording their
    // states again would only save false.
    if (!isUnread) {
        buttonsEnabled.clear();
        for (const QPointer<QWidget> &button : buttons)
            buttonsEnabled.append(button && button->isEnabled());
    }
    isUnread = true;
    note->setText(path.isEmpty() ? reason : reason + QStringLiteral("\n\n") + path);
    QRect area;
    // The note spans the union of the visible value controls' geometries; a null QRect united with
    // a rectangle gives that rectangle. With no visible control, the note gets an empty rectangle.
    for (const QPointer<QWidget> &control : values)
        if (control && !control->isHidden())
            area = area.united(control->geometry());
    note->setGeometry(area);
    // Raising the note keeps it above the controls it covers, whatever their stacking order.
    note->raise();
    note->show();
    for (const QPointer<QWidget> &control : values)
        if (control)
            control->setEnabled(false);
    for (const QPointer<QWidget> &button : buttons)
        if (button)
            button->setEnabled(false);
    watch.setArmed(true);
}

void UnreadPanel::clear()
{
    if (!isUnread)
        return;
    isUnread = false;
    watch.setArmed(false);
    note->hide();
    note->clear();
    for (const QPointer<QWidget> &control : values)
        if (control)
            control->setEnabled(true);
    // Both sizes bound the loop, because setButtons after show can change the number of buttons
    // without changing the saved states.
    for (qsizetype i = 0; i < buttons.size() && i < buttonsEnabled.size(); ++i)
        if (buttons[i])
            buttons[i]->setEnabled(buttonsEnabled[i]);
}

QString UnreadPanel::text() const
{
    return isUnread ? note->text() : QString();
}
