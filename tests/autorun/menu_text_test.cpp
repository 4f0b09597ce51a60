/*
 * Tests the autorun menu text functions. splitSections cuts a text into a general section after
 * "[0]" and up to four button sections after "[1]" to "[4]". splitCaption cuts one section at its
 * first ";" into a caption and a description. readMenuText loads Autorun.txt from a folder or
 * gives BuiltInText, and normPath trims a folder name and ends it in one "/". Table cases pin
 * exact section bounds, a random test checks that every section of many generated texts is a piece
 * of its text, and the file tests rewrite Autorun.txt in TestEnvironment::programFolder() in
 * order.
 */
#include "autorun/menu_text.h"
#include "support/file_bytes.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QDir>
#include <gtest/gtest.h>
#include <random>

namespace {

// One table case: its name becomes the test's suffix, and the expected general text, four buttons
// and count of buttons read are compared with what splitSections returns for text.
struct SplitCase {
    const char *name;
    QString text;
    QString general;
    // A case lists only the sections it expects filled; the rest of the array stays as empty
    // QStrings.
    std::array<QString, 4> buttons;
    int lastButtonRead;
};

class MenuSplitTest : public testing::TestWithParam<SplitCase> {};

// A whole menu with CR LF after every section; each break stays in the section it ends, and
// "[2]Two;Second" has no space after its ";".
const QString withLineBreaks = QStringLiteral(
    "[0]Title; General text\r\n[1]One; First\r\n[2]Two;Second\r\n[3]Three; Third\r\n[4]Exit; Bye\r\n");

} // namespace

TEST_P(MenuSplitTest, SectionsFollowTheMarkers)
{
    const SplitCase &c = GetParam();
    const AutorunMenu::MenuSections sections = AutorunMenu::splitSections(c.text);
    EXPECT_EQ(sections.general, c.general);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(sections.buttons[k], c.buttons[k]) << "button " << k + 1;
    EXPECT_EQ(sections.lastButtonRead, c.lastButtonRead);
}

// Nothing is read without "[0]", even when "[1]" is there, and text before "[0]" is dropped.
// Reading stops at the first missing number, so the last section read runs to the end of the text.
// "[5]" ends section 4 but is not read, and a marker inside prose still splits. "[01]" and "[ 1]"
// are not markers and stay in the text. The lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Texts, MenuSplitTest,
    testing::Values(
        SplitCase{"NoGeneralMarker", QStringLiteral("[1]A;b[2]C;d"), {}, {}, 0},
        SplitCase{"TextBeforeGeneralIsIgnored", QStringLiteral("junk[0]T;d[1]A;b"),
                  QStringLiteral("T;d"), {QStringLiteral("A;b")}, 1},
        // A gap in the numbering: section 1 runs to the end, "[3]" and all after it included.
        SplitCase{"GapEndsReading", QStringLiteral("[0]T;g[1]A;b[3]C;d"), QStringLiteral("T;g"),
                  {QStringLiteral("A;b[3]C;d")}, 1},
        SplitCase{"SectionFiveEndsSectionFour",
                  QStringLiteral("[0]g[1]a[2]b[3]c[4]d[5]e"), QStringLiteral("g"),
                  {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                   QStringLiteral("d")},
                  4},
        // The last section keeps its last character, with or without a final line break.
        SplitCase{"LastCharacterKept", QStringLiteral("[0]T;g[1]Exit; Bye."), QStringLiteral("T;g"),
                  {QStringLiteral("Exit; Bye.")}, 1},
        SplitCase{"LineBreaksStay", withLineBreaks, QStringLiteral("Title; General text\r\n"),
                  {QStringLiteral("One; First\r\n"), QStringLiteral("Two;Second\r\n"),
                   QStringLiteral("Three; Third\r\n"), QStringLiteral("Exit; Bye\r\n")},
                  4},
        SplitCase{"MarkerInsideGeneralEndsIt", QStringLiteral("[0]Press [1] to start"),
                  QStringLiteral("Press "), {QStringLiteral(" to start")}, 1},
        SplitCase{"MarkersMatchExactly", QStringLiteral("[0]T;g[01]x[ 1]y"),
                  QStringLiteral("T;g[01]x[ 1]y"), {}, 0},
        SplitCase{"EmptyText", QString(), {}, {}, 0}),
    [](const testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });

// Only blanks are trimmed: the tab before "Tab" and the CR LF after "text" stay. A text with no
// ";" is all description, and a second ";" belongs to the description.
TEST(MenuCaptionTest, CaptionAndDescriptionLoseSpacesOnly)
{
    struct Case {
        QString section, caption, description;
    } cases[] = {
        {QStringLiteral("Install TAVREL ; InstallShield will guide you."),
         QStringLiteral("Install TAVREL"), QStringLiteral("InstallShield will guide you.")},
        {QStringLiteral("   No separator here  "), QString(), QStringLiteral("No separator here")},
        {QStringLiteral("\tTab; text\r\n"), QStringLiteral("\tTab"), QStringLiteral("text\r\n")},
        {QStringLiteral("A;b;c"), QStringLiteral("A"), QStringLiteral("b;c")},
        {QStringLiteral(";"), QString(), QString()},
        {QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        const AutorunMenu::CaptionDescription split = AutorunMenu::splitCaption(c.section);
        // The section is streamed so that a failure names its case.
        EXPECT_EQ(split.caption, c.caption) << c.section.toStdString();
        EXPECT_EQ(split.description, c.description) << c.section.toStdString();
    }
}

// BuiltInText must split into five sections whose captions and descriptions match this table word
// for word.
TEST(MenuCaptionTest, BuiltInTextGivesItsTable)
{
    const AutorunMenu::MenuSections sections = AutorunMenu::splitSections(AutorunMenu::BuiltInText);
    const QString expected[5][2] = {
        {"TAVREL Installation CD",
         "TAVREL is a true proactive maintenance tool for rotating machinery."},
        {"Install TAVREL", "InstallShield will guide you to transfer on your computer all the "
                           "files required for a complete TAVREL software installation."},
        {"Install Service Pack",
         "If availabe, latest enhancement of the TAVREL software will be install."},
        {"Install Corvello",
         "Install a operating system updater and checker, suitable for any Windows OS."},
        {"Exit", "Exit from Installation procedure."}};
    for (int k = 0; k < 5; ++k) {
        // Row 0 comes from the general section and row k from buttons[k - 1], the section of
        // marker "[k]".
        const AutorunMenu::CaptionDescription split =
            AutorunMenu::splitCaption(k == 0 ? sections.general : sections.buttons[k - 1]);
        EXPECT_EQ(split.caption, expected[k][0]);
        EXPECT_EQ(split.description, expected[k][1]);
    }
    // All four buttons of the built-in text are read.
    EXPECT_EQ(sections.lastButtonRead, 4);
}

// readMenuText gives the file's whole text, or BuiltInText when the file is missing, empty or
// cannot be read as a file.
TEST(MenuFileTest, FileIsReadWholeOrReplacedByTheBuiltInText)
{
    const QString folder = TestEnvironment::programFolder();
    const QString file = folder + QStringLiteral("/Autorun.txt");
    // No Autorun.txt is expected in the folder before this first check.
    EXPECT_EQ(AutorunMenu::readMenuText(folder), AutorunMenu::BuiltInText) << "missing file";

    // A file of zero bytes counts as no text at all.
    ASSERT_TRUE(FileBytes::write(file, QByteArray()));
    EXPECT_EQ(AutorunMenu::readMenuText(folder), AutorunMenu::BuiltInText) << "empty file";

    // No final line break: the last character still belongs to the text.
    ASSERT_TRUE(FileBytes::write(file, "[0]Ger\xE4te;CD[1]Exit; Bye."));
    // The byte \xE4 must come back as "ä", so the file's bytes are not decoded as UTF-8, where a
    // lone 0xE4 is not valid.
    EXPECT_EQ(AutorunMenu::readMenuText(folder), QStringLiteral("[0]Geräte;CD[1]Exit; Bye."));
    // The folder with blanks around it, as a caller may give it.
    EXPECT_EQ(AutorunMenu::readMenuText(QStringLiteral("  ") + folder + QStringLiteral("/ ")),
              QStringLiteral("[0]Geräte;CD[1]Exit; Bye."));

    ASSERT_TRUE(FileBytes::write(file, "[0]A;b\r\n[1]C;d\r\n"));
    // The CR LF read from the file stays at the end of the section, as in the LineBreaksStay case.
    EXPECT_EQ(AutorunMenu::splitSections(AutorunMenu::readMenuText(folder)).buttons[0],
              QStringLiteral("C;d\r\n"));

    // A folder in the place of the file cannot be read: the built-in text.
    ASSERT_TRUE(QFile::remove(file));
    // mkpath makes a directory where the file was, so the path exists but cannot be read as a
    // file.
    ASSERT_TRUE(QDir().mkpath(file));
    EXPECT_EQ(AutorunMenu::readMenuText(folder), AutorunMenu::BuiltInText);
}

TEST(MenuFileTest, NormPathEndsInOneSeparator)
{
    // Blanks around the path are dropped and one "/" is added. A path already ending in "/",
    // including "/" alone, gets no second one.
    EXPECT_EQ(AutorunMenu::normPath(QStringLiteral(" /media/cd ")), QStringLiteral("/media/cd/"));
    EXPECT_EQ(AutorunMenu::normPath(QStringLiteral("/media/cd/")), QStringLiteral("/media/cd/"));
    EXPECT_EQ(AutorunMenu::normPath(QStringLiteral("/")), QStringLiteral("/"));
}

// Texts made at random from the characters that matter to the splitting: every section read is
// a piece of the text, and captions and descriptions never keep spaces at their ends.
TEST(MenuRandomTextTest, RandomTextsSplitIntoPiecesOfTheText)
{
    // These are the single characters that matter to the splitting. Whole markers "[0]" to "[2]"
    // are added so that real sections turn up more often than by chance joins of "[", a digit and
    // "]".
    const QStringList pieces{QStringLiteral("["), QStringLiteral("]"), QStringLiteral("0"),
                             QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                             QStringLiteral("4"), QStringLiteral("5"), QStringLiteral(";"),
                             QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("\r\n"),
                             QStringLiteral("[0]"), QStringLiteral("[1]"), QStringLiteral("[2]")};
    // The fixed seed makes every run build the same 3000 texts, so a failing round can be
    // repeated.
    std::mt19937 random(20261215);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // Lengths run from 0 to 39 pieces, so the empty text is among the cases.
        const int length = int(random() % 40);
        for (int k = 0; k < length; ++k)
            text += pieces[int(random() % pieces.size())];
        const AutorunMenu::MenuSections sections = AutorunMenu::splitSections(text);
        QStringList read{sections.general};
        for (const QString &button : sections.buttons)
            read << button;
        for (const QString &section : read) {
            // Every section, general and buttons alike, must be a substring of the text; empty
            // sections pass trivially.
            EXPECT_TRUE(text.contains(section)) << text.toStdString();
            const AutorunMenu::CaptionDescription split = AutorunMenu::splitCaption(section);
            for (const QString &part : {split.caption, split.description}) {
                // Only a space is checked, since splitCaption trims spaces but keeps tabs and line
                // breaks.
                EXPECT_FALSE(part.startsWith(QLatin1Char(' ')) || part.endsWith(QLatin1Char(' ')))
                    << text.toStdString();
            }
        }
        // Without "[0]" nothing may be read, whatever other markers the text holds.
        if (!text.contains(QStringLiteral("[0]"))) {
            EXPECT_TRUE(sections.general.isEmpty() && sections.lastButtonRead == 0);
        }
        // Stops at the first failing round and names it, rather than repeating the failure for
        // every later round.
        ASSERT_FALSE(HasFailure()) << "round " << round;
    }
}
