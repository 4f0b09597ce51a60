#include "support/built_program.h"
#include "support/test_environment.h"
#include "translator/messages_fixture.h"

#include <gtest/gtest.h>

// The built editor starts on its own on the main program beside it and stays open until ended.
TEST(LexorinProgramTest, StartsFromTheBuildAndKeepsRunning)
{
    TranslatorFixture::makeMainProgram(TestEnvironment::programFolder());
    EXPECT_TRUE(BuiltProgram::keepsRunning(BuiltProgram::path(QStringLiteral("lexorin")),
                                           BuiltProgram::offscreenEnvironment()));
}
