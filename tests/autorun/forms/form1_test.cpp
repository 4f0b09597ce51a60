/*
 * Tests the autorun menu window Form1 by sending it synthetic mouse and key events. The tests
 * cover the built-in texts and shape, hover descriptions, reading Autorun.txt, starting installers
 * from sibling folders of the menu folder, the message for a missing installer, and dragging the
 * window by its background. The fixture creates a cd/Menu folder under the test program folder.
 * Each test opens its own window, after optionally writing the menu file, so the menu file must be
 * written before openMenu is called. One plain test checks that the installer watch's title list
 * matches the real service-pack installer window.
 */
#include "autorun/forms/Form1.h"
#include "autorun/installer_watch.h"
#include "installer/forms/frmServicePack.h"
#include "support/file_bytes.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <algorithm>
#include <tuple>

namespace {

// Sends the pointer events a user's mouse gives a widget.
void mouseEvent(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                Qt::MouseButtons held)
{
    // Both the local and the global point are set. The global point follows the widget's current
    // screen position, so after the window moves, the same local point maps to a different screen
    // point.
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QMouseEvent event(type, QPointF(at), global, button, held, Qt::NoModifier);
    // Sent synchronously, so the checks that follow see the effect without running the event loop.
    QApplication::sendEvent(widget, &event);
}

void moveOver(QWidget *widget, QPoint at = {5, 5}, Qt::MouseButtons held = Qt::NoButton)
{
    // Passing held buttons lets a move act as a drag.
    mouseEvent(widget, QEvent::MouseMove, at, Qt::NoButton, held);
}

void press(QWidget *widget, QPoint at = {5, 5})
{
    mouseEvent(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

void release(QWidget *widget, QPoint at = {5, 5})
{
    // No buttons are held after a release, as with a real mouse.
    mouseEvent(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

class Form1Test : public testing::Test {
protected:
    // Installer folders such as cd/Tavrel sit beside the menu folder.
    QString cd = TestEnvironment::programFolder() + QStringLiteral("/cd");
    QString menuFolder = cd + QStringLiteral("/Menu");

    // The menu folder exists before any test writes Autorun.txt or opens a Form1 on it.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(menuFolder)); }

    void writeMenu(const QByteArray &text)
    {
        ASSERT_TRUE(FileBytes::write(menuFolder + QStringLiteral("/Autorun.txt"), text));
    }

    std::unique_ptr<Autorun::Form1> openMenu()
    {
        // EXPECT is used instead of ASSERT because gtest's fatal assertions only work in functions
        // that return void.
        auto menu = std::make_unique<Autorun::Form1>(menuFolder);
        EXPECT_TRUE(WindowClicks::showWindow(menu.get()));
        return menu;
    }
};

} // namespace

TEST_F(Form1Test, BuiltInTextShowsWithoutAMenuFile)
{
    auto menu = openMenu();
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("TAVREL Installation CD"));
    EXPECT_EQ(menu->title()->text(), QStringLiteral("TAVREL Installation CD"));
    EXPECT_EQ(menu->description()->text(),
              QStringLiteral("TAVREL is a true proactive maintenance tool for rotating machinery."));
    // The window has a fixed size of 567 by 436 pixels, which fits its mask.
    EXPECT_EQ(menu->size(), QSize(567, 436));
    // The window is cut to its picture: the blue corner is outside, the panel inside.
    EXPECT_FALSE(menu->mask().contains(QPoint(2, 2)));
    EXPECT_TRUE(menu->mask().contains(QPoint(100, 200)));
    for (int k = 1; k <= 4; ++k)
        EXPECT_FALSE(menu->button(k)->pixmap().isNull()) << k;
    // Button 4 is the active button when the window opens.
    EXPECT_EQ(menu->activeButton(), 4);
}

TEST_F(Form1Test, HoverShowsDescriptionsAndTheBackgroundResets)
{
    auto menu = openMenu();
    moveOver(menu->button(4));
    EXPECT_EQ(menu->description()->text(), QStringLiteral("Exit from Installation procedure."));
    EXPECT_EQ(menu->activeButton(), 4);
    // Kept so the test can show that button 4's look changes once another button is hovered.
    const QImage hover4 = menu->button(4)->pixmap().toImage();

    moveOver(menu->button(2));
    EXPECT_EQ(menu->activeButton(), 2);
    EXPECT_EQ(menu->description()->text(),
              QStringLiteral("If availabe, latest enhancement of the TAVREL software will be install."));
    // Button 4 went back to its normal look.
    EXPECT_NE(menu->button(4)->pixmap().toImage(), hover4);

    moveOver(menu->webLabel());
    // Hovering the web label makes it bold; hovering the background below turns bold off again.
    EXPECT_TRUE(menu->webLabel()->font().bold());

    // The bare background, no button held: the general text comes back.
    moveOver(menu.get(), {540, 420});
    EXPECT_EQ(menu->description()->text(),
              QStringLiteral("TAVREL is a true proactive maintenance tool for rotating machinery."));
    EXPECT_FALSE(menu->webLabel()->font().bold());

    // A click on the title resets too.
    moveOver(menu->button(3));
    // Hovering button 3 first changes the description, so this release shows the reset.
    release(menu->title());
    EXPECT_EQ(menu->title()->text(), QStringLiteral("TAVREL Installation CD"));
    EXPECT_EQ(menu->description()->text(),
              QStringLiteral("TAVREL is a true proactive maintenance tool for rotating machinery."));
}

TEST_F(Form1Test, MenuFileSectionsReachTheButtons)
{
    // The expected results show that "; " splits a section into title and description. Spaces
    // around the split are dropped, but the line end stays with the text. A "[3]" that follows
    // text on the same line is not a new section, so button 3 has an empty description.
    writeMenu("[0]My CD ; Welcome\r\n[1]First; One[3]Third; Three");
    auto menu = openMenu();
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("My CD"));
    EXPECT_EQ(menu->description()->text(), QStringLiteral("Welcome\r\n"));
    moveOver(menu->button(1));
    EXPECT_EQ(menu->description()->text(), QStringLiteral("One[3]Third; Three"));
    moveOver(menu->button(3));
    EXPECT_EQ(menu->description()->text(), QString());
}

TEST_F(Form1Test, ButtonsStartInstallersAndButtonFourEndsTheMenu)
{
    const QString record = TestEnvironment::programFolder() + QStringLiteral("/started.txt");
    ASSERT_TRUE(QDir().mkpath(cd + QStringLiteral("/Tavrel")));
    const QString setup = cd + QStringLiteral("/Tavrel/setup.exe");
    // The script writes the record under a .part name and then renames it, so that the polling
    // loop never reads a half-written file.
    ASSERT_TRUE(FileBytes::write(setup, "#!/bin/sh\npwd > '" + record.toLocal8Bit() + ".part'\nmv '" +
                                            record.toLocal8Bit() + ".part' '" +
                                            record.toLocal8Bit() + "'\n"));
    // Without the owner execute bit the installer counts as not runnable.
    ASSERT_TRUE(QFile::setPermissions(setup, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    auto menu = openMenu();

    press(menu->button(1));
    // The pressed look of button 1 is captured to compare after the pointer moves.
    const QImage pressed = menu->button(1)->pixmap().toImage();
    moveOver(menu->button(1));
    EXPECT_NE(menu->button(1)->pixmap().toImage(), pressed) << "the hover look comes back";
    press(menu->button(1));
    release(menu->button(1));
    // The installer runs as a separate process, so the test polls for up to 10 seconds.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(record) && !deadline.hasExpired())
        QThread::msleep(10);
    // The installer's working folder must be its own folder, compared here through the canonical
    // path.
    EXPECT_EQ(FileBytes::read(record), QDir(cd + QStringLiteral("/Tavrel")).canonicalPath().toLocal8Bit() + "\n");
    EXPECT_TRUE(menu->isVisible()) << "the menu stays open";

    // Escape does nothing; button 4 ends the menu.
    UserEvents::key(menu.get(), Qt::Key_Escape);
    EXPECT_TRUE(menu->isVisible());
    // Only button 4 closes the menu; buttons 1 to 3 leave it open.
    press(menu->button(4));
    release(menu->button(4));
    EXPECT_FALSE(menu->isVisible());
}

// A button whose installer the medium lacks says so, and the menu stays usable.
TEST_F(Form1Test, AButtonWhoseInstallerIsMissingSaysSo)
{
    auto menu = openMenu();
    ScopedPrompter prompts;
    // Each tuple holds a button, the program names shown in the message, and the folder that is
    // missing under cd.
    for (const auto &[button, program, folder] :
         {std::tuple{2, "ambrin (or Ambrin.exe)", "ServicePack"},
          std::tuple{3, "corvellosetup (or CorvelloSetup.exe)", "Corvello"}}) {
        SCOPED_TRACE(button);
        // Exactly one OK prompt with an exclamation icon is expected for each button, and the
        // scripted answer is OK.
        prompts.expectMessage(QStringLiteral("The installer %1 was not found in %2/%3, or cannot be "
                                             "run there, so nothing was started.")
                                  .arg(QString::fromLatin1(program), cd, QString::fromLatin1(folder)),
                              MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
        press(menu->button(button));
        release(menu->button(button));
        prompts.verifyDone();
        EXPECT_TRUE(menu->isVisible());
    }
    // No process was started for either button.
    EXPECT_TRUE(menu->starter().runningProcesses().isEmpty());
}

// The watch knows the service-pack installer by the title its window really carries.
TEST(InstallerWatchTitles, TheServicePackInstallersWindowIsWatched)
{
    // Reads the title from the real form, so the check follows any change to that window's title.
    frmServicePack installer(TestEnvironment::programFolder());
    const QString title = installer.windowTitle();
    EXPECT_TRUE(std::any_of(AutorunWatch::WatchedTitles.cbegin(), AutorunWatch::WatchedTitles.cend(),
                            [&title](const AutorunWatch::WatchedTitle &watched) {
                                return watched.matches(title);
                            }))
        << title.toStdString();
}

TEST_F(Form1Test, DraggingTheBackgroundMovesTheWindowByTheCursorsMove)
{
    auto menu = openMenu();
    // A known start position makes the moves below exact.
    menu->move(100, 100);
    const QPoint start = menu->pos();
    const QPoint at(540, 420);
    // (540, 420) is on the bare background, not on a label or a button.
    press(menu.get(), at);
    moveOver(menu.get(), at + QPoint(30, 20), Qt::LeftButton);
    // The window moves by the same 30 by 20 that the cursor moved.
    EXPECT_EQ(menu->pos(), start + QPoint(30, 20));
    // The next move's point is in the moved window: on the screen the cursor went 20 by 20 in
    // all from where the drag began.
    moveOver(menu.get(), at + QPoint(-10, 0), Qt::LeftButton);
    EXPECT_EQ(menu->pos(), start + QPoint(20, 20));
    release(menu.get(), at);

    // A drag begun on a label or a button leaves the window where it is.
    const QPoint before = menu->pos();
    // Pressing on the title label does not start a window drag.
    press(menu->title());
    moveOver(menu->title(), {40, 5}, Qt::LeftButton);
    release(menu->title());
    EXPECT_EQ(menu->pos(), before);
}
