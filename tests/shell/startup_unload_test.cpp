#include "platform/windows/forms_registry.h"
#include "shared/closing_consent.h"
#include "shared/quick_view_flag.h"
#include "shared/forms/child_forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

QStringList closed;   // the windows in the order they closed

// A loaded window that notes when it closes and can refuse to.
class TestWindow : public QWidget {
public:
    TestWindow(const QString &name, const QString &label) : label(label)
    {
        Forms::add(this, name);
    }
    bool refuse = false;
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (refusesNow()) {
            event->ignore();
            return;
        }
        closed << label;
        event->accept();
        if (onClose)
            onClose();
    }
    virtual bool refusesNow() const { return refuse; }

private:
    QString label;
};

// A trend window: refuses to close while a quick view holds it.
class TestTrend : public TestWindow, public QuickViewFlag {
public:
    using TestWindow::TestWindow;
    bool IsQuickView() const override { return quickView; }
    void setIsQuickView(bool embedded) override { quickView = embedded; }

private:
    bool refusesNow() const override { return quickView || refuse; }
    bool quickView = false;
};

// A quick view: as it closes it lets go of its embedded trend window and unloads it.
class TestQuickView : public TestWindow {
public:
    TestQuickView(const QString &label, TestTrend *embedded)
        : TestWindow(QStringLiteral("frmQuickView"), label), embedded(embedded)
    {
        embedded->setIsQuickView(true);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        TestWindow::closeEvent(event);
        embedded->setIsQuickView(false);
        modGeneral::UnloadForm(embedded);
    }

private:
    TestTrend *embedded;
};

QStringList asked;   // the windows asked whether they may close, in order

// A window that holds something to store: asked, it notes the question and answers as set; its
// own close takes the answer the close under way holds, or asks.
class TestConsent : public TestWindow, public ClosingConsent {
public:
    TestConsent(const QString &label, bool agrees)
        : TestWindow(QStringLiteral("frmNotePad"), label), agrees(agrees), label(label)
    {
    }
    HeldAnswer askToClose() override
    {
        asked << label;
        return agrees ? HeldAnswer::Go : HeldAnswer::Keep;
    }
    bool agrees;

protected:
    bool refusesNow() const override
    {
        return CloseDecision::answerOf(const_cast<TestConsent *>(this)) == HeldAnswer::Keep;
    }

private:
    QString label;
};

class UnloadChildFormsTest : public testing::Test {
protected:
    std::vector<std::unique_ptr<QWidget>> windows;

    void SetUp() override
    {
        closed.clear();
        asked.clear();
    }

    template <typename Window, typename... Args>
    Window *load(Args &&...args)
    {
        auto window = std::make_unique<Window>(std::forward<Args>(args)...);
        Window *raw = window.get();
        raw->show();
        windows.push_back(std::move(window));
        return raw;
    }

    static QStringList loadedNames()
    {
        QStringList names;
        for (QObject *window : Forms::all())
            names << Forms::nameOf(window);
        return names;
    }
};

} // namespace

TEST_F(UnloadChildFormsTest, QuickViewsCloseFirstThenTheOthersInLoadOrderButTheMainWindowStays)
{
    TestWindow *main = load<TestWindow>(QStringLiteral("frmMain"), QStringLiteral("main"));
    TestTrend *embedded = load<TestTrend>(QStringLiteral("frmTrend"), QStringLiteral("quick trend"));
    load<TestWindow>(QStringLiteral("frmDatabaseEdit"), QStringLiteral("editor"));
    load<TestTrend>(QStringLiteral("frmTrend"), QStringLiteral("trend"));
    load<TestQuickView>(QStringLiteral("quick view"), embedded);
    load<TestWindow>(QStringLiteral("frmNotePad"), QStringLiteral("notes"));

    EXPECT_TRUE(modGeneral::UnloadChildForms());

    EXPECT_EQ(closed, QStringList({"quick view", "quick trend", "editor", "trend", "notes"}));
    EXPECT_EQ(loadedNames(), QStringList({"frmMain"}));
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(UnloadChildFormsTest, AWindowStillMarkedAsQuickViewIsReleasedAndClosed)
{
    load<TestWindow>(QStringLiteral("FRMMAIN"), QStringLiteral("main"));
    TestTrend *trend = load<TestTrend>(QStringLiteral("frmMETrend"), QStringLiteral("me trend"));
    trend->setIsQuickView(true);

    EXPECT_TRUE(modGeneral::UnloadChildForms());

    EXPECT_FALSE(trend->IsQuickView());
    EXPECT_EQ(closed, QStringList({"me trend"}));
    EXPECT_EQ(loadedNames(), QStringList({"FRMMAIN"}));
}

// A window that asks nothing first and refuses only in its close (a transfer under way).
TEST_F(UnloadChildFormsTest, AWindowThatRefusesStaysLoadedAndTheRestStillClose)
{
    TestWindow *stubborn = load<TestWindow>(QStringLiteral("frmRoute"), QStringLiteral("route"));
    stubborn->refuse = true;
    load<TestWindow>(QStringLiteral("frmOptions"), QStringLiteral("options"));

    EXPECT_FALSE(modGeneral::UnloadChildForms());

    EXPECT_EQ(closed, QStringList({"options"}));
    EXPECT_EQ(loadedNames(), QStringList({"frmRoute"}));
    EXPECT_TRUE(stubborn->isVisible());
}

TEST_F(UnloadChildFormsTest, CalledFromAModalDialogItClosesThatDialogToo)
{
    load<TestWindow>(QStringLiteral("frmMain"), QStringLiteral("main"));
    QDialog dialog;
    Forms::add(&dialog, QStringLiteral("frmOptions"));
    QTimer::singleShot(0, [] { EXPECT_TRUE(modGeneral::UnloadChildForms()); });

    dialog.exec();   // returns only once the dialog is closed

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(loadedNames(), QStringList({"frmMain"}));
}

TEST_F(UnloadChildFormsTest, AWindowDeletedByAnotherOnesCloseIsNotTouchedAgain)
{
    load<TestWindow>(QStringLiteral("frmMain"), QStringLiteral("main"));
    TestWindow *owner = load<TestWindow>(QStringLiteral("frmMachineExchange"), QStringLiteral("owner"));
    QPointer<TestWindow> helper = new TestWindow(QStringLiteral("frmP"), QStringLiteral("helper"));
    helper->show();
    owner->onClose = [&helper] { delete helper.data(); };

    EXPECT_TRUE(modGeneral::UnloadChildForms());

    EXPECT_TRUE(helper.isNull());
    EXPECT_EQ(closed, QStringList({"owner"}));
    EXPECT_EQ(loadedNames(), QStringList({"frmMain"}));
}

// The close of every window is one decision: every window that holds something is asked first,
// in load order, and the first that keeps its close stops it: no window after it is asked, and no
// window closes, the windows that ask nothing included. When every window agrees, each is asked
// once and all close. The answers go with the decision: the next close asks again.
struct ConsentCase {
    const char *name;
    bool secondAgrees;
    QStringList asked, closed, left;
};

class UnloadAsOneDecision : public UnloadChildFormsTest,
                            public testing::WithParamInterface<ConsentCase> {};

TEST_P(UnloadAsOneDecision, TheFirstWindowKeptStopsEveryClose)
{
    const ConsentCase &c = GetParam();
    load<TestWindow>(QStringLiteral("frmMain"), QStringLiteral("main"));
    load<TestTrend>(QStringLiteral("frmTrend"), QStringLiteral("trend"));
    load<TestConsent>(QStringLiteral("alarm panel"), true);
    auto *second = load<TestConsent>(QStringLiteral("route panel"), c.secondAgrees);
    load<TestConsent>(QStringLiteral("notes"), true);

    EXPECT_EQ(modGeneral::UnloadChildForms(), c.left == QStringList({"frmMain"}));

    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(closed, c.closed);
    EXPECT_EQ(loadedNames(), c.left);
    for (const auto &window : windows)
        EXPECT_EQ(window->isVisible(), c.left.size() > 1 || window.get() == windows.front().get());

    if (c.left.size() == 1)
        return;
    // The next close asks each window again, and closes them when they all agree now.
    asked.clear();
    second->agrees = true;
    EXPECT_TRUE(modGeneral::UnloadChildForms());
    EXPECT_EQ(asked, QStringList({"alarm panel", "route panel", "notes"}));
    EXPECT_EQ(loadedNames(), QStringList({"frmMain"}));
}

INSTANTIATE_TEST_SUITE_P(
    , UnloadAsOneDecision,
    testing::Values(ConsentCase{"AllAgree", true,
                                {"alarm panel", "route panel", "notes"},
                                {"trend", "alarm panel", "route panel", "notes"},
                                {"frmMain"}},
                    ConsentCase{"OneKeeps", false,
                                {"alarm panel", "route panel"},
                                {},
                                {"frmMain", "frmTrend", "frmNotePad", "frmNotePad", "frmNotePad"}}),
    [](const testing::TestParamInfo<ConsentCase> &info) { return std::string(info.param.name); });

// An end no window can stop asks each window once: one kept by its answer is not asked again
// when another window that closes it asks (an editor its description window), and the window
// stays with what it holds.
TEST_F(UnloadChildFormsTest, AnEndNoWindowCanStopAsksAWindowKeptOnceAlthoughAnotherClosesIt)
{
    load<TestWindow>(QStringLiteral("frmMain"), QStringLiteral("main"));
    auto *description = load<TestConsent>(QStringLiteral("description"), false);
    auto *editor = load<TestWindow>(QStringLiteral("frmDatabaseEdit"), QStringLiteral("editor"));
    // The editor closes the description window as it closes, and keeps its own close when that
    // window keeps its.
    editor->onClose = [description] { description->close(); };

    modGeneral::CloseChildFormsRegardless();

    EXPECT_EQ(asked, QStringList({"description"}));
    EXPECT_EQ(closed, QStringList({"editor"}));
    EXPECT_EQ(loadedNames(), QStringList({"frmMain", "frmNotePad"}));
}
