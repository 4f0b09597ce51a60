// The tip of the day on a first start, on a real X screen with a window manager (openbox, started
// by the test), which maximises the main window and frames and places the tip by its own rules
// after the program has shown them.
#include "platform/windows/forms_registry.h"
#include "platform/system/program_folder.h"
#include "shared/printer_page.h"
#include "shell/forms/default_printer.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/frmSelectLanguage.h"
#include "shell/forms/frmTip.h"
#include "shell/forms/program.h"
#include "shell/startup_modal.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace TipOnScreenTest {

bool waitFor(const std::function<bool()> &condition, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// Openbox on the test's X screen for the life of the object.
class WindowManager {
public:
    WindowManager()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (program.isEmpty())
            return;
        process.start(program, {QStringLiteral("--sm-disable")});
        if (!process.waitForStarted(5000))
            return;
        // It manages windows once a window shown anew gets its frame; one shown before it
        // started may stay without.
        const QDeadlineTimer deadline(10000);
        while (!running && !deadline.hasExpired()) {
            QWidget probe;
            probe.resize(200, 100);
            probe.show();
            running = waitFor([&] { return probe.frameGeometry() != probe.geometry(); }, 500);
        }
    }
    ~WindowManager()
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    bool running = false;

private:
    QProcess process;
};

} // namespace TipOnScreenTest

TEST(TipOnScreen, OnTheFirstStartTheTipIsCentredOnTheMaximisedMainWindow)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "this test runs on an X screen (xvfb-run), not offscreen";
    TipOnScreenTest::WindowManager openbox;
    ASSERT_TRUE(openbox.running) << "openbox did not start managing the screen";
    ScopedPrompter prompts;
    // A first start: the messages database is there, Tavrel.ini is not.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVREL_BIN_DIR "/MessageTL.mdb"),
                            ProgramFolder::file(QStringLiteral("MessageTL.mdb"))));
    const QString demo = ProgramFolder::file(QStringLiteral("\\Data\\TDemo.lv3"));
    QDir().mkpath(QFileInfo(demo).path());
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVREL_BIN_DIR "/Data/TDemo.lv3"), demo));
    bool languageAsked = false;
    whenModalShown<frmSelectLanguage>([&](frmSelectLanguage &choice) {
        languageAsked = true;
        QTest::mouseClick(choice.Command1, Qt::LeftButton);
    });

    SetPrinterReader(DefaultPrinter::read);
    ASSERT_TRUE(modGeneral::Main());
    const std::unique_ptr<frmMain> main(MainForm.data());
    ASSERT_TRUE(main);
    EXPECT_TRUE(languageAsked);
    QPointer<frmTip> tip = Forms::firstLoaded<frmTip>(QStringLiteral("frmTip"));
    ASSERT_TRUE(tip) << "no tip of the day on the first start";

    const QScreen *screen = main->screen();
    ASSERT_TRUE(screen);
    const QRect available = screen->availableGeometry();
    ASSERT_TRUE(TipOnScreenTest::waitFor(
        [&] {
            return main->frameGeometry() == available && tip && tip->windowHandle()
                   && tip->windowHandle()->isExposed();
        },
        20000))
        << "the main window was not maximised, or the tip never showed";
    // The window manager is done with both once the tip's centre stays where it is.
    const auto centreOffset = [&] { return tip->frameGeometry().center() - available.center(); };
    TipOnScreenTest::waitFor([&] { return centreOffset().manhattanLength() <= 4; }, 8000);
    QTest::qWait(200);

    const QPoint offset = centreOffset();
    EXPECT_LE(std::abs(offset.x()), 2) << "tip frame " << tip->frameGeometry().x() << ","
                                       << tip->frameGeometry().y() << " on " << available.width()
                                       << "x" << available.height();
    EXPECT_LE(std::abs(offset.y()), 2) << "tip frame " << tip->frameGeometry().x() << ","
                                       << tip->frameGeometry().y() << " on " << available.width()
                                       << "x" << available.height();

    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QString folder = QStringLiteral(TAVREL_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/tip_of_the_day.png")));

    modGeneral::ShutDownProgram();
    prompts.verifyDone();
}
