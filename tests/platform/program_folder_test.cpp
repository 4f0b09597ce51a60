#include "platform/program_folder.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

TEST(ProgramFolder, FollowsTavrelHomeAndMapsWindowsPaths)
{
    EXPECT_EQ(ProgramFolder::path(), TestEnvironment::programFolder());
    EXPECT_EQ(ProgramFolder::file(QStringLiteral("\\Data\\TDemo.lv3")),
              TestEnvironment::programFolder() + QStringLiteral("/Data/TDemo.lv3"));
    EXPECT_EQ(ProgramFolder::file(QStringLiteral("Tavrel.ini")),
              TestEnvironment::programFolder() + QStringLiteral("/Tavrel.ini"));
}
