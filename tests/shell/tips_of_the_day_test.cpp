/*
 * Checks the tips of the day. The tests cover the per-language file path, the default file of
 * seven CRLF-ended tips, and how a file is split into tips. They also cover random choice, the
 * empty state when no file loads, the noting of a changed file length, and the start-up setting.
 * Tips takes a random source returning doubles, and most tests give it a fixed sequence, so each
 * choice can be predicted.
 */
#include "shell/tips_of_the_day.h"

#include "platform/system/settings.h"
#include "support/qstring_printer.h"
#include "tips_test_files.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <deque>
#include <gtest/gtest.h>

namespace {

using namespace TipOfTheDay;
using namespace TipsTestFiles;

// A file of its own in the program folder that the load tests write and read.
QString scratchTipsFile() { return QDir(TestEnvironment::programFolder()).filePath(QStringLiteral("tips.txt")); }

// Answers the numbers given, in order.
Tips::RandomSource sequence(std::deque<double> numbers)
{
    // The lambda is mutable so it can pop its own copy; it must be given at least as many numbers
    // as the tips object draws.
    return [numbers]() mutable {
        const double next = numbers.front();
        numbers.pop_front();
        return next;
    };
}

TEST(TipOfTheDay, TheFileOfALanguageLiesInTheProgramFolder)
{
    // The language number becomes part of the file name.
    EXPECT_EQ(TipsFilePath(0), QDir(TestEnvironment::programFolder()).filePath(QStringLiteral("Tavrel_TIP0.txt")));
    EXPECT_TRUE(TipsFilePath(3).endsWith(QStringLiteral("/Tavrel_TIP3.txt")));
}

TEST(TipOfTheDay, TheDefaultFileHoldsSevenTipsEachEndedByCrLf)
{
    ASSERT_TRUE(CreateTipsFile(scratchTipsFile()));
    QFile file(scratchTipsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Seven CRLF endings mean seven tips.
    EXPECT_EQ(bytes.count("\r\n"), 7);
    EXPECT_TRUE(bytes.startsWith("If a direct Internet connection is available"));
    EXPECT_TRUE(bytes.endsWith("a context sensitive help windows will appear.\r\n"));

    // One number is enough, because loading draws once.
    Tips tips(sequence({0.0}));
    ASSERT_TRUE(tips.LoadTips(scratchTipsFile()));
    EXPECT_EQ(tips.AllTips(), DefaultTips());
    EXPECT_EQ(tips.FileLength(), bytes.size());
}

TEST(TipOfTheDay, EveryLineIsATipEmptyOnesIncluded)
{
    // The byte \xe9 is read back as é, so the file is decoded as Latin-1; the empty line stays a
    // tip, and so does the last line without CRLF.
    writeBytes(scratchTipsFile(), "First\r\n\r\nThird caf\xe9\r\nLast without line end");
    Tips tips(sequence({0.0}));
    ASSERT_TRUE(tips.LoadTips(scratchTipsFile()));
    EXPECT_EQ(tips.AllTips(),
              (QStringList{"First", "", QStringLiteral("Third caf\u00e9"), "Last without line end"}));
    // A draw of 0.0 picks the first tip, so tip numbers start at 1.
    EXPECT_EQ(tips.CurrentTip(), 1);
}

TEST(TipOfTheDay, RandomTipsCoverTheWholeFileAndNextCanRepeat)
{
    writeBytes(scratchTipsFile(), "A\r\nB\r\nC\r\n");
    // With three tips each number maps to int(r*3)+1: 0.5 gives 2 (B), 0.34 gives 1.02 so B,
    // 0.999999 gives 2.99 so C, and 0.66 gives 1.98 so B; the two draws in a row of C show that a
    // tip can repeat.
    Tips tips(sequence({0.5, 0.0, 0.34, 0.999999, 0.999999, 0.66}));
    ASSERT_TRUE(tips.LoadTips(scratchTipsFile()));   // draws the first number
    QStringList shown{tips.CurrentText()};
    for (int i = 0; i < 5; ++i) {
        tips.ShowRandomTip();
        shown << tips.CurrentText();
    }
    EXPECT_EQ(shown, (QStringList{"B", "A", "B", "C", "C", "B"}));
    tips.ShowFirstTip();
    EXPECT_EQ(tips.CurrentText(), QStringLiteral("A"));
}

TEST(TipOfTheDay, ASingleTipIsAlwaysTheOneShown)
{
    writeBytes(scratchTipsFile(), "Only\r\n");
    // The default random source is used here, since any draw must land on the only tip.
    Tips tips;
    ASSERT_TRUE(tips.LoadTips(scratchTipsFile()));
    for (int i = 0; i < 10; ++i) {
        tips.ShowRandomTip();
        EXPECT_EQ(tips.CurrentText(), QStringLiteral("Only"));
    }
}

TEST(TipOfTheDay, NoFileKeepsTheListEmpty)
{
    Tips tips;
    EXPECT_FALSE(tips.LoadTips(QString()));
    EXPECT_FALSE(tips.LoadTips(scratchTipsFile()));
    tips.ShowRandomTip();
    tips.ShowFirstTip();
    // Number 0 and an empty text mean that no tip is shown.
    EXPECT_EQ(tips.CurrentTip(), 0);
    EXPECT_EQ(tips.CurrentText(), QString());
    EXPECT_EQ(tips.FileLength(), 0);
}

TEST(TipOfTheDay, AFileOfAnotherLengthIsNotedOnce)
{
    EXPECT_TRUE(NoteFileLength(120));
    EXPECT_EQ(option(QStringLiteral("Show Tips file lenght")),
              QStringLiteral("120"));
    EXPECT_FALSE(NoteFileLength(120));
    EXPECT_TRUE(NoteFileLength(121));
    // Stored text that is no number makes the next call count as a change and store the length
    // again.
    storeOption(QStringLiteral("Show Tips file lenght"), QStringLiteral("long"));
    EXPECT_TRUE(NoteFileLength(121)) << "a text that is no number counts as another length";
    EXPECT_FALSE(NoteFileLength(121));
}

TEST(TipOfTheDay, TheStartUpShowsTipsOnlyWhenTheSettingIsOne)
{
    // With nothing stored, tips are shown.
    EXPECT_TRUE(ShowTipsAtStartup());
    const std::pair<const char *, bool> cases[] = {
        {"1", true}, {" 1 ", true}, {"0", false}, {"2", false}, {"maybe", true}};
    for (const auto &[value, shown] : cases) {
        storeOption(QStringLiteral("Show Tips at Startup"),
                              QString::fromLatin1(value));
        EXPECT_EQ(ShowTipsAtStartup(), shown) << value;
    }
    // The setter stores "0" or "1".
    SetShowTipsAtStartup(false);
    EXPECT_EQ(option(QStringLiteral("Show Tips at Startup")), QStringLiteral("0"));
    SetShowTipsAtStartup(true);
    EXPECT_EQ(option(QStringLiteral("Show Tips at Startup")), QStringLiteral("1"));
}

} // namespace
