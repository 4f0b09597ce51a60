// Clicks and keys on a window's own controls as a person makes them: the mouse on a button, on
// a node of a keyed tree view, on rows or headers of a list, on entries of a popup or of the
// menus of a main window; the keys that choose a combo box item or select text. The window must
// be shown (a widget that is not shown has no place on the screen to click); a disabled control
// takes the click and does nothing, as on the screen.
#pragma once

#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace WindowClicks {

// Runs what the click left to the event loop (deferred refreshes, zero timers).
inline void settleClicks()
{
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Clicks the middle of a button with the left button. False (with a failure) when the button
// is not shown.
inline bool click(QAbstractButton *button)
{
    if (!button || !button->isVisible()) {
        ADD_FAILURE() << "the button " << (button ? button->objectName().toStdString() : "(none)")
                      << " is not shown";
        return false;
    }
    // A check box or option button takes clicks on its mark and caption only, which start at
    // its left edge: the user points at the mark.
    QPoint at = button->rect().center();
    if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
        at.setX(std::min(button->height() / 2, at.x()));
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// Clicks a button, its window shown first when the test has not shown it (a dialog the test
// made without running it).
inline bool press(QAbstractButton *button)
{
    // Shown without a turn of the event loop: what the test has set to run in the next turn
    // (the answer to a dialog the click opens) runs in the click.
    if (QWidget *window = button->window(); !window->isVisible())
        window->show();
    return click(button);
}

// Clicks the button named `name` (its object name) in `window`.
inline bool clickNamed(QWidget *window, const char *name)
{
    auto *button = window->findChild<QAbstractButton *>(QString::fromLatin1(name));
    if (!button) {
        ADD_FAILURE() << window->objectName().toStdString() << " has no button " << name;
        return false;
    }
    return click(button);
}

// The middle of the item's rectangle in the view's viewport, the item scrolled into sight
// first; a null point (with a failure) when it has no place in the view (no such item, or
// hidden under a closed node).
inline QPoint placeOf(QAbstractItemView *view, const QModelIndex &index, const QString &what)
{
    settleClicks();   // the rows are laid out before the user points at one
    if (!index.isValid()) {
        ADD_FAILURE() << "no item " << what.toStdString() << " in the view";
        return {};
    }
    view->scrollTo(index);
    settleClicks();
    const QRect place = view->visualRect(index);
    if (place.isEmpty() || !view->viewport()->rect().intersects(place)) {
        ADD_FAILURE() << "the item " << what.toStdString() << " is not shown in the view";
        return {};
    }
    return place.center();
}

// Clicks the node of `key` in a keyed tree view with `button`, and lets the event loop run.
inline bool clickNode(KeyedTreeView *view, const QString &key,
                      Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint at = placeOf(view, view->tree().indexOf(key), key);
    if (at.isNull())
        return false;
    QTest::mouseClick(view->viewport(), button, Qt::NoModifier, at);
    settleClicks();
    return true;
}

// Clicks the rows of these keys as the user selects them: the first alone, the others with
// Ctrl held; `button` for every click.
inline bool clickRows(ListItemsView *view, const QStringList &keys,
                      Qt::MouseButton button = Qt::LeftButton)
{
    ListItems &list = view->list();
    for (int i = 0; i < keys.size(); ++i) {
        const QPoint at =
            placeOf(view, list.model()->index(list.indexOf(keys[i]), 0), keys[i]);
        if (at.isNull())
            return false;
        QTest::mouseClick(view->viewport(), button, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          at);
    }
    settleClicks();
    return true;
}

// The popup menu a click has opened, or null (with a failure) when none opened.
inline QMenu *openedPopup()
{
    QMenu *popup = nullptr;
    const bool opened = QTest::qWaitFor([&popup] {
        popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        return popup && popup->isVisible();
    }, 2000);
    if (!opened) {
        ADD_FAILURE() << "no popup menu opened";
        return nullptr;
    }
    return popup;
}

// Closes the popup menu that is open, as Escape does.
inline void closePopup()
{
    if (QMenu *popup = openedPopup()) {
        QTest::keyClick(popup, Qt::Key_Escape);
        settleClicks();
    }
}

// Clicks the header of a shown column of a view, as the user sorts by it.
inline bool clickHeader(QTreeView *view, int column)
{
    settleClicks();
    QHeaderView *header = view->header();
    if (!header->isVisible() || header->isSectionHidden(column)) {
        ADD_FAILURE() << "the header of column " << column << " is not shown";
        return false;
    }
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    settleClicks();
    return true;
}

// Clicks the entry of `action` in a popup menu that is open; the menu is closed afterwards
// whether the entry took the click or not (a disabled entry leaves it open).
inline bool clickPopupEntry(QMenu *popup, QAction *action)
{
    if (!popup || !popup->isVisible()) {
        ADD_FAILURE() << "no popup menu is open";
        return false;
    }
    if (!action || !popup->actions().contains(action) || !action->isVisible()) {
        ADD_FAILURE() << "the entry is not shown in the popup menu";
        popup->close();
        return false;
    }
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(action).center());
    if (popup->isVisible())
        popup->close();
    settleClicks();
    return true;
}

// Chooses the item at `index` of a combo box as a user does with the keyboard: Alt+Down opens
// its list, the arrow keys step to the item and Enter takes it (the box reports the choice
// once, also when the item was shown already).
inline void chooseItem(QComboBox *box, int index)
{
    ASSERT_TRUE(index >= 0 && index < box->count()) << index;
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *list = box->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 2000)) << "the list did not open";
    for (int step = 0; step <= box->count() && list->currentIndex().row() != index; ++step)
        QTest::keyClick(list, list->currentIndex().row() < index ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(list->currentIndex().row(), index);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(box->currentIndex(), index);
    settleClicks();
}

// Selects `length` characters from `start` of a text box with the keys: Ctrl+Home, the right
// arrow to the start and Shift with the right arrow over the text.
inline void selectText(QTextEdit *box, int start, int length)
{
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < start; ++i)
        QTest::keyClick(box, Qt::Key_Right);
    for (int i = 0; i < length; ++i)
        QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
    settleClicks();
}

// Whether `action` is shown in `menu` or in a sub-menu of it; `chain` gets the sub-menu entries
// that lead there.
inline bool menuPath(QMenu *menu, QAction *action, QList<QAction *> &chain)
{
    if (menu->actions().contains(action))
        return action->isVisible();
    for (QAction *entry : menu->actions()) {
        if (!entry->menu() || !entry->isVisible() || chain.contains(entry))
            continue;
        chain << entry;
        if (menuPath(entry->menu(), action, chain))
            return true;
        chain.removeLast();
    }
    return false;
}

// Clicks a command of a main window as a person reaches it: its button on a tool bar or the
// status bar, else its entry in a menu of the menu bar, opened with a click on the menu's title (and on
// the entries of the sub-menus that lead to it). False
// (with a failure) when the command is shown in neither place.
inline bool clickCommand(QMainWindow *window, QAction *action)
{
    if (!action) {
        ADD_FAILURE() << "no such command";
        return false;
    }
    const QString name = action->objectName();
    // A button of a tool bar or of the status bar.
    for (QToolButton *button : window->findChildren<QToolButton *>()) {
        if (button->defaultAction() == action && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            settleClicks();
            return true;
        }
    }
    QMenuBar *menuBar = window->menuBar();
    for (QAction *title : menuBar->actions()) {
        QList<QAction *> chain;   // the sub-menu entries between the title's menu and the command
        if (!title->menu() || !title->isVisible() || !menuPath(title->menu(), action, chain))
            continue;
        const QRect place = menuBar->actionGeometry(title);
        if (place.isEmpty())
            continue;
        QTest::mouseClick(menuBar, Qt::LeftButton, {}, place.center());
        QMenu *menu = title->menu();
        for (int level = 0;; ++level) {
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) {
                ADD_FAILURE() << "the menu holding " << name.toStdString() << " did not open";
                return false;
            }
            QAction *entry = level < chain.size() ? chain[level] : action;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            if (entry == action)
                break;
            menu = entry->menu();
        }
        // A disabled entry leaves its menus open.
        for (QMenu *open = title->menu(); open; ) {
            QMenu *next = nullptr;
            for (QAction *entry : chain)
                if (open->actions().contains(entry))
                    next = entry->menu();
            if (open->isVisible())
                open->close();
            open = next;
        }
        settleClicks();
        return true;
    }
    ADD_FAILURE() << "the command " << name.toStdString() << " is shown on no tool bar or menu";
    return false;
}

} // namespace WindowClicks
