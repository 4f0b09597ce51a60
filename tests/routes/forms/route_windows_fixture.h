// The route windows opened in a main window on a real measurement database (the hierarchy of
// RouteDatabase), which the windows reach as the main connection.
#pragma once

#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/windows/forms/qt_command_bar.h"
#include "platform/views/list_items.h"
#include "routes/forms/frmRouteEdit.h"
#include "routes/route_database.h"
#include "shell/forms/composition.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/main_commands.h"
#include "shared/globals.h"
#include "shell/main_window_clicks.h"
#include "shell/startup_modal.h"
#include "support/scripted_prompter.h"
#include "support/window_clicks.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

class RouteWindows : public RouteDatabase {
protected:
    ScopedPrompter prompts;   // outlives the windows
    std::unique_ptr<frmMain> main;

    void SetUp() override
    {
        RouteDatabase::SetUp();
        frmRouteEdit::ResetState();
        QString error;
        auto connection = SqlConnection::openSqlite(
            TestEnvironment::programFolder() + QStringLiteral("/hierarchy.lv3"), &error);
        ASSERT_TRUE(connection) << error.toStdString();
        Globals &g = globals();
        g.MainConnection = std::move(connection);
        g.ActiveDatabaseName = QStringLiteral("Demo");
        g.ServerConnected = true;
        main = std::make_unique<frmMain>();
        MainForm = main.get();
        InstallMainCommands(*main);
        main->ABar2();
        // On the screen, so that the windows' buttons, lists and trees can be clicked.
        ASSERT_TRUE(WindowClicks::showWindow(main.get()));
    }

    void TearDown() override
    {
        main.reset();
        frmRouteEdit::ResetState();
        prompts.verifyDone();
    }

    std::int32_t addRoute(const QString &name, int rrDir)
    {
        return insert("Route", {{"RRName", name}, {"RRDir", rrDir}});
    }

    // The editor as its entry in the Database menu of the main window opens it.
    frmRouteEdit &openEditor(const char *tool = "butDRouteEdit")
    {
        EXPECT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butDataBase", tool));
        frmRouteEdit *editor = frmRouteEdit::loaded();
        EXPECT_TRUE(editor);
        return *editor;
    }

    // A click on a row of the list, on a node of a tree, on a button.
    static void clickRow(frmRouteEdit &editor, const QString &key)
    {
        ASSERT_TRUE(WindowClicks::clickRow(editor.lvRoute, key)) << key.toStdString();
    }
    static void clickDatabaseNode(frmRouteEdit &editor, const QString &key)
    {
        ASSERT_TRUE(WindowClicks::clickNode(editor.tvTreeView, key)) << key.toStdString();
    }
    static void clickRouteNode(frmRouteEdit &editor, const QString &key)
    {
        ASSERT_TRUE(WindowClicks::clickNode(editor.tvRoute, key)) << key.toStdString();
    }
    static void click(QAbstractButton *button) { ASSERT_TRUE(WindowClicks::click(button)); }
    // The counts under the route tree: machines, points, directions.
    static QStringList counts(const frmRouteEdit &editor)
    {
        return {editor.Label3->text(), editor.Label6->text(), editor.Label4->text()};
    }

    static QString dbKey(char letter, std::int32_t id)
    {
        return QLatin1Char(letter) + QString::number(id);
    }
};
