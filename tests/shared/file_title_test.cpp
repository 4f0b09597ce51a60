/*
 * Checks modGeneral::GetFileTitle against a table of paths: the title is the text after the last
 * backslash, cut at its first point, so a path ending in a backslash or starting its name with a
 * point gives an empty title.
 */
#include "shared/file_title.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

TEST(GetFileTitle, DropsFoldersAndEverythingFromTheFirstPoint)
{
    struct Case {
        const char *path;
        const char *title;
    };
    const Case cases[] = {
        {R"(C:\data\plant.2010.lv3)", "plant"},   // the first point ends the title
        {R"(C:\a.b\file)", "file"},               // points in folders do not count
        {R"(C:\data\name.)", "name"},
        {R"(C:\data\.lv3)", ""},
        {"plain", "plain"},
        {R"(C:\data\)", ""},
        {"/home/user/plant.lv3", "/home/user/plant"},   // "/" separates nothing
        {"", ""},
    };
    // Streaming the path after each check names the failing case in the test output.
    for (const Case &c : cases)
        EXPECT_EQ(modGeneral::GetFileTitle(QString::fromUtf8(c.path)), QString::fromUtf8(c.title))
            << c.path;
}
