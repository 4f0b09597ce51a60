// The checker's window offscreen: the list and its statuses, a data file that is not ours, the
// log through the save dialog, the details window following clicks on the list, and exit.
#include "checker/forms/FFileInfo.h"
#include "checker/forms/frmMain.h"
#include "checker_window_fixture.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace CheckerMainWindowTest {

using Corvello::frmMain;
using CheckerWindowFixture::row;

class CheckerWindow : public CheckerWindowFixture::Installation {
protected:
    // Clicks a list row with the mouse, as a user picks it.
    static void clickRow(frmMain &window, int index)
    {
        QTreeWidgetItem *item = row(window, index);
        ASSERT_TRUE(item);
        const QRect place = window.lvList->visualItemRect(item);
        // An empty rectangle means the row is not laid out on screen, and the click would miss it.
        ASSERT_FALSE(place.isEmpty());
        QTest::mouseClick(window.lvList->viewport(), Qt::LeftButton, {}, place.center());
    }
};

TEST_F(CheckerWindow, ListsTheFlaggedRowsWithTheirStatus)
{
    // Five rows are written, but Skip.dll is not flagged, so four are listed.
    writeDataFile();
    ScopedPrompter prompts;
    frmMain window(setup);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Corvello"));
    EXPECT_EQ(window.lblSystemOS->text(), QStringLiteral("OP: Linux Test (x64)"));
    EXPECT_TRUE(window.cmdBrowse->isEnabled());
    ASSERT_EQ(window.lvList->topLevelItemCount(), 4);
    struct Expected {
        const char *name;
        const char *need;
        const char *exist;
        const char *status;
        const char *path;   // under the files folder, as the disk spells it
    };
    // Paths are compared in upper case for two reasons. A file found in another case keeps its
    // disk spelling. A missing file's path comes out upper-cased, as GONE.DLL shows.
    const Expected rows[] = {
        {"Good.dll", "1.2.3.4", "1.2.3.4", "OK", "Good.dll"},
        {"Old.dll", "2.0", "1.2.3.4", "Old version", "Old.dll"},
        // Found in another letter case; no version on either side.
        {"plain.TXT", "", "", "OK", "Plain.txt"},
        {"Gone.dll", "1.0", "", "Missing", "GONE.DLL"},
    };
    for (int i = 0; i < 4; ++i) {
        QTreeWidgetItem *item = row(window, i);
        // Keys run K1 to K4 in list order. So the unflagged Skip.dll takes no number, and
        // plain.TXT, the fourth data row, is K3.
        EXPECT_EQ(item->data(frmMain::FileNameColumn, frmMain::KeyRole).toString(), QStringLiteral("K%1").arg(i + 1));
        EXPECT_EQ(item->text(frmMain::FileNameColumn), QLatin1String(rows[i].name));
        EXPECT_EQ(item->text(frmMain::NeedVersionColumn), QLatin1String(rows[i].need));
        EXPECT_EQ(item->text(frmMain::ExistVersionColumn), QLatin1String(rows[i].exist));
        EXPECT_EQ(item->text(frmMain::StatusColumn), QLatin1String(rows[i].status));
        EXPECT_EQ(item->text(frmMain::PathColumn).toUpper(), (files + QLatin1String(rows[i].path)).toUpper());
        EXPECT_FALSE(item->icon(frmMain::FileNameColumn).isNull());
    }
    // Only the first row's path is checked exactly, since its name has the same case on disk as in
    // the data file.
    EXPECT_EQ(row(window, 0)->text(frmMain::PathColumn), files + QStringLiteral("Good.dll"));
    EXPECT_EQ(window.lvList->currentItem(), row(window, 0));
    // The path column is hidden, yet its text is what the log writes for each row.
    EXPECT_TRUE(window.lvList->isColumnHidden(frmMain::PathColumn));
    EXPECT_EQ(window.lvList->headerItem()->text(frmMain::NeedVersionColumn), QStringLiteral("Need Version"));
}

TEST_F(CheckerWindow, ADataFileThatIsNotOursIsSaidAndTheListStaysEmpty)
{
    // A check number other than CheckerData::CheckNumber marks the data file as not the checker's
    // own.
    writeDataFile(4711);
    ScopedPrompter prompts;
    prompts.expectMessage(QStringLiteral("File 'File.dat' is invalid!"), MsgButtons::OK, MsgIcon::Critical, 1,
                          MsgResult::OK);
    frmMain window(setup);
    prompts.verifyDone();
    EXPECT_EQ(window.lvList->topLevelItemCount(), 0);
    EXPECT_TRUE(window.cmdBrowse->isEnabled());
}

TEST_F(CheckerWindow, AMissingDataFileIsNamed)
{
    ScopedPrompter prompts;
    // With no data file written, the message names the full path that CheckerData::dataFilePath
    // builds from the program folder.
    prompts.expectMessage(QStringLiteral("Unable to open the configuration file '%1': the file is missing")
                              .arg(CheckerData::dataFilePath(programDir.path())),
                          MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    frmMain window(setup);
    prompts.verifyDone();
    EXPECT_EQ(window.lvList->topLevelItemCount(), 0);
    // Without a data file the log has nothing to read.
    prompts.expectSaveFile(QStringLiteral("Create log file..."), QStringLiteral("System log file (*.txt)|*.txt"),
                           programDir.filePath(QStringLiteral("log.txt")));
    prompts.expectMessage(QStringLiteral("Unable to create log file!"), MsgButtons::OK, MsgIcon::Critical, 1,
                          MsgResult::OK);
    // The save dialog is still offered. Only after a name is chosen does the failure message
    // follow.
    ASSERT_TRUE(WindowClicks::press(window.cmdBrowse));
}

TEST_F(CheckerWindow, CreateLogWritesTheChosenFile)
{
    writeDataFile();
    ScopedPrompter prompts;
    frmMain window(setup);
    const QString log = programDir.filePath(QStringLiteral("check.txt"));
    const QStringList lines = CheckerWindowFixture::createLog(window, prompts, log);
    // The first prompt recorded is the save dialog, whose request carries the suggested name,
    // folder, extension and overwrite question.
    const FileRequest &asked = prompts.log().front().file;
    EXPECT_EQ(asked.fileName, QStringLiteral("LOG0001"));
    EXPECT_EQ(asked.initialFolder, programDir.path());
    EXPECT_EQ(asked.defaultExtension, QStringLiteral("TXT"));
    EXPECT_TRUE(asked.overwritePrompt);
    EXPECT_EQ(lines.value(0), QStringLiteral("*** FILE AUTOMATICALLY CREATED BY Corvello ***"));
    // Each block names the file the list shows for its row, with the list's verdict.
    ASSERT_EQ(window.lvList->topLevelItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const QTreeWidgetItem *item = row(window, i);
        SCOPED_TRACE(item->text(frmMain::FileNameColumn).toStdString());
        const QString status = item->text(frmMain::StatusColumn);
        // The three verdicts carry different leading padding, one space more for Missing than for
        // Old version, so they must match character for character.
        const QString verdict = status == QLatin1String("OK")            ? QStringLiteral("-File OK")
                                : status == QLatin1String("Old version") ? QStringLiteral("   *** ATTENTION *** Old version")
                                                                         : QStringLiteral("    *** ATTENTION *** File Missing");
        // Seven header lines come before the blocks, and each block takes sixteen lines. The first
        // line of block i holds its number, counted from 1, and the next holds the row's path and
        // verdict.
        EXPECT_EQ(lines.value(7 + 16 * i), QStringLiteral("File No: %1").arg(i + 1));
        EXPECT_EQ(lines.value(7 + 16 * i + 1), item->text(frmMain::PathColumn) + verdict);
    }
    // For Good.dll the expected line is also spelled out in full, not taken from the list.
    EXPECT_EQ(lines.value(7 + 1), files + QStringLiteral("Good.dll-File OK"));
    // logFileName holds the path chosen in the dialog.
    EXPECT_EQ(window.logFileName(), log);

    // Cancelling the dialog writes nothing.
    prompts.expectSaveFile(QStringLiteral("Create log file..."), QStringLiteral("System log file (*.txt)|*.txt"),
                           std::nullopt);
    prompts.expectMessage(QStringLiteral("Unable to create log file!"), MsgButtons::OK, MsgIcon::Critical, 1,
                          MsgResult::OK);
    ASSERT_TRUE(WindowClicks::press(window.cmdBrowse));
}

TEST_F(CheckerWindow, TheDetailsWindowFollowsTheClickedRow)
{
    writeDataFile();
    ScopedPrompter prompts;
    frmMain window(setup);
    ASSERT_TRUE(WindowClicks::showWindow(&window));
    // A click while the details are closed opens nothing.
    clickRow(window, 1);
    EXPECT_EQ(window.details(), nullptr);
    // Open shows the details of the current row, which the earlier click made Old.dll.
    ASSERT_TRUE(WindowClicks::click(window.cmdOpen));
    Corvello::FFileInfo *details = window.details();
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(details->windowTitle(), QStringLiteral("File details"));
    EXPECT_EQ(details->txtFilename->text(), QStringLiteral("Old.dll"));
    EXPECT_EQ(details->txtFileTest->text(), QStringLiteral("File status: Old version"));
    // An old version is drawn in red, as a missing file is.
    EXPECT_EQ(details->txtFileTest->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(details->tabInfo->count(), 2);
    EXPECT_EQ(window.lvList->currentItem(), row(window, 1));

    // While the details window is open, each click on a row reloads it with that row's file and
    // status.
    clickRow(window, 3);
    EXPECT_EQ(details->txtFilename->text(), QStringLiteral("File missing"));
    EXPECT_EQ(details->txtFileTest->text(), QStringLiteral("File status: Missing"));
    EXPECT_EQ(details->tabInfo->count(), 1);
    EXPECT_EQ(details->txtSize->text(), QStringLiteral("0 bytes"));

    clickRow(window, 0);
    EXPECT_EQ(details->txtFilename->text(), QStringLiteral("Good.dll"));
    EXPECT_EQ(details->txtFileTest->text(), QStringLiteral("File status: OK"));
    EXPECT_EQ(details->txtFileTest->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(details->tabInfo->count(), 2);

    // Closed by its close box, it is gone; the next click on the list opens nothing.
    WindowClicks::closeWindow(details);
    // Queued events are let run before details() is checked.
    UserEvents::settle();
    EXPECT_EQ(window.details(), nullptr);
    clickRow(window, 2);
    EXPECT_EQ(window.details(), nullptr);
}

TEST_F(CheckerWindow, ADataFileWithoutItsFileListIsSaid)
{
    {
        // The inner braces end this DataFile before the window is built. Its extra constructor
        // flags leave out the file list, so only the info part is present.
        SystemFileFixture::DataFile file(programDir.path(), true, false);
        file.info();
    }
    ScopedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Unexpected error reading the configuration file 'File.dat'!"),
                          MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    frmMain window(setup);
    prompts.verifyDone();
    EXPECT_EQ(window.lvList->topLevelItemCount(), 0);
    EXPECT_TRUE(window.cmdBrowse->isEnabled());
}

TEST_F(CheckerWindow, ExitAndEscapeEndTheWindowWithItsDetails)
{
    writeDataFile();
    ScopedPrompter prompts;
    // Both ways of leaving run on a fresh window over the same data file.
    for (const bool escape : {false, true}) {
        frmMain window(setup);
        ASSERT_TRUE(WindowClicks::showWindow(&window));
        ASSERT_TRUE(WindowClicks::click(window.cmdOpen));
        // A QPointer becomes null when the details window is deleted, so the last check accepts it
        // either deleted or hidden.
        QPointer<Corvello::FFileInfo> details = window.details();
        ASSERT_TRUE(details && details->isVisible());
        if (escape) {
            window.activateWindow();
            QTest::keyClick(&window, Qt::Key_Escape);
        } else {
            ASSERT_TRUE(WindowClicks::click(window.cmdExit));
        }
        UserEvents::settle();
        EXPECT_FALSE(window.isVisible()) << escape;
        EXPECT_TRUE(!details || !details->isVisible()) << escape;
    }
}

} // namespace CheckerMainWindowTest
