#include "support/built_program.h"
#include "support/file_bytes.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

// The built program starts on its own from the program folder of the build, with the menu
// text beside it, and keeps running until it is ended.
TEST(AutorunProgramTest, StartsFromTheBuildAndKeepsRunning)
{
    ASSERT_TRUE(FileBytes::write(TestEnvironment::programFolder() + QStringLiteral("/Autorun.txt"),
                                 "[0]Test CD; Welcome[4]Exit; Bye"));
    QProcessEnvironment environment = BuiltProgram::offscreenEnvironment();
    environment.insert(QStringLiteral("TAVREL_HOME"), TestEnvironment::programFolder());
    EXPECT_TRUE(
        BuiltProgram::keepsRunning(BuiltProgram::path(QStringLiteral("autorun")), environment));
}
