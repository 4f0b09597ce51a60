/*
 * Builds a test main window whose plain command bar and child area sit in a bare window, and keeps
 * command handlers by action so a test can run them as a tool click would.
 */
#include "support/plain_main_window.h"

#include "shell/command_bar_layout.h"
#include "shell/command_bar_refresh.h"
#include "shell/command_dispatch.h"

#include <QMdiArea>
#include <QVBoxLayout>

PlainMainWindow::PlainMainWindow() : area(new QMdiArea(&window))
{
    modGeneral::BuildCommandBar(bar);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    window.resize(1200, 900);
}

void PlainMainWindow::refreshCommandBar()
{
    modGeneral::RefreshCommandBar(bar);
}

bool PlainMainWindow::setCommandHandler(const QString &action, CommandHandler handler)
{
    if (!modGeneral::IsCommandAction(action))
        return false;
    // An empty handler erases the action's entry, so a later run of that action returns false
    // without calling anything.
    if (handler)
        handlers.insert(action, std::move(handler));
    else
        handlers.remove(action);
    return true;
}

bool PlainMainWindow::run(const QString &action, const QString &toolName)
{
    const CommandHandler handler = handlers.value(action);
    if (!handler)
        return false;
    handler(toolName);
    return true;
}
