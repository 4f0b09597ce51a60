// The database editor opened in a main window on a real measurement database made by our own
// schema builder: plant "Mill" with machine "Fan 1" (vibration point "1A" with direction "H",
// temperature point "Oil") and machine "Fan 2" without points; plant "Yard" without machines.
#pragma once

#include "hierarchy/forms/frmDatabaseEdit.h"
#include "platform/windows/command_bar.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/windows/forms/qt_command_bar.h"
#include "platform/views/keyed_tree.h"
#include "platform/sql/sql_connection.h"
#include "shared/globals.h"
#include "shell/forms/composition.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/main_commands.h"
#include "shell/main_window_clicks.h"
#include "support/measurement_database.h"
#include "support/prompter_with_pause.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "support/window_clicks.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class DatabaseEditTest : public testing::Test {
protected:
    // Outlives the windows; a test may have the event loop run while a box is up, as it does on
    // the screen.
    PrompterWithPause prompts;
    std::unique_ptr<frmMain> main;
    QPointer<frmDatabaseEdit> editor;
    Connection *db = nullptr;
    int mill = 0, yard = 0, fan1 = 0, fan2 = 0, point1A = 0, oil = 0, directionH = 0;

    void SetUp() override
    {
        auto connection =
            MeasurementDatabase::create(TestEnvironment::programFolder() + QStringLiteral("/Plant.lv3"));
        ASSERT_TRUE(connection);
        db = connection.get();
        globals().MainConnection = std::move(connection);
        globals().ActiveDatabaseName = QStringLiteral("Demo");
        globals().ServerConnected = true;

        mill = insert("INSERT INTO Plant (Name, TreeOrder) VALUES (?, 1)", {"Mill"});
        yard = insert("INSERT INTO Plant (Name, TreeOrder) VALUES (?, 2)", {"Yard"});
        fan1 = insert("INSERT INTO Machine (PlantID, Name, Note, TreeOrder) VALUES (?, ?, ?, 1)",
                      {mill, "Fan 1", "Bearing replaced"});
        fan2 = insert("INSERT INTO Machine (PlantID, Name, Note, TreeOrder) VALUES (?, ?, ?, 2)",
                      {mill, "Fan 2", " "});
        point1A = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder) "
                         "VALUES (?, ?, '0', 1)",
                         {fan1, "1A"});
        oil = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder) "
                     "VALUES (?, ?, '2', 2)",
                     {fan1, "Oil"});
        directionH = insert("INSERT INTO Direction (PointID, Name, TreeOrder) VALUES (?, ?, 1)",
                            {point1A, "H"});

        main = std::make_unique<frmMain>();
        InstallMainCommands(*main);
    }

    void TearDown() override
    {
        if (editor)
            delete editor->parentWidget();
        main.reset();
        prompts.verifyDone();
    }

    int insert(const char *sql, const QVariantList &values)
    {
        EXPECT_TRUE(db->exec(QString::fromLatin1(sql), values)) << db->lastError().toStdString();
        return db->lastInsertId().toInt();
    }

    int count(const QString &sql, const QVariantList &values = {})
    {
        return db->scalar(sql, values).toInt();
    }

    // Shows the main window, so that the controls of its child windows take clicks.
    void showMain()
    {
        if (!main->isVisible()) {
            main->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        }
    }

    // Opens the editor in the main window, shown so that its controls take clicks.
    void open()
    {
        showMain();
        const bool active = main->isActiveWindow();
        ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butDataBase", "butDEdit"));
        // The menu gone, the main window is the active one again, as on the screen (the
        // offscreen platform leaves the closed menu as the active window).
        if (active) {
            main->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        }
        editor = frmDatabaseEdit::loaded();
        ASSERT_TRUE(editor);
        UserEvents::settle();
    }

    // Opens the editor in the main window with other contributions than the program's (which
    // must outlive the editor).
    void open(const DatabaseEditContributions &contributions)
    {
        showMain();
        editor = frmDatabaseEdit::ShowDatabaseEdit(*main, contributions);
        ASSERT_TRUE(editor);
        UserEvents::settle();
    }

    // Shows the main window as the active one, so that focus moves there as on the screen and
    // sends its focus events.
    void showActive()
    {
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    // A click into the machine's note box (the window shown active), Ctrl+A and the typed text
    // over the old one; `typed` null only clicks into the box.
    void typeNote(const char *typed)
    {
        QTest::mouseClick(editor->Text1, Qt::LeftButton);
        ASSERT_TRUE(editor->Text1->hasFocus());
        if (typed) {
            QTest::keyClick(editor->Text1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor->Text1, QString::fromUtf8(typed));
        }
    }

    // Leaves the note box with the Tab key.
    void leaveNote()
    {
        QTest::keyClick(editor->Text1, Qt::Key_Tab);
        EXPECT_FALSE(editor->Text1->hasFocus());
    }

    // Makes the database refuse every change of a machine row from here on; returns the engine's
    // reason for a refused note, as the window is to tell it.
    QString refuseMachineChanges()
    {
        EXPECT_TRUE(db->exec("CREATE TRIGGER refuse_machine BEFORE UPDATE ON Machine "
                             "BEGIN SELECT RAISE(ABORT, 'machines are locked'); END"));
        EXPECT_FALSE(db->exec("UPDATE Machine SET Note = ? WHERE MachineID = ?", {"x", fan1}));
        return db->lastError();
    }

    QString storedNote(int machine)
    {
        return db->scalar("SELECT Note FROM Machine WHERE MachineID = ?", {machine}).toString();
    }

    KeyedTree &tree() { return editor->tvTreeView->tree(); }

    // A click on the node of `key` in the tree, the closed nodes above it opened first.
    void click(const QString &key)
    {
        ASSERT_TRUE(WindowClicks::clickNode(editor->tvTreeView, key)) << key.toStdString();
        ASSERT_EQ(tree().selectedKey(), key);
    }

    // A click on one of the editor's buttons.
    static void press(QAbstractButton *button) { WindowClicks::click(button); }

    // A click on the node of `key` as a mouse makes it on the screen: the press and the release
    // come as two events, and the event loop runs between them and after them. The node is
    // selected afterwards.
    void clickApart(const QString &key)
    {
        pressAndRelease(key);
        ASSERT_EQ(tree().selectedKey(), key);
    }

    // The same click, after which the window may have gone back to the node it showed (a panel
    // the user kept on its item).
    void pressAndRelease(const QString &key)
    {
        const QRect place = WindowClicks::placeOf(editor->tvTreeView, tree().indexOf(key), key);
        ASSERT_FALSE(place.isEmpty());
        QTest::mousePress(editor->tvTreeView->viewport(), Qt::LeftButton, {}, place.center());
        UserEvents::settle();
        QTest::mouseRelease(editor->tvTreeView->viewport(), Qt::LeftButton, {}, place.center());
        UserEvents::settle();
    }

    // What closed goes, as it does once the program is back in its event loop.
    static void closedGo()
    {
        UserEvents::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every message box from here on lets the event loop run while it is up, as a box on the
    // screen does.
    void boxesRunEvents()
    {
        prompts.beforeNextMessage = [this] {
            UserEvents::settle();
            boxesRunEvents();
        };
    }

    // A click with the right button on the node of `key`, which opens the tree's popup menu;
    // the menu is closed again unless `keepOpen`.
    void rightClick(const QString &key, bool keepOpen = false)
    {
        ASSERT_TRUE(WindowClicks::clickNode(editor->tvTreeView, key, Qt::RightButton))
            << key.toStdString();
        if (!keepOpen)
            WindowClicks::closePopup();
    }

    // A click on the entry of the main command bar's tool `tool` in the popup menu that is open.
    void clickPopupEntry(const char *tool)
    {
        WindowClicks::clickPopupEntry(WindowClicks::openedPopup(),
                                      main->ABar2View().action(QString::fromLatin1(tool)));
    }

    // Deletes the machine's picture from the popup of the right button on the picture's
    // Browse button.
    void deletePicture()
    {
        QTest::mouseClick(editor->cmdBrowse, Qt::RightButton);
        clickPopupEntry("butMPDelete");
    }

    static QString key(char letter, int id) { return QLatin1Char(letter) + QString::number(id); }

    void expectDeleteQuestion(const QString &item, MsgResult answer)
    {
        prompts.expectMessage("Delete item " + item + " from the database?", MsgButtons::YesNo,
                              MsgIcon::Exclamation, 1, answer);
    }

    void expectLowerLevelQuestions(MsgResult first, std::optional<MsgResult> second = {})
    {
        prompts.expectMessage(
            "This item can't be deleted\r\nbecause there is still information at lower "
            "levels!\r\n\r\nDo you want proceed anyway?",
            MsgButtons::YesNo, MsgIcon::Critical, 2, first);
        if (second)
            prompts.expectMessage("Do you want proceed anyway?", MsgButtons::YesNo,
                                  MsgIcon::Critical, 2, *second, "Delete");
    }
};
