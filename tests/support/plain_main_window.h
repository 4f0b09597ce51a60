// A main window for child windows under test: the program's command bar as plain data, without
// widgets, a child area in a bare window, and the command actions that windows install.
#pragma once

#include "platform/windows/command_bar.h"
#include "shared/forms/main_window_services.h"

#include <QHash>
#include <QWidget>

class QMdiArea;

class PlainMainWindow : public MainWindowServices {
public:
    // The bar holds every band and tool of the program's bar, by name. The window is 1200 x 900
    // pixels and not shown until a test shows it.
    PlainMainWindow();

    CommandBar &commandBar() override { return bar; }
    QMdiArea &childArea() override { return *area; }
    QWidget &ownerWindow() override { return window; }
    void refreshCommandBar() override;
    // As the main window: false, installing nothing, for an action that no tool runs.
    bool setCommandHandler(const QString &action, CommandHandler handler) override;

    // Runs the action installed for `action` as a click on `toolName` does; false when none is.
    bool run(const QString &action, const QString &toolName = {});

private:
    // The bar outlives the window, whose child windows may use it as they go.
    CommandBar bar;
    QWidget window;
    QMdiArea *area;
    QHash<QString, CommandHandler> handlers;
};
