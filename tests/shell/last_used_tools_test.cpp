/*
 * These tests cover how a popup button on the command bar picks the tool it repeats. Each test
 * gets a bar built in SetUp, writes a tool name into the LastKey settings section with store, and
 * asks LastToolOfButton through repeated. The cases cover the defaults with nothing stored, which
 * stored names count for each popup, the exact or case-insensitive matching of names, disabled and
 * inert tools, and SaveLastKey writing the setting and renewing the button's tip.
 */
#include "shell/last_used_tools.h"

#include "platform/windows/command_bar.h"
#include "platform/system/settings.h"
#include "shell/command_bar_layout.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Application name the settings are kept under; the last test shows SaveLastKey writes under this
// same name.
const QString App = QStringLiteral("Tavrel");

class LastUsedToolsTest : public testing::Test {
protected:
    CommandBar bar;

    // Each test gets its own bar from BuildCommandBar, so every tool named below can be looked up.
    void SetUp() override { modGeneral::BuildCommandBar(bar); }

    // Writes the tool name under the popup key ("Transfer", "View" or "Report") in the LastKey
    // section, as the code under test reads it.
    void store(const char *key, const char *tool)
    {
        Settings::SaveSetting(App, QStringLiteral("LastKey"), QString::fromLatin1(key),
                              QString::fromLatin1(tool));
    }
    // Returns an empty string when the button would repeat nothing.
    QString repeated(const char *button) const
    {
        return modGeneral::LastToolOfButton(bar, QString::fromLatin1(button));
    }
};

} // namespace

TEST_F(LastUsedToolsTest, AFreshInstallationRepeatsQuickViewAndMachineDescriptionButNoTransfer)
{
    // The Transfer button has no default, while View and Report fall back to a fixed tool.
    EXPECT_EQ(repeated("butTBTransfer"), QString());
    EXPECT_EQ(repeated("butTBView"), QStringLiteral("butVQuickView"));
    EXPECT_EQ(repeated("butTBReport"), QStringLiteral("butRMachineDesc"));
}

TEST_F(LastUsedToolsTest, StoredToolsAreRepeatedOnlyWhenTheirPopupHoldsThemAndTheyCanBeUsed)
{
    struct Case {
        const char *key;
        const char *stored;
        const char *button;
        const char *expected;
    };
    // Rows store into shared keys, so a later row overwrites an earlier row's value for the same
    // popup; each row only asks a button of the key it just wrote.
    const Case cases[] = {
        {"Transfer", "butTManualEntry", "butTBTransfer", "butTManualEntry"},
        {"Transfer", "butRouteDR", "butTBTransfer", "butRouteDR"},
        {"Transfer", "butTDataLogging", "butTBTransfer", "butTDataLogging"},
        // The loader shares the popup but is no transfer window.
        {"Transfer", "butTLoader", "butTBTransfer", ""},
        // The Transfer names are compared exactly.
        {"Transfer", "BUTROUTEDR", "butTBTransfer", ""},
        // View and Report take any name of their popup, and the bar's spelling is dispatched.
        {"View", "butvselection", "butTBView", "butVSelection"},
        {"Report", "butRUnmeasured", "butTBReport", "butRUnmeasured"},
        {"Report", "butRPrinterSetup", "butTBReport", "butRPrinterSetup"},
        // A tool of another popup, or no tool at all.
        {"View", "butRJobReport", "butTBView", ""},
        {"Report", "butNoSuchTool", "butTBReport", ""},
        // The button names are compared exactly; other buttons repeat nothing.
        {"View", "butVSelection", "BUTTBVIEW", ""},
        {"View", "butVSelection", "butTBEdit", ""},
    };
    for (const Case &c : cases) {
        store(c.key, c.stored);
        // The streamed names identify the failing row.
        EXPECT_EQ(repeated(c.button), QString::fromLatin1(c.expected))
            << c.key << " " << c.stored << " " << c.button;
    }
}

TEST_F(LastUsedToolsTest, ADisabledOrInertToolIsNotRepeated)
{
    store("View", "butVSelection");
    // A stored tool that is disabled on the bar makes the button repeat nothing.
    bar.tool(QStringLiteral("butVSelection"))->setEnabled(false);
    EXPECT_EQ(repeated("butTBView"), QString());

    bar.tool(QStringLiteral("butVSelection"))->setEnabled(true);
    // Enabled again, but inert, and still not repeated.
    bar.tool(QStringLiteral("butVSelection"))->setInert(true);
    EXPECT_EQ(repeated("butTBView"), QString()) << "a tool whose window is not there yet";
}

TEST_F(LastUsedToolsTest, StoringTheLastToolWritesItAndRenewsTheButtonsTip)
{
    // The caption is set before saving because the button's tip is taken from the stored tool's
    // caption.
    bar.tool(QStringLiteral("butRJobReport"))->setCaption(QStringLiteral("Job report"));
    modGeneral::SaveLastKey(bar, QStringLiteral("Report"), QStringLiteral("butRJobReport"));
    EXPECT_EQ(Settings::GetSetting(App, QStringLiteral("LastKey"), QStringLiteral("Report")),
              QStringLiteral("butRJobReport"));
    EXPECT_EQ(bar.tool(QStringLiteral("butTBReport"))->tipText(), QStringLiteral("Job report"));
    EXPECT_EQ(repeated("butTBReport"), QStringLiteral("butRJobReport"));
}
