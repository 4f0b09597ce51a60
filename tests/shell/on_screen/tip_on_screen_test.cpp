// The tip of the day on a first start, on a real X screen with a window manager (openbox, started
// by the test), which maximises the main window and frames the tip after the program has shown
// them: the tests wait until the window manager is done, then look where the tip stands, or drag
// it away with the pointer as a person does.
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
#include <optional>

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

// The window's frame once the window manager is done with it: the frame has stood still for
// half a second. nullopt when it did not come to rest within 20 seconds.
std::optional<QRect> settledFrame(const QWidget &window)
{
    QRect last = window.frameGeometry();
    QDeadlineTimer still(500);
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (window.frameGeometry() != last) {
            last = window.frameGeometry();
            still.setRemainingTime(500);
        } else if (still.hasExpired()) {
            return last;
        }
    }
    return std::nullopt;
}

// Drags the window by its title bar with the pointer, as a person does: the pointer's press,
// moves and release go through the X server (xdotool), and the window manager moves the
// window. Empty when the drag was made, else what went wrong.
QString dragTitleBar(const QWidget &window, QPoint by)
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        return QStringLiteral("xdotool is not installed");
    const QRect frame = window.frameGeometry();
    const QPoint grip(frame.center().x(), (frame.top() + window.geometry().top()) / 2);
    const auto to = [](QPoint at) {
        return QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync"),
                           QString::number(at.x()), QString::number(at.y())};
    };
    // A hand takes its time: a pause after the press and between the moves, half a second in
    // all.
    const QStringList pause{QStringLiteral("sleep"), QStringLiteral("0.05")};
    QStringList arguments = to(grip) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")};
    constexpr int Steps = 10;
    for (int step = 1; step <= Steps; ++step)
        arguments += pause + to(grip + by * step / Steps);
    arguments += pause + QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
    QProcess drag;
    drag.start(xdotool, arguments);
    if (!drag.waitForStarted(5000))
        return QStringLiteral("xdotool did not start");
    // The program goes on serving its windows meanwhile, as it would under a person's drag.
    if (!waitFor([&] { return drag.state() == QProcess::NotRunning; }, 20000))
        return QStringLiteral("xdotool did not end");
    if (drag.exitStatus() != QProcess::NormalExit || drag.exitCode() != 0)
        return QStringLiteral("xdotool failed: ") + QString::fromLocal8Bit(drag.readAllStandardError());
    return {};
}

void saveScreenshot(const QString &name)
{
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QString folder = QStringLiteral(TAVREL_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + name));
}

// Tavrel started for the first time on the X screen under openbox: the language asked, the main
// window maximised and the tip of the day shown over it, framed by the window manager.
class FirstStart : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "this test runs on an X screen (xvfb-run), not offscreen";
        ASSERT_TRUE(openbox.running) << "openbox did not start managing the screen";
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
        main.reset(MainForm.data());
        ASSERT_TRUE(main);
        EXPECT_TRUE(languageAsked);
        tip = Forms::firstLoaded<frmTip>(QStringLiteral("frmTip"));
        ASSERT_TRUE(tip) << "no tip of the day on the first start";
        ASSERT_TRUE(main->screen());
        available = main->screen()->availableGeometry();
        ASSERT_TRUE(waitFor(
            [&] {
                return main->frameGeometry() == available && tip && tip->windowHandle()
                       && tip->windowHandle()->isExposed()
                       && tip->frameGeometry() != tip->geometry();
            },
            20000))
            << "the main window was not maximised, or the tip never showed framed";
    }
    void TearDown() override
    {
        if (main)
            modGeneral::ShutDownProgram();
        prompts.verifyDone();
    }

    WindowManager openbox;
    ScopedPrompter prompts;
    std::unique_ptr<frmMain> main;
    QPointer<frmTip> tip;
    QRect available;
};

} // namespace TipOnScreenTest

using TipOnScreenTest::FirstStart;

TEST_F(FirstStart, TheTipIsCentredOnTheMaximisedMainWindow)
{
    const std::optional<QRect> frame = TipOnScreenTest::settledFrame(*tip);
    ASSERT_TRUE(frame) << "the window manager did not come to rest";
    const QPoint offset = frame->center() - available.center();
    EXPECT_LE(std::abs(offset.x()), 2) << "tip frame " << frame->x() << "," << frame->y() << " on "
                                       << available.width() << "x" << available.height();
    EXPECT_LE(std::abs(offset.y()), 2) << "tip frame " << frame->x() << "," << frame->y() << " on "
                                       << available.width() << "x" << available.height();
    TipOnScreenTest::saveScreenshot(QStringLiteral("tip_of_the_day.png"));
}

// The user drags the tip away as soon as it shows: it stays where it was put.
TEST_F(FirstStart, TheTipStaysWhereTheUserMovesItAtOnce)
{
    const QPoint by(-300, -200);
    const QRect before = tip->frameGeometry();
    const QString failure = TipOnScreenTest::dragTitleBar(*tip, by);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    const std::optional<QRect> frame = TipOnScreenTest::settledFrame(*tip);
    ASSERT_TRUE(frame) << "the window manager did not come to rest";
    const QPoint missed = frame->topLeft() - (before.topLeft() + by);
    EXPECT_LE(missed.manhattanLength(), 2) << "tip frame " << frame->x() << "," << frame->y()
                                           << ", moved from " << before.x() << "," << before.y();
    TipOnScreenTest::saveScreenshot(QStringLiteral("tip_of_the_day_moved.png"));

    // The main window restored from maximised: the tip stays where the user put it.
    main->showNormal();
    ASSERT_TRUE(TipOnScreenTest::waitFor([&] { return main->frameGeometry() != available; }, 20000));
    const std::optional<QRect> after = TipOnScreenTest::settledFrame(*tip);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->topLeft(), frame->topLeft());
}
