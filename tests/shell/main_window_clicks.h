// Clicks on the main window's command bar as a person makes them: the mouse on a menu title of
// the menu bar and then on an entry of the menu that opens, or on a button of a tool bar.
#pragma once

#include "platform/windows/forms/qt_command_bar.h"
#include "shell/forms/frmMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace MainWindowClicks {

// Opens the menu of the menu-bar tool `menuTool` ("butWindow") with a click on its title; the
// open menu, or null (with a failure) when it did not open.
inline QMenu *openMenu(frmMain &main, const char *menuTool)
{
    QMenuBar *bar = main.menuBar();
    QAction *title = main.ABar2View().action(QString::fromLatin1(menuTool));
    if (!title || !title->menu() || !bar->actions().contains(title)) {
        ADD_FAILURE() << menuTool << " is no menu of the menu bar";
        return nullptr;
    }
    const QRect place = bar->actionGeometry(title);
    if (place.isEmpty()) {
        ADD_FAILURE() << menuTool << " is not shown on the menu bar";
        return nullptr;
    }
    QMenu *menu = title->menu();
    QTest::mouseClick(bar, Qt::LeftButton, {}, place.center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) {
        ADD_FAILURE() << "the menu of " << menuTool << " did not open";
        return nullptr;
    }
    return menu;
}

// Clicks `tool` in the menu of `menuTool`. False (with a failure) when the menu holds no such
// entry; a disabled entry takes the click and does nothing, as on the screen.
inline bool clickMenuCommand(frmMain &main, const char *menuTool, const char *tool)
{
    QMenu *menu = openMenu(main, menuTool);
    if (!menu)
        return false;
    QAction *entry = main.ABar2View().action(QString::fromLatin1(tool));
    if (!entry || !menu->actions().contains(entry) || !entry->isVisible()) {
        ADD_FAILURE() << tool << " is not shown in the menu of " << menuTool;
        menu->close();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    // A disabled entry leaves its menu open.
    if (menu->isVisible())
        menu->close();
    return true;
}

// Clicks the button of `tool` on the tool bar `band` ("bandToolBar").
inline bool clickToolButton(frmMain &main, const char *band, const char *tool)
{
    QToolBar *bar = main.ABar2View().toolBar(QString::fromLatin1(band));
    QAction *action = main.ABar2View().action(QString::fromLatin1(tool));
    QWidget *button = bar && action ? bar->widgetForAction(action) : nullptr;
    if (!button || !button->isVisible()) {
        ADD_FAILURE() << tool << " has no button shown on " << band;
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

} // namespace MainWindowClicks
