// The built installer program started on its own from the program folder of the build, offscreen.
#include "support/built_program.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

TEST(AmbrinProgram, StartsAndStaysOnItsWindowUntilEnded)
{
    QProcessEnvironment environment = BuiltProgram::offscreenEnvironment();
    // Its own folder (where it looks for its cabinet) and settings belong to the test.
    environment.insert(QStringLiteral("TAVREL_HOME"), TestEnvironment::programFolder());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), TestEnvironment::settingsFolder());
    // The wizard waits for the user: the program must still be running, not ended or crashed.
    EXPECT_TRUE(BuiltProgram::keepsRunning(BuiltProgram::path(QStringLiteral("ambrin")),
                                           environment, 2000));
}
