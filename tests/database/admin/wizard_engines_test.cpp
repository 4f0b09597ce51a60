// What the create-database wizard shows for each engine, and the captions its labels can take.
#include "database/admin/wizard_engines.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using CreateDatabase::WizardEngine;

// Expected values for engines 1 to 4, one row each. Engine 1 has the server "(Local)" and the
// fixed user "SA", and takes its path from a setting. Engine 3 alone shows "Service name" and
// "Database name (UserID)" and hides the path. Engine 4 has a fixed login and "Database files
// path".
TEST(WizardEngines, EachEngineHasItsLoginAndCaptions)
{
    const struct {
        int engine;
        const char *server, *user;
        bool fixed;
        const char *serverCaption, *nameCaption, *pathCaption;
        bool pathShown, pathFromSetting;
    } cases[] = {
        {1, "(Local)", "SA", true, "Server name", "Database name", "Database file path in local server", true,
         true},
        {2, "", "", false, "Server name", "Database name", "Database file path in remote server", true, false},
        {3, "", "", false, "Service name", "Database name (UserID)", "Database file path in local server", false,
         false},
        {4, "MS Access", "admin", true, "Server name", "Database name", "Database files path", true, true},
    };
    // SCOPED_TRACE puts the engine id on any failure inside this loop.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.engine);
        const std::optional<WizardEngine> got = CreateDatabase::WizardEngineOf(c.engine);
        // The assertion stops this case before got-> is read on an empty optional.
        ASSERT_TRUE(got);
        EXPECT_EQ(got->server, QLatin1String(c.server));
        EXPECT_EQ(got->adminUser, QLatin1String(c.user));
        EXPECT_EQ(got->loginFixed, c.fixed);
        EXPECT_EQ(got->serverCaption, QLatin1String(c.serverCaption));
        EXPECT_EQ(got->nameCaption, QLatin1String(c.nameCaption));
        EXPECT_EQ(got->pathCaption, QLatin1String(c.pathCaption));
        EXPECT_EQ(got->pathShown, c.pathShown);
        EXPECT_EQ(got->pathFromSetting, c.pathFromSetting);
    }
    // Ids outside 1 to 4, zero and negative included, give an empty optional.
    for (int other : {0, 5, -1})
        EXPECT_FALSE(CreateDatabase::WizardEngineOf(other)) << other;
}

// EveryCaption takes a pointer to a WizardEngine member and gives each value it holds once. The
// path caption is shared by engines 1 and 3 but is expected only once. The expected lists follow
// engine order.
TEST(WizardEngines, EveryCaptionOfALabelOnce)
{
    EXPECT_EQ(CreateDatabase::EveryCaption(&WizardEngine::serverCaption),
              (QStringList{"Server name", "Service name"}));
    EXPECT_EQ(CreateDatabase::EveryCaption(&WizardEngine::nameCaption),
              (QStringList{"Database name", "Database name (UserID)"}));
    EXPECT_EQ(CreateDatabase::EveryCaption(&WizardEngine::pathCaption),
              (QStringList{"Database file path in local server", "Database file path in remote server",
                           "Database files path"}));
}

} // namespace
