// The status rules of the checker as a table.
#include "checker/file_status.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace FileStatusTest {

using namespace CheckerStatus;

// The cases follow that order. A missing file is Missing whatever its versions or times. An
// existing file with the same version text is OK. Otherwise its day, rounded to the nearest whole
// day, must not be earlier than the expected day.
TEST(StatusRules, JudgeExistenceThenVersionThenDay)
{
    struct StatusCase {
        const char *what;
        bool exists;
        const char *found;
        // Times are day numbers with a fraction of a day, and only the rounded day counts: 40000.9
        // and 40001.2 are both day 40001, so they count as the same day.
        double foundTime;
        const char *expected;
        double expectedTime;
        FileStatus status;
    };
    // Version texts are compared with case, so "1.0a" and "1.0A" differ and the days decide.
    const StatusCase cases[] = {
        {"missing with equal versions", false, "", 0, "", 0, FileStatus::Missing},
        {"missing whatever the times", false, "", 0, "1.0", 0, FileStatus::Missing},
        {"same version", true, "6.0.1", 100, "6.0.1", 50000, FileStatus::OK},
        {"no version either side", true, "", 0, "", 40000, FileStatus::OK},
        {"other version, same day", true, "6.0.2", 40000.9, "6.0.1", 40001.2, FileStatus::OK},
        {"other version, a day earlier", true, "6.0.2", 39999.9, "6.0.1", 40001.2, FileStatus::OldVersion},
        {"case differs: the times decide", true, "1.0a", 39000, "1.0A", 40000, FileStatus::OldVersion},
        {"case differs, newer", true, "1.0a", 40000, "1.0A", 40000, FileStatus::OK},
        {"expected time 0", true, "2", 1, "1", 0, FileStatus::OK},
        // Noon rounds to the even day: 40000.5 is day 40000, 40001.5 day 40002.
        {"noon to even, down", true, "2", 40000.5, "1", 40000.4, FileStatus::OK},
        {"noon to even, below", true, "2", 40000.5, "1", 40000.6, FileStatus::OldVersion},
        {"noon to even, up", true, "2", 40001.5, "1", 40002.4, FileStatus::OK},
    };
    // The enum is compared as int, and each case's text goes into the failure message, so a
    // failing row names itself.
    for (const StatusCase &c : cases)
        EXPECT_EQ(int(decideStatus(c.exists, QString::fromLatin1(c.found), c.foundTime,
                                   QString::fromLatin1(c.expected), c.expectedTime)),
                  int(c.status))
            << c.what;
    EXPECT_EQ(statusText(FileStatus::OK), QStringLiteral("OK"));
    EXPECT_EQ(statusText(FileStatus::OldVersion), QStringLiteral("Old version"));
    EXPECT_EQ(statusText(FileStatus::Missing), QStringLiteral("Missing"));
}

// An absolute folder is upper-cased together with the name. An empty or relative folder is joined
// under the checker's folder, which keeps its own case. So "Data/" with "TDemo.lv3" gives
// /home/site/Tavrel/DATA/TDEMO.LV3.
TEST(StatusRules, ARowWhoseFolderIsNotAbsoluteNamesAFileOfTheCheckersFolder)
{
    struct PathCase {
        const char *folder, *name, *path;
    };
    const PathCase cases[] = {
        {"/opt/other/", "Lib.so", "/OPT/OTHER/LIB.SO"},
        {"", "tavrel", "/home/site/Tavrel/TAVREL"},
        {"Data/", "TDemo.lv3", "/home/site/Tavrel/DATA/TDEMO.LV3"},
    };
    for (const PathCase &c : cases)
        EXPECT_EQ(expectedPath(QStringLiteral("/home/site/Tavrel"), QString::fromLatin1(c.folder),
                               QString::fromLatin1(c.name)),
                  QString::fromLatin1(c.path))
            << c.folder << c.name;
}

} // namespace FileStatusTest
