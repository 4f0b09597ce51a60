#include "shared/globals.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What one run of windows keeps for the next (the manual-entry settings clipboard, the route
// editor's kind and route, the keypad and its trend window, the installed report-design editor
// and keypad trend, the lines table's frequency unit) lives in the globals, so that a reset
// forgets all of it and no test sees what an earlier one left.
TEST(Globals, ResetForgetsWhatTheWindowsKept)
{
    auto keypad = std::make_unique<QObject>();
    Globals &g = globals();
    g.MESettingsClipboard.IsFilled = true;
    g.MESettingsClipboard.UnitStr = QStringLiteral("bar");
    g.MESettingsClipboard.values[0] = 5;
    g.RouteEditTypeRoute = 4;
    g.RouteEditRouteID = 17;
    g.KeypadWindow = keypad.get();
    g.Hooks.ReportDesignEditor = [](int, QWidget *) {};
    g.FrequencyInHz = false;

    resetGlobals();

    const Globals &fresh = globals();
    EXPECT_FALSE(fresh.MESettingsClipboard.IsFilled);
    EXPECT_TRUE(fresh.MESettingsClipboard.UnitStr.isEmpty());
    EXPECT_EQ(fresh.MESettingsClipboard.values[0], 0);
    EXPECT_EQ(fresh.RouteEditTypeRoute, 2);
    EXPECT_EQ(fresh.RouteEditRouteID, 0);
    EXPECT_TRUE(fresh.KeypadWindow.isNull());
    EXPECT_FALSE(fresh.Hooks.ReportDesignEditor);
    EXPECT_TRUE(fresh.FrequencyInHz);
}

} // namespace
