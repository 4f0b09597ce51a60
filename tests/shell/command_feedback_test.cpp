// Commands of the main window that cannot do their work tell why, or show disabled, instead of
// doing nothing visible: the printer set-up without a printer, the help without its file or a
// viewer, the firmware loader without its program.
#include "platform/system/program_folder.h"
#include "shared/globals.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/main_commands.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "main_window_clicks.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace CommandFeedbackTest {

// Takes the files that the desktop would open; a viewer that is `broken` cannot show them.
class DesktopViewer : public QObject {
    Q_OBJECT
public:
    explicit DesktopViewer(bool broken = false)
    {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this,
                                        broken ? "noSuchViewer" : "open");
    }
    ~DesktopViewer() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class CommandFeedback : public testing::Test {
protected:
    ScopedPrompter prompts;   // outlives the window
    std::unique_ptr<frmMain> window;

    void SetUp() override { globals().ServerConnected = true; }

    // The main window as the program makes it, shown, once the program folder is laid.
    void showWindow()
    {
        window = std::make_unique<frmMain>();
        InstallMainCommands(*window);
        window->setWindowState(Qt::WindowNoState);
        window->resize(1024, 768);
        window->show();
    }

    void clickMenu(const char *menu, const char *tool)
    {
        EXPECT_TRUE(MainWindowClicks::clickMenuCommand(*window, menu, tool)) << tool;
    }

    static QString programFile(const char *name)
    {
        return ProgramFolder::path() + u'/' + QString::fromLatin1(name);
    }
};

TEST_F(CommandFeedback, PrinterSetUpWithoutAPrinterSaysSo)
{
    globals().PrinterPage.PrinterPresent = false;
    showWindow();
    prompts.expectMessage(QStringLiteral("No printer is set up on this computer."), MsgButtons::OK,
                          MsgIcon::Information, 1, MsgResult::OK);
    clickMenu("butReport", "butRPrinterSetup");
    prompts.verifyDone();
}

TEST_F(CommandFeedback, EveryHelpCommandNamesTheHelpFileItLookedForOrCouldNotShow)
{
    struct Case {
        const char *name;
        bool present;
        bool viewerBroken;
        QString message;   // empty: the viewer shows the file
    };
    const QString file = programFile("Tavrel.chm");
    const QString shown = QDir::toNativeSeparators(file);
    const Case cases[] = {
        {"missing", false, false, "The help file is missing. It was looked for at\n" + shown},
        {"no viewer", true, true,
         "The help file " + shown + " cannot be shown: no program to show it is set up on this "
                                    "computer."},
        {"shown", true, false, {}},
    };
    showWindow();
    window->HelpFile = file;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        if (c.present) {
            QFile help(file);
            ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        }
        DesktopViewer viewer(c.viewerBroken);
        for (int i = 0; i < 3 && !c.message.isEmpty(); ++i)
            prompts.expectMessage(c.message, MsgButtons::OK, MsgIcon::Exclamation, 1,
                                  MsgResult::OK, window->windowTitle());
        clickMenu("butHelp", "butHContents");
        clickMenu("butHelp", "butHSearch");
        EXPECT_TRUE(MainWindowClicks::clickToolButton(*window, "bandToolBar", "butTBHelp"));
        prompts.verifyDone();
        const QUrl url = QUrl::fromLocalFile(file);
        EXPECT_EQ(viewer.opened,
                  c.message.isEmpty() ? QList<QUrl>({url, url, url}) : QList<QUrl>());
    }
}

TEST_F(CommandFeedback, TheLoaderCommandShowsDisabledWithoutItsProgramAndStartsItWhenThere)
{
    const QString ran = programFile("loader-ran");
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "with the program" : "without the program");
        if (present) {
            // The program writes a file in its working folder, the program folder.
            QFile loader(programFile("brennik"));
            ASSERT_TRUE(loader.open(QIODevice::WriteOnly));
            loader.write("#!/bin/sh\ntouch loader-ran\n");
            loader.close();
            loader.setPermissions(loader.permissions() | QFile::ExeOwner);
        }
        showWindow();
        QAction *tool = window->ABar2View().action(QStringLiteral("butTLoader"));
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->isEnabled(), present);

        clickMenu("butTransfer", "butTLoader");
        if (present)
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ran); }, 5000));
        else
            EXPECT_FALSE(QFile::exists(ran));
        EXPECT_TRUE(prompts.log().empty());
        window.reset();
    }
}

} // namespace CommandFeedbackTest

#include "command_feedback_test.moc"
