// The installer window driven by clicks and keys: the welcome page, an abort and the way back,
// a whole install, and a damaged cabinet reported in a message box.
#include "installer/forms/frmServicePack.h"

#include "installer/install_journal.h"
#include "installer/install_marker.h"

#include "platform/system/settings.h"
#include "platform/views/forms/picture_box_widget.h"
#include "support/cabinet_files.h"
#include "support/file_bytes.h"
#include "support/file_lock_holder.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// SetUp builds an installed folder holding the old tavrel and Tips.txt, and an installer folder
// whose Ambrin18.cab carries new versions of both. It then shows the window on the installer
// folder. AppPath is left unset, so each test chooses whether the install folder is known.
class ServicePackWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        install = TestEnvironment::programFolder() + QStringLiteral("/installed");
        installer = TestEnvironment::programFolder() + QStringLiteral("/cd");
        QDir().mkpath(install);
        QDir().mkpath(installer);
        ASSERT_TRUE(FileBytes::write(install + QStringLiteral("/tavrel"), "old"));
        ASSERT_TRUE(FileBytes::write(install + QStringLiteral("/Tips.txt"), "old tips"));
        ASSERT_TRUE(CabinetFiles::make(installer + QStringLiteral("/Ambrin18.cab"),
                                       {{QStringLiteral("tavrel"), QByteArray("new program")},
                                        {QStringLiteral("Tips.txt"), QByteArray("new tips")}}));
        window = std::make_unique<frmServicePack>(installer);
        ASSERT_TRUE(WindowClicks::showWindow(window.get()));
    }

    // Stores the install folder as the AppPath setting. Without it, Next stops on the page asking
    // the user to run Tavrel once, as the abort test shows.
    void setAppPath()
    {
        Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("General"),
                              QStringLiteral("AppPath"), install);
    }

    // Step 1 is the welcome page: Back is off, Next and Cancel are on, and the progress picture is
    // hidden.
    void expectWelcomePage()
    {
        EXPECT_EQ(window->Label1->text(),
                  QStringLiteral("Welcome to the ServicePack Installer for Tavrel"));
        EXPECT_EQ(window->Label2->text(),
                  QStringLiteral("The ServicePack Installer(R) will upgrade Tavrel software with "
                                 "SP18. To continue, click Next."));
        EXPECT_TRUE(window->Label3->text().startsWith(QStringLiteral("WARNING:")));
        EXPECT_FALSE(window->cmdBack->isEnabled());
        EXPECT_TRUE(window->cmdNext->isEnabled());
        EXPECT_TRUE(window->cmdCancel->isEnabled());
        EXPECT_FALSE(window->picProg->isVisible());
        EXPECT_EQ(window->Step(), 1);
    }

    // An abort shows its reason in Label2 and sets Step 0. Back stays on so the user can return to
    // the welcome page, and Next is off.
    void expectAbortPage(const QString &text)
    {
        EXPECT_EQ(window->Label2->text(), text);
        EXPECT_EQ(window->Label3->text(), QStringLiteral("Press Cancel to exit"));
        EXPECT_TRUE(window->cmdBack->isEnabled());
        EXPECT_FALSE(window->cmdNext->isEnabled());
        EXPECT_TRUE(window->cmdCancel->isEnabled());
        EXPECT_EQ(window->Step(), 0);
    }

    QString install;
    QString installer;
    std::unique_ptr<frmServicePack> window;
};

TEST_F(ServicePackWindowTest, OpensOnTheWelcomePage)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ServicePack Installer for Tavrel SP18"));
    expectWelcomePage();
}

// Next without AppPath aborts and leaves tavrel old. After Back and setting AppPath, a second Next
// checks again and installs, so the check runs at each Next rather than once at start.
TEST_F(ServicePackWindowTest, AnAbortLeadsBackToTheWelcomePageAndNextChecksAgain)
{
    ASSERT_TRUE(WindowClicks::click(window->cmdNext));
    expectAbortPage(QStringLiteral("Before to install Service Pack SP18 please run once Tavrel"));
    EXPECT_EQ(FileBytes::read(install + QStringLiteral("/tavrel")), "old");

    ASSERT_TRUE(WindowClicks::click(window->cmdBack));
    expectWelcomePage();

    setAppPath();
    ASSERT_TRUE(WindowClicks::click(window->cmdNext));
    EXPECT_EQ(window->Label2->text(), QStringLiteral("Setup successfully done"));
    EXPECT_EQ(FileBytes::read(install + QStringLiteral("/tavrel")), "new program");
}

// Step 10 is the finished page, reached only through a whole install. qWaitFor is needed because
// the default button's click comes after the key event has returned.
TEST_F(ServicePackWindowTest, EnterOnTheWelcomePageInstallsAndFinishCloses)
{
    setAppPath();
    // The dialog gives Enter to its default button, which clicks itself a moment later.
    UserEvents::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Step() == 10; }, 5000));
    EXPECT_EQ(window->Label1->text(), QStringLiteral("ServicePack Installer for Tavrel"));
    EXPECT_EQ(window->Label2->text(), QStringLiteral("Setup successfully done"));
    EXPECT_EQ(window->Label3->text(), QStringLiteral("Press Finish to exit"));
    // Cancel is renamed Finish and takes the focus, which is why the second Enter below ends the
    // program.
    EXPECT_EQ(window->cmdCancel->text(), QStringLiteral("Finish"));
    EXPECT_TRUE(window->cmdCancel->isEnabled());
    EXPECT_TRUE(window->cmdCancel->hasFocus());
    EXPECT_FALSE(window->cmdNext->isEnabled());
    EXPECT_FALSE(window->cmdBack->isEnabled());
    EXPECT_FALSE(window->picProg->isVisible());
    EXPECT_EQ(window->Step(), 10);
    EXPECT_EQ(FileBytes::read(install + QStringLiteral("/Tips.txt")), "new tips");

    // Enter on the finished page ends the program through Finish, which has the focus.
    UserEvents::key(window.get(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
}

TEST_F(ServicePackWindowTest, FinishClosesTheWindow)
{
    setAppPath();
    // The click returns only after the install has run, so Step is already 10 without waiting.
    ASSERT_TRUE(WindowClicks::click(window->cmdNext));
    ASSERT_EQ(window->Step(), 10);
    ASSERT_TRUE(WindowClicks::click(window->cmdCancel));
    EXPECT_FALSE(window->isVisible());
}

// A close request that arrives while the install runs (the window handles its events between
// files) is refused: the install ends and reports as usual.
TEST_F(ServicePackWindowTest, TheWindowStaysOpenWhileTheInstallRuns)
{
    setAppPath();
    bool requested = false;
    // A zero timer fires only when events are handled, so the close request arrives during the
    // install, between files. Setting requested proves it really fired within the click.
    QTimer::singleShot(0, window.get(), [&] {
        requested = true;
        WindowClicks::closeWindow(window.get());
    });
    ASSERT_TRUE(WindowClicks::click(window->cmdNext));
    EXPECT_TRUE(requested);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Label2->text(), QStringLiteral("Setup successfully done"));
}

TEST_F(ServicePackWindowTest, ADamagedCabinetIsReportedAndNothingIsReplaced)
{
    setAppPath();
    const QString cab = installer + QStringLiteral("/Ambrin18.cab");
    // Two hundred bytes of 'z' replace the cabinet so that it can no longer be read. The prompter
    // expects one critical box with error 13 and answers OK.
    ASSERT_TRUE(FileBytes::write(cab, QByteArray(200, 'z')));
    ScopedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Run-time error '13':\n\nInvalid data."), MsgButtons::OK,
                          MsgIcon::Critical, 1, MsgResult::OK);

    ASSERT_TRUE(WindowClicks::click(window->cmdNext));

    // The abort page shows the same error with its source, and both installed files keep their old
    // contents.
    expectAbortPage(QStringLiteral("Error 13 (CabFile): Invalid data.\nInstallation aborted!"));
    EXPECT_EQ(FileBytes::read(install + QStringLiteral("/tavrel")), "old");
    EXPECT_EQ(FileBytes::read(install + QStringLiteral("/Tips.txt")), "old tips");
}

// A refusal that names many files is read whole on the page: it scrolls, it is not cut off.
TEST_F(ServicePackWindowTest, ALongRefusalIsReadWholeOnThePage)
{
    setAppPath();
    // SpTavrel is the installer's work folder. Thirty files it did not put there make the install
    // stop, and the refusal names each of them.
    const QString work = install + QStringLiteral("/SpTavrel");
    ASSERT_TRUE(QDir().mkpath(work));
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(FileBytes::write(work + QStringLiteral("/someone-elses-file-%1.txt").arg(i), "mine"));

    ASSERT_TRUE(WindowClicks::click(window->cmdNext));

    const QString told = window->Label2->text();
    EXPECT_TRUE(told.contains(QStringLiteral("someone-elses-file-29.txt"))) << told.toStdString();
    EXPECT_EQ(window->Label3->text(), QStringLiteral("Press Cancel to exit"));
    // Layout is settled before the label's height is compared with the height its text needs at
    // its width.
    UserEvents::settle();
    EXPECT_GE(window->Label2->height(), window->Label2->heightForWidth(window->Label2->width()))
        << "the text is cut off";
    auto *area = window->findChild<QScrollArea *>(QStringLiteral("Label2Area"));
    ASSERT_NE(area, nullptr);
    // A scroll range above zero shows the text is taller than the area, so the user reads the rest
    // by scrolling.
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    // The refusal leaves the foreign files as they were.
    EXPECT_EQ(FileBytes::read(work + QStringLiteral("/someone-elses-file-0.txt")), "mine");
}

TEST_F(ServicePackWindowTest, AFailedCopyIsReportedNeverAsSuccess)
{
    setAppPath();
    // Tips.txt is made read-only, so its copy fails partway through the install.
    QFile::setPermissions(install + QStringLiteral("/Tips.txt"), QFile::ReadOwner | QFile::ReadUser);

    ASSERT_TRUE(WindowClicks::click(window->cmdNext));

    EXPECT_TRUE(window->Label2->text().startsWith(QStringLiteral("Copying file Tips.txt failed:")))
        << window->Label2->text().toStdString();
    EXPECT_EQ(window->Label3->text(), QStringLiteral("Press Cancel to exit"));
    // After a failure Cancel is not renamed Finish, and tavrel still reads old.
    EXPECT_EQ(window->cmdCancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(FileBytes::read(install + QStringLiteral("/tavrel")), "old");
}

// An install cut off midway (the main program already replaced, a new library already in place)
// is put back when the installer starts, before its welcome page. One whose backup is gone, or
// whose file another program holds, is said, and nothing is changed; its journal stays for the
// next try.
TEST_F(ServicePackWindowTest, AStartPutsBackAnInterruptedInstallFirst)
{
    setAppPath();
    const QString work = install + QStringLiteral("/SpTavrel");
    const QString notPutBack =
        QStringLiteral("An installation in %1 was interrupted and could not be put back:\n"
                       "%3\n"
                       "Its backups stay in %2 for the next try.");
    // Each case gives the message expected at start: a put-back is told with an information icon,
    // a refusal with a critical one.
    struct Case {
        const char *name;
        bool backupKept;
        bool libraryHeld;
        QString text;
    };
    const Case cases[] = {
        {"backups kept", true, false,
         QStringLiteral("An installation in %1 was interrupted. The files it had replaced have "
                        "been put back as they were before it.")
             .arg(install)},
        {"a backup gone", false, false,
         QStringLiteral("An installation in %1 was interrupted, and the installer cannot put it "
                        "back: not every backup it needs is as the installation kept it:\n"
                        "tavrel: its backup %2/backup/0 is missing\n"
                        "These files are new, as the service pack brings them:\n"
                        "       - tavrel\n       - libnew.so\n"
                        "The installer puts nothing back and changes nothing. Put the backups "
                        "back in the folder %2/backup and start the installer again. To keep the "
                        "files as they stand, move the folder %2 away and start the installer "
                        "again: it then installs the service pack whole.")
             .arg(install, work)},
        {"a file held by a running program", true, true,
         notPutBack.arg(install, work,
                        QStringLiteral("libnew.so: it is in use by another program"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The work folder is cleared, so no case sees the backups left by the one before it.
        QDir(work).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("/backup")));
        if (c.backupKept) {
            // backup/0 keeps the old tavrel. Without it, the journal's backup for tavrel is
            // missing.
            ASSERT_TRUE(FileBytes::write(work + QStringLiteral("/backup/0"), "old"));
        }
        // Both files stand as the cut-off install left them: tavrel is replaced and libnew.so is
        // new.
        ASSERT_TRUE(FileBytes::write(install + QStringLiteral("/tavrel"), "new program"));
        ASSERT_TRUE(FileBytes::write(install + QStringLiteral("/libnew.so"), "new library"));
        // The journal names the new files as the install made them ready: they stand as it left
        // them.
        const auto target = [&](const QString &file, const QString &backup) {
            std::optional<PlacedFile> placed;
            const QByteArray brought =
                InstallMarker::digestAt(FolderHandle::openPath(install), file, &placed)
                    .value_or(QByteArray());
            return InstallJournal::Target{file, backup, brought, placed};
        };
        QString error;
        ASSERT_TRUE(InstallJournal::write(
            install,
            {{target(QStringLiteral("tavrel"), QStringLiteral("0")),
              target(QStringLiteral("libnew.so"), {})},
             {},
             {}},
            &error))
            << error.toStdString();
        // The holder lives to the end of the iteration, so libnew.so stays held while the window
        // starts.
        FileLockHolder holder;
        if (c.libraryHeld) {
            ASSERT_EQ(holder.holdOpen(install + QStringLiteral("/libnew.so")), QString());
        }
        // The install can be put back only when the backup is kept and nothing is held.
        const bool putBack = c.backupKept && !c.libraryHeld;
        ScopedPrompter prompts;
        prompts.expectMessage(c.text, MsgButtons::OK,
                              putBack ? MsgIcon::Information : MsgIcon::Critical, 1, MsgResult::OK);

        // Constructing the window runs the recovery before any click, and verifyDone checks that
        // the box came then.
        frmServicePack started(installer);

        prompts.verifyDone();
        EXPECT_EQ(started.Step(), 1);
        EXPECT_EQ(started.Label1->text(),
                  QStringLiteral("Welcome to the ServicePack Installer for Tavrel"));
        // After a put-back, the journal, the new library and the work folder are gone and tavrel
        // is old again. Otherwise they all stay as they were.
        EXPECT_EQ(InstallJournal::exists(install), !putBack);
        EXPECT_EQ(QFileInfo::exists(install + QStringLiteral("/libnew.so")), !putBack);
        EXPECT_EQ(FileBytes::read(install + QStringLiteral("/tavrel")),
                  putBack ? "old" : "new program");
        if (putBack) {
            EXPECT_FALSE(QFileInfo::exists(work));
        }
    }
}

} // namespace
