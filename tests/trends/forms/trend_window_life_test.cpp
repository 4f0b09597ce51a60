// The window life both trend-like windows share, over both kinds: opened into the child area,
// activation, Show bringing the open window forward, and the last one to close taking the
// shared windows with it.
#include "manualentry/forms/frmMETrend.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms_registry.h"
#include "shared/globals.h"
#include "support/plain_main_window.h"
#include "support/scripted_prompter.h"
#include "support/user_events.h"
#include "trends/forms/frmTrend.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One kind of trend-like window: its loaded name, its openers and what its closing reads.
struct TrendWindowKind {
    const char *name;
    QWidget *(*show)(MainWindowServices *, qint32);
    QWidget *(*open)(MainWindowServices *, qint32);
    void (*plotBesideMachine)(QWidget *);
};

const TrendWindowKind TrendKind{
    "frmTrend", [](MainWindowServices *main, qint32 id) -> QWidget * { return Trends::ShowTrendWindow(main, id); },
    [](MainWindowServices *main, qint32 id) -> QWidget * { return Trends::OpenTrendWindow(main, id); },
    [](QWidget *window) { static_cast<frmTrend *>(window)->setIsTrendSpectrum(true); }};
const TrendWindowKind METrendKind{
    "frmMETrend",
    [](MainWindowServices *main, qint32 id) -> QWidget * { return METrendWindows::ShowMETrendWindow(main, id); },
    [](MainWindowServices *main, qint32 id) -> QWidget * { return METrendWindows::OpenMETrendWindow(main, id); },
    [](QWidget *window) { static_cast<frmMETrend *>(window)->setIsTrendSpectrum(true); }};

// A window the trend windows share, loaded under its name while the test runs.
struct SharedStandIn {
    QPointer<QWidget> window = new QWidget;
    explicit SharedStandIn(const QString &name)
    {
        window->setAttribute(Qt::WA_DeleteOnClose);
        Forms::add(window, name);
        window->show();
    }
    ~SharedStandIn() { delete window.data(); }
    bool open() const { return window && window->isVisible(); }
};

class TrendWindowLifeTest : public testing::TestWithParam<bool> {
protected:
    ScopedPrompter prompts;
    PlainMainWindow main;
    // The kind under test first; the other kind beside it.
    const TrendWindowKind &kind = GetParam() ? TrendKind : METrendKind;
    const TrendWindowKind &other = GetParam() ? METrendKind : TrendKind;

    void SetUp() override
    {
        main.ownerWindow().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main.ownerWindow()));
    }

    void TearDown() override
    {
        main.childArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QMdiSubWindow *frameOf(QWidget *window) { return qobject_cast<QMdiSubWindow *>(window->parentWidget()); }
    CommandTool &tool(const char *name) { return *main.commandBar().tool(QString::fromLatin1(name)); }

    // Closes a window as its frame's close box does.
    void closeFrame(QWidget *window)
    {
        frameOf(window)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_P(TrendWindowLifeTest, OpensInTheChildAreaAndActivationReachesTheWindow)
{
    QPointer<QWidget> window = kind.open(&main, 5);
    QMdiSubWindow *frame = frameOf(window);
    ASSERT_TRUE(frame);
    EXPECT_EQ(Forms::nameOf(window), kind.name);
    EXPECT_TRUE(frame->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(window->isVisible());
    QWidget *beside = other.open(&main, 6);
    ASSERT_EQ(main.childArea().activeSubWindow(), frameOf(beside));

    // Clicking the window makes it the active child window; without values it has no notes.
    tool("butNotepad").setEnabled(true);
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, 4));
    EXPECT_EQ(main.childArea().activeSubWindow(), frame);
    EXPECT_FALSE(tool("butNotepad").enabled());

    closeFrame(window);
    EXPECT_TRUE(window.isNull());
}

TEST_P(TrendWindowLifeTest, ShowBringsForwardTheWindowThatShowsTheItem)
{
    QWidget *first = kind.show(&main, 5);
    ASSERT_TRUE(frameOf(first));
    QWidget *second = kind.show(&main, 6);
    ASSERT_NE(second, first);
    QWidget *otherKind = other.show(&main, 5);
    ASSERT_NE(otherKind, first) << "the same id of the other kind is another item";
    frameOf(first)->showMinimized();
    QMdiSubWindow *otherFrame = frameOf(otherKind);
    QTest::mouseClick(otherFrame, Qt::LeftButton, {}, QPoint(otherFrame->width() / 2, 4));
    ASSERT_EQ(main.childArea().activeSubWindow(), otherFrame);

    EXPECT_EQ(kind.show(&main, 5), first);
    EXPECT_EQ(main.childArea().activeSubWindow(), frameOf(first));
    EXPECT_FALSE(frameOf(first)->isMinimized());
    EXPECT_EQ(Forms::byName(QString::fromLatin1(kind.name)).size(), 2);

    // A quick view's window and a window of another main window are not brought forward.
    dynamic_cast<QuickViewFlag *>(second)->setIsQuickView(true);
    QWidget *third = kind.show(&main, 6);
    EXPECT_NE(third, second);
    PlainMainWindow elsewhere;
    QWidget *alone = kind.show(&elsewhere, 5);
    EXPECT_NE(alone, first);
    dynamic_cast<QuickViewFlag *>(second)->setIsQuickView(false);
    elsewhere.childArea().closeAllSubWindows();
}

TEST_P(TrendWindowLifeTest, TheLastTrendLikeWindowClosesTheSharedWindows)
{
    SharedStandIn description(QStringLiteral("frmDescription"));
    SharedStandIn notes(QStringLiteral("frmNotes"));
    SharedStandIn trendColours(QStringLiteral("frmSelColorTrend"));
    SharedStandIn meTrendColours(QStringLiteral("frmSelColorMETrend"));
    globals().DescriptionWindow = description.window.data();
    globals().NotesWindow = notes.window.data();
    const auto sharedOpen = [&] {
        return description.open() && notes.open() && trendColours.open() && meTrendColours.open();
    };

    // A window loaded under a trend-like name counts, whatever the case of the name.
    QPointer<QWidget> first = kind.open(&main, 5);
    {
        SharedStandIn otherCase(QString::fromLatin1(other.name).toUpper());
        closeFrame(first);
        ASSERT_TRUE(first.isNull());
        EXPECT_TRUE(sharedOpen()) << "a window loaded as " << other.name << " in capitals is still loaded";
    }

    // So does a window of the other kind.
    QWidget *last = kind.open(&main, 5);
    closeFrame(other.open(&main, 6));
    EXPECT_TRUE(sharedOpen()) << "the other kind's window was not the last";

    kind.plotBesideMachine(last);
    tool("butNotepad").setEnabled(true);
    tool("butWArrMachinePlots").setVisible(true);
    closeFrame(last);
    EXPECT_FALSE(description.open());
    EXPECT_FALSE(notes.open());
    EXPECT_FALSE(trendColours.open());
    EXPECT_FALSE(meTrendColours.open());
    EXPECT_FALSE(tool("butNotepad").enabled());
    EXPECT_FALSE(tool("butWArrMachinePlots").visible());
}

INSTANTIATE_TEST_SUITE_P(BothKinds, TrendWindowLifeTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Trend" : "METrend");
                         });

} // namespace
