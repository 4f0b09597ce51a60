/*
 * Checks which windows OpenServer unloads. The fixture opens a fresh connection registry and makes
 * the demo measurement file. load() shows a window, adds it to Forms under a name and keeps it in
 * windows, and loadedNames() reads the Forms names back in their order. With true, the test
 * compares the names left and the visibility of the dropped windows after the call; with false,
 * every window stays loaded and shown.
 */
#include "support/connection_fixtures.h"
#include "database/connection/open_database.h"
#include "platform/windows/forms_registry.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"

#include <QCloseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A window that cancels its own closing, as a trend window of a quick view does.
class StubbornWindow : public QWidget {
protected:
    // Ignoring the close event keeps the widget open when it is asked to close.
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

class OpenServerWindowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ConnectionFixtures::createAndOpenRegistry();
        ConnectionFixtures::makeMeasurementFile(ConnectionFixtures::demoPath());
    }

    QWidget *load(const QString &name, bool stubborn = false)
    {
        // The fixture owns each window through windows, which destroys the widgets when the test
        // ends.
        windows.push_back(stubborn ? std::make_unique<StubbornWindow>()
                                   : std::make_unique<QWidget>());
        QWidget *window = windows.back().get();
        // The window is shown before it is added, so isVisible after the call tells whether
        // OpenServer hid it.
        window->show();
        Forms::add(window, name);
        return window;
    }

    QStringList loadedNames() const
    {
        QStringList names;
        for (QObject *window : Forms::all())
            names << Forms::nameOf(window);
        return names;
    }

    std::vector<std::unique_ptr<QWidget>> windows;
};

TEST_F(OpenServerWindowsTest, UnloadsAllButTheFirstAndTheWindowsOfTheOpen)
{
    load(QStringLiteral("frmDatabaseEdit"));   // the first loaded window is never looked at
    load(QStringLiteral("frmSplash"));
    QWidget *trend = load(QStringLiteral("frmTrend"));
    load(QStringLiteral("frmMain"));
    load(QStringLiteral("frmChangeBase"));
    // frmQuickView refuses its close, and the test expects it still listed after the call.
    load(QStringLiteral("frmQuickView"), true);
    QWidget *maintenance = load(QStringLiteral("frmMaintenance"));   // the caller goes too

    ScopedPrompter prompts;
    EXPECT_TRUE(ModShareConnection::OpenServer(true));
    EXPECT_EQ(loadedNames(), (QStringList{"frmDatabaseEdit", "frmSplash", "frmMain",
                                          "frmChangeBase", "frmQuickView"}));
    EXPECT_FALSE(trend->isVisible());
    EXPECT_FALSE(maintenance->isVisible());
}

TEST_F(OpenServerWindowsTest, LeavesEveryWindowWhenNotAsked)
{
    load(QStringLiteral("frmMain"));
    QWidget *trend = load(QStringLiteral("frmTrend"));
    ScopedPrompter prompts;
    EXPECT_TRUE(ModShareConnection::OpenServer(false));
    EXPECT_EQ(loadedNames(), (QStringList{"frmMain", "frmTrend"}));
    EXPECT_TRUE(trend->isVisible());
}

} // namespace
