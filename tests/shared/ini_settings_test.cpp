/*
 * Checks how Tavrel.ini is written and read. WriteDefaultIni lays down a fixed Windows-1252 file
 * with CRLF line ends. ReadIniSettings fills the trend line widths, the help-file path and the
 * hidden edit mode into the globals, and the readIni helpers turn one key into a number or its
 * default. The file read is the one in the per-user AppPath folder when that setting is stored,
 * otherwise the program folder's, while the hidden mode switch comes only from the program
 * folder's file. StampUserSettings stores the program folder as AppPath, so after it IniFilePath
 * and ProgramIniFilePath agree.
 */
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "shared/ini_settings.h"
#include "support/file_bytes.h"
#include "support/test_environment.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Application name under which the per-user settings AppPath, ServicePack and Version are stored
// and read back.
const QString app = QStringLiteral("Tavrel");

class IniSettingsTest : public testing::Test {
protected:
    // Taken when the fixture is built, before each test body runs, so it names the program
    // folder's file as the environment gives it at that moment.
    QString ini = modGeneral::ProgramIniFilePath();

    // ASSERT_TRUE in a void helper ends only the helper on failure; the calling test goes on, and
    // its later expectations fail in turn.
    void writeIni(const QByteArray &bytes) { ASSERT_TRUE(FileBytes::write(ini, bytes)); }
};

} // namespace

TEST_F(IniSettingsTest, DefaultFileIsWrittenByteForByte)
{
    // A program folder with a character of the code page shows the file is Windows-1252.
    const QString folder = TestEnvironment::programFolder() + QStringLiteral("/Geräte");
    QDir().mkpath(folder);
    // Pointing TAVREL_HOME at the folder moves ProgramIniFilePath there, as the assertion below
    // checks.
    qputenv("TAVREL_HOME", folder.toLocal8Bit());
    const QString path = modGeneral::ProgramIniFilePath();
    ASSERT_EQ(path, folder + QStringLiteral("/Tavrel.ini"));

    // A longer file written first, so the exact byte comparison below also proves that the default
    // file replaces the old content rather than overwriting only its start.
    ASSERT_TRUE(FileBytes::write(path, QByteArray(2000, 'x')));

    ASSERT_TRUE(modGeneral::WriteDefaultIni(path));
    // The expected bytes hold the single code-page byte for ä after the test folder, not a UTF-8
    // pair, so a UTF-8 writer fails the comparison.
    const QByteArray folderBytes = TestEnvironment::programFolder().toLocal8Bit() + "/Ger\xE4te";
    const QByteArray expected = "[General]\r\n"
                                "Language=0\r\n"
                                "MessageLvx=" + folderBytes + "/MessageTL.mdb\r\n"
                                "TranslateMode=0\r\n"
                                "; TranslateMode=0 Un-translated message will be shown in English\r\n"
                                "; TranslateMode=1 Un-translated message will be shown like #NoMessage = Message in English\r\n"
                                "; TranslateMode=2 Un-translated message can be edited on fly\r\n"
                                "HelpFile=" + folderBytes + "/Tavrel.chm\r\n"
                                "\r\n"
                                "[Trends]\r\n"
                                "Buffer=24\r\n"
                                "OverallLineWidth=2\r\n"
                                "BCLineWidth=2\r\n"
                                "\r\n";
    EXPECT_EQ(FileBytes::read(path), expected);

    // The second argument sets the written Language; read back with default 1, it gives 3.
    ASSERT_TRUE(modGeneral::WriteDefaultIni(path, 3));
    EXPECT_EQ(modGeneral::readIniByte(path, QStringLiteral("General"), QStringLiteral("Language"), 1), 3);
}

TEST_F(IniSettingsTest, DefaultFileReadsBackAsTheDefaults)
{
    ASSERT_TRUE(modGeneral::WriteDefaultIni(ini));
    // Widths set away from the defaults, so reading 2 shows that the values came from the file.
    globals().TrendOverallLineWidth = 7;
    globals().TrendBCLineWidth = 7;
    modGeneral::ReadIniSettings();
    EXPECT_EQ(globals().HelpFilePath, ProgramFolder::file(QStringLiteral("Tavrel.chm")));
    EXPECT_EQ(globals().TrendOverallLineWidth, 2);
    EXPECT_EQ(globals().TrendBCLineWidth, 2);
    EXPECT_FALSE(globals().HiddenEditMode);
    // Buffer is not kept in the globals; it is read straight from the file, within 1 to 32767,
    // with default 24.
    EXPECT_EQ(modGeneral::readIniWholeNumber(ini, QStringLiteral("Trends"), QStringLiteral("Buffer"), 24, 1, 32767), 24);
}

TEST_F(IniSettingsTest, LineWidthRule)
{
    struct Case {
        const char *value;
        int expected;
    };
    // The width is read from the value's leading number, rounded half to even (2.5 gives 2, 3.5
    // gives 4, 9.5 gives 10) and held to at most 10 (12 gives 10); text with no leading number
    // gives 0.
    const Case cases[] = {
        {"2", 2}, {"12", 10}, {"10", 10}, {"9.4", 9}, {"9.5", 10}, {"2.5", 2}, {"3.5", 4},
        {"0", 0}, {"abc", 0}, {"", 0}, {"5 px", 5}, {"-3", -3}, {"1e9999", 10}, {"-1e9999", 0},
    };
    for (const Case &c : cases) {
        // Both keys get the same value, so one rule is checked for both widths.
        writeIni(QByteArray("[Trends]\r\nOverallLineWidth=") + c.value + "\r\nBCLineWidth=" + c.value + "\r\n");
        modGeneral::ReadIniSettings();
        EXPECT_EQ(globals().TrendOverallLineWidth, c.expected) << c.value;
        EXPECT_EQ(globals().TrendBCLineWidth, c.expected) << c.value;
    }
}

TEST_F(IniSettingsTest, FileWithoutTrendsGivesTheTrendDefaults)
{
    writeIni("[General]\r\nLanguage=1\r\n");
    // Non-default widths before the read: a file without a Trends section must still set them back
    // to 2.
    globals().TrendOverallLineWidth = 5;
    globals().TrendBCLineWidth = 5;
    modGeneral::ReadIniSettings();
    EXPECT_EQ(globals().TrendOverallLineWidth, 2);
    EXPECT_EQ(globals().TrendBCLineWidth, 2);
    EXPECT_EQ(modGeneral::readIniWholeNumber(ini, QStringLiteral("Trends"), QStringLiteral("Buffer"), 24, 1, 32767), 24);
}

TEST_F(IniSettingsTest, HiddenModeSwitch)
{
    struct Case {
        QByteArray file;
        bool expected;
    };
    // The switch is on when the value contains KWQ in any letter case, as the mixed third case
    // shows; a blank inside, a commented line, another key or another section leave it off.
    const Case cases[] = {
        {"[General]\r\nORV=KWQ\r\n", true},
        {"[General]\r\nORV=kwq\r\n", true},
        {"[General]\r\norv=xxKwQ123\r\n", true},
        {"[General]\r\nORV=KW Q\r\n", false},
        {"[General]\r\nORV=0\r\n", false},
        {"[General]\r\nORV=\r\n", false},
        {"[General]\r\n; ORV=KWQ\r\n", false},
        {"[General]\r\nLanguage=1\r\n", false},
        {"[Trends]\r\nORV=KWQ\r\n", false},
    };
    for (const Case &c : cases) {
        writeIni(c.file);
        // Starting from the opposite value makes the read assign the result in both directions,
        // not only set it or only clear it.
        globals().HiddenEditMode = !c.expected;
        modGeneral::ReadIniSettings();
        EXPECT_EQ(globals().HiddenEditMode, c.expected) << c.file.toStdString();
    }
}

TEST_F(IniSettingsTest, HiddenModeSwitchIsReadFromTheInstallationOnly)
{
    // The per-user "AppPath" may name any folder; the switch there does not count, and the one
    // of the program folder counts wherever "AppPath" points.
    const QString other = TestEnvironment::programFolder() + QStringLiteral("/elsewhere");
    QDir().mkpath(other);
    Settings::SaveSetting(app, QStringLiteral("General"), QStringLiteral("AppPath"), other);
    struct Case {
        QByteArray installed;
        QByteArray elsewhere;
        bool expected;
    };
    // In the second case an empty installed file keeps the switch off, even though the AppPath
    // folder's file would turn it on.
    const Case cases[] = {
        {"[General]\r\nORV=0\r\n", "[General]\r\nORV=KWQ\r\n", false},
        {"", "[General]\r\nORV=KWQ\r\n", false},
        {"[General]\r\nORV=KWQ\r\n", "[General]\r\nORV=0\r\n", true},
    };
    for (const Case &c : cases) {
        writeIni(c.installed);
        ASSERT_TRUE(FileBytes::write(other + QStringLiteral("/Tavrel.ini"), c.elsewhere));
        globals().HiddenEditMode = !c.expected;
        modGeneral::ReadIniSettings();
        EXPECT_EQ(globals().HiddenEditMode, c.expected) << c.installed.toStdString();
    }
}

TEST_F(IniSettingsTest, HelpFilePath)
{
    // An empty HelpFile gives an empty path, not the program-folder default.
    writeIni("[General]\r\nHelpFile=\r\n");
    modGeneral::ReadIniSettings();
    EXPECT_EQ(globals().HelpFilePath, QString());

    // Key names match in any letter case, and the blanks around the value are dropped.
    writeIni("[General]\r\nhelpfile = /usr/share/doc/tavrel/Tavrel.chm \r\n");
    modGeneral::ReadIniSettings();
    EXPECT_EQ(globals().HelpFilePath, QStringLiteral("/usr/share/doc/tavrel/Tavrel.chm"));
}

TEST_F(IniSettingsTest, StampsLocateTheInstallation)
{
    Settings::SaveSetting(app, QStringLiteral("General"), QStringLiteral("AppPath"), QStringLiteral("/old/place"));
    EXPECT_EQ(modGeneral::IniFilePath(), QStringLiteral("/old/place/Tavrel.ini"));

    // After a move of the program folder the next start stamps the new folder first.
    modGeneral::StampUserSettings();
    // Section and key given in lower case still find the values stamped under General and AppPath.
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("general"), QStringLiteral("apppath")),
              ProgramFolder::path());
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("General"), QStringLiteral("ServicePack")),
              QStringLiteral("18"));
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("General"), QStringLiteral("Version")),
              QStringLiteral("3.0.0"));
    // Once stamped, AppPath is the program folder, so both paths name the same file.
    EXPECT_EQ(modGeneral::IniFilePath(), modGeneral::ProgramIniFilePath());
}

TEST_F(IniSettingsTest, ReadingFollowsAppPath)
{
    // Without a stamp the program folder is used, with its help-file default.
    modGeneral::ReadIniSettings();
    // With no AppPath stored, the help path defaults to Tavrel.chm in the program folder.
    EXPECT_EQ(globals().HelpFilePath, ProgramFolder::file(QStringLiteral("Tavrel.chm")));

    const QString other = TestEnvironment::programFolder() + QStringLiteral("/other");
    QDir().mkpath(other);
    Settings::SaveSetting(app, QStringLiteral("General"), QStringLiteral("AppPath"), other);
    modGeneral::ReadIniSettings();
    // The AppPath folder has no ini file yet, so the help path is the default built from that
    // folder.
    EXPECT_EQ(globals().HelpFilePath, other + QStringLiteral("/Tavrel.chm"));

    ASSERT_TRUE(FileBytes::write(other + QStringLiteral("/Tavrel.ini"), "[Trends]\r\nOverallLineWidth=6\r\n"));
    modGeneral::ReadIniSettings();
    EXPECT_EQ(globals().TrendOverallLineWidth, 6);
}

TEST_F(IniSettingsTest, NumberKeysFallBackToTheirDefault)
{
    struct Case {
        const char *value; // nullptr: key missing
        int whole;         // readIniByte
        int leading;       // readIniLeadingByte
    };
    // readIniByte reads the trimmed whole value as a number, rounded half to even, and keeps it
    // only within 0 to 255, else the default 9. readIniLeadingByte reads only the leading number:
    // it gives 0 when there is none, and the default when the number falls outside 0 to 255 or the
    // key is missing.
    const Case cases[] = {
        {"3", 3, 3},       {" 4 ", 4, 4},     {"2.5", 2, 2},     {"3.5", 4, 4},
        {"1e2", 100, 100}, {"255", 255, 255}, {"256", 9, 9},     {"-1", 9, 9},
        {"abc", 9, 0},     {"", 9, 0},        {"1 mode", 9, 1},  {"1,000", 9, 1},
        {"nan", 9, 0},     {nullptr, 9, 9},
    };
    for (const Case &c : cases) {
        // A null value writes the section without the key, to test the missing-key default.
        writeIni(c.value ? QByteArray("[General]\r\nKey=") + c.value + "\r\n" : QByteArray("[General]\r\n"));
        const QString key = QStringLiteral("Key");
        const QString general = QStringLiteral("General");
        EXPECT_EQ(modGeneral::readIniByte(ini, general, key, 9), c.whole) << (c.value ? c.value : "(missing)");
        EXPECT_EQ(modGeneral::readIniLeadingByte(ini, general, key, 9), c.leading)
            << (c.value ? c.value : "(missing)");
    }
}
