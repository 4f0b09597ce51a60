// Clicks on a shown window as a person makes them: the mouse on a node of a keyed tree (opening
// the closed nodes above it by their arrows first), on a row of a list, on a button, and the
// arrow keys on a list box. Each fails the test when the thing is not on the screen; a disabled
// button or view takes the click and does nothing, as on the screen.
#pragma once

#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/keyed_tree.h"
#include "platform/views/list_items.h"
#include "support/user_events.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace RouteClicks {

// Shows the window that holds `widget` and waits until it is on the screen.
inline bool showWindow(QWidget *widget)
{
    QWidget *top = widget->window();
    top->show();
    return QTest::qWaitForWindowExposed(top);
}

inline bool onScreen(const QWidget *widget)
{
    if (widget && widget->isVisible())
        return true;
    ADD_FAILURE() << (widget ? widget->objectName().toStdString() : std::string("a null widget"))
                  << " is not shown to be clicked";
    return false;
}

// The place of an item in the viewport once the rows are laid out and the item scrolled into
// sight; empty when it has none (hidden under a closed node).
inline QRect placeOf(QAbstractItemView *view, const QModelIndex &index)
{
    UserEvents::settle();
    view->scrollTo(index);
    UserEvents::settle();
    return index.isValid() ? view->visualRect(index) : QRect();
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
        const QRect place = placeOf(view, tree.indexOf(node));
        if (place.isEmpty()) {
            ADD_FAILURE() << "node " << node.toStdString() << " has no place to be opened";
            return false;
        }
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

// A click with the left button on the node of `key` of a shown tree.
inline bool clickNode(KeyedTreeView *view, const QString &key)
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
    const QRect place = placeOf(view, view->tree().indexOf(key));
    if (place.isEmpty()) {
        ADD_FAILURE() << "node " << key.toStdString() << " has no place to be clicked";
        return false;
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
    return true;
}

// A click with the left button on the row of `key` of a shown list.
inline bool clickRow(ListItemsView *view, const QString &key)
{
    if (!onScreen(view))
        return false;
    const int row = view->list().indexOf(key);
    const QRect place = row < 0 ? QRect() : placeOf(view, view->model()->index(row, 0));
    if (place.isEmpty()) {
        ADD_FAILURE() << "row " << key.toStdString() << " has no place to be clicked";
        return false;
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
    return true;
}

// A click with the left button on a shown button: in its middle, or on the box or circle of a
// check box or an option (whose caption may end well before the middle).
inline bool clickButton(QAbstractButton *button)
{
    if (!onScreen(button))
        return false;
    QPoint at = button->rect().center();
    if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) {
        const int indicator = button->style()->pixelMetric(
            qobject_cast<QCheckBox *>(button) ? QStyle::PM_IndicatorWidth
                                              : QStyle::PM_ExclusiveIndicatorWidth,
            nullptr, button);
        at.setX(indicator / 2);
    }
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
    return true;
}

// Moves the choice of a shown list box to entry `index` with the arrow keys, as a user picks
// from a closed box that has the focus.
inline bool chooseByKeys(QComboBox *box, int index)
{
    if (!onScreen(box))
        return false;
    for (int step = 0; step < box->count() && box->currentIndex() != index; ++step)
        QTest::keyClick(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    if (box->currentIndex() == index)
        return true;
    ADD_FAILURE() << box->objectName().toStdString() << " did not reach entry " << index;
    return false;
}

} // namespace RouteClicks
