// Clicks and keys on a window's own controls as a person makes them: the mouse on a button (on
// the mark of a check box or option button), on a node of a keyed tree view (the closed nodes
// above it opened first by their arrows), on rows or headers of a list, on entries of a popup or
// of the menus of a main window; the keys that choose a combo box item or select text. The
// window must be shown (a widget that is not shown has no place on the screen to click): each
// helper fails the test when what it clicks is not on the screen. A disabled control takes the
// click and does nothing, as on the screen.
#pragma once

#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/keyed_tree.h"
#include "platform/views/list_items.h"
#include "support/user_events.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

namespace WindowClicks {

// Shows the window that holds `widget` and waits until it is on the screen.
inline bool showWindow(QWidget *widget)
{
    QWidget *top = widget->window();
    top->show();
    return QTest::qWaitForWindowExposed(top);
}

// Whether `widget` is shown; false with a failure when it is not (or is null).
inline bool onScreen(const QWidget *widget)
{
    if (widget && widget->isVisible())
        return true;
    ADD_FAILURE() << (widget ? widget->objectName().toStdString() : std::string("a null widget"))
                  << " is not shown to be clicked";
    return false;
}

// Closes a top-level window as its close box does: the close request reaches its window as
// one from the window system would.
inline void closeWindow(QWidget *window)
{
    ASSERT_TRUE(window && window->windowHandle()) << "the window is not shown";
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
}

// Clicks a shown button with the left button: in its middle, or on the box or circle of a
// check box or option button, which take clicks on their mark and caption only (and the caption
// may end well before the middle). False (with a failure) when the button is not shown.
inline bool click(QAbstractButton *button)
{
    if (!onScreen(button))
        return false;
    QPoint at = button->rect().center();
    const bool checkBox = qobject_cast<QCheckBox *>(button) != nullptr;
    if (checkBox || qobject_cast<QRadioButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(button);
        at = button->style()
                 ->subElementRect(checkBox ? QStyle::SE_CheckBoxIndicator
                                           : QStyle::SE_RadioButtonIndicator,
                                  &option, button)
                 .center();
    }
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

// The item's rectangle in the view's viewport once the rows are laid out and the item scrolled
// into sight; empty (with a failure) when it has no place in the view (no such item, or hidden
// under a closed node).
inline QRect placeOf(QAbstractItemView *view, const QModelIndex &index, const QString &what)
{
    UserEvents::settle();   // the rows are laid out before the user points at one
    if (!index.isValid()) {
        ADD_FAILURE() << "no item " << what.toStdString() << " in "
                      << view->objectName().toStdString();
        return {};
    }
    view->scrollTo(index);
    UserEvents::settle();
    const QRect place = view->visualRect(index);
    if (place.isEmpty() || !view->viewport()->rect().intersects(place)) {
        ADD_FAILURE() << "the item " << what.toStdString() << " is not shown in "
                      << view->objectName().toStdString();
        return {};
    }
    return place;
}

// Opens the closed nodes above the node of `key`, top down, each with a click on its arrow.
inline bool openAbove(KeyedTreeView *view, const QString &key)
{
    KeyedTree &tree = view->tree();
    QStringList above;
    for (QModelIndex up = tree.indexOf(key).parent(); up.isValid(); up = up.parent())
        above.prepend(KeyedTree::keyOf(up));
    for (const QString &node : above) {
        if (view->isExpanded(node))
            continue;
        const QRect place = placeOf(view, tree.indexOf(node), node);
        if (place.isEmpty())
            return false;
        const QPoint arrow(place.left() - view->indentation() / 2, place.center().y());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, arrow);
        UserEvents::settle();
        if (!view->isExpanded(node)) {
            ADD_FAILURE() << "a click on the arrow of " << node.toStdString() << " did not open it";
            return false;
        }
    }
    return true;
}

// Clicks the node of `key` in a shown keyed tree view with `button`, the closed nodes above it
// opened first, and lets the event loop run.
inline bool clickNode(KeyedTreeView *view, const QString &key,
                      Qt::MouseButton button = Qt::LeftButton)
{
    if (!onScreen(view))
        return false;
    if (!view->tree().indexOf(key).isValid()) {
        ADD_FAILURE() << "no node " << key.toStdString() << " in "
                      << view->objectName().toStdString();
        return false;
    }
    if (!openAbove(view, key))
        return false;
    const QRect place = placeOf(view, view->tree().indexOf(key), key);
    if (place.isEmpty())
        return false;
    QTest::mouseClick(view->viewport(), button, Qt::NoModifier, place.center());
    UserEvents::settle();
    return true;
}

// Clicks the row of `key` in a shown list with `button` and `modifiers`, and lets the event loop
// run.
inline bool clickRow(ListItemsView *view, const QString &key,
                     Qt::MouseButton button = Qt::LeftButton,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (!onScreen(view))
        return false;
    ListItems &list = view->list();
    const QRect place = placeOf(view, list.model()->index(list.indexOf(key), 0), key);
    if (place.isEmpty())
        return false;
    QTest::mouseClick(view->viewport(), button, modifiers, place.center());
    UserEvents::settle();
    return true;
}

// Clicks the rows of these keys as the user selects them: the first alone, the others with
// Ctrl held; `button` for every click.
inline bool clickRows(ListItemsView *view, const QStringList &keys,
                      Qt::MouseButton button = Qt::LeftButton)
{
    for (int i = 0; i < keys.size(); ++i)
        if (!clickRow(view, keys[i], button, i == 0 ? Qt::NoModifier : Qt::ControlModifier))
            return false;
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
        UserEvents::settle();
    }
}

// Clicks the header of a shown column of a view, as the user sorts by it.
inline bool clickHeader(QTreeView *view, int column)
{
    UserEvents::settle();
    QHeaderView *header = view->header();
    if (!header->isVisible() || header->isSectionHidden(column)) {
        ADD_FAILURE() << "the header of column " << column << " is not shown";
        return false;
    }
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    UserEvents::settle();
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
    UserEvents::settle();
    return true;
}

// Chooses the item at `index` of a shown combo box as a user does with the keyboard: Alt+Down
// opens its list, the arrow keys step to the item and Enter takes it (the box reports the choice
// once, also when the item was shown already, and not for the items passed on the way). False
// (with a failure) when the box is not shown or the item not reached.
inline bool chooseItem(QComboBox *box, int index)
{
    if (!onScreen(box))
        return false;
    if (index < 0 || index >= box->count()) {
        ADD_FAILURE() << box->objectName().toStdString() << " has no item " << index;
        return false;
    }
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *list = box->view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); }, 2000)) {
        ADD_FAILURE() << "the list of " << box->objectName().toStdString() << " did not open";
        return false;
    }
    for (int step = 0; step <= box->count() && list->currentIndex().row() != index; ++step)
        QTest::keyClick(list, list->currentIndex().row() < index ? Qt::Key_Down : Qt::Key_Up);
    const bool reached = list->currentIndex().row() == index;
    QTest::keyClick(list, reached ? Qt::Key_Return : Qt::Key_Escape);
    UserEvents::settle();
    if (reached && box->currentIndex() == index)
        return true;
    ADD_FAILURE() << box->objectName().toStdString() << " did not take item " << index;
    return false;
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
    UserEvents::settle();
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
            UserEvents::settle();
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
        UserEvents::settle();
        return true;
    }
    ADD_FAILURE() << "the command " << name.toStdString() << " is shown on no tool bar or menu";
    return false;
}

} // namespace WindowClicks
