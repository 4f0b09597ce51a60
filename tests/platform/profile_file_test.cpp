/*
 * Checks ProfileFile, which reads and writes keys in INI-style files and writes whole text files,
 * against the bytes on disk. Each test works on one file in the test program folder: writeBytes
 * lays down the starting bytes, the call under test runs, and readBytes or readString shows the
 * result. Reading covers names, blanks, comments, duplicate keys, line ends, encoding and length;
 * writing covers edits that keep the rest of the file byte for byte and its own line ends, refusal
 * of names or values that would break the file, and reported failures.
 */
#include "platform/system/profile_file.h"
#include "support/file_bytes.h"
#include "support/test_environment.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class ProfileFileTest : public testing::Test {
protected:
    QString path = TestEnvironment::programFolder() + QStringLiteral("/Tavrel.ini");

    // ASSERT inside a void helper returns only from the helper, so a failed write still lets the
    // calling test go on.
    void writeBytes(const QByteArray &bytes) { ASSERT_TRUE(FileBytes::write(path, bytes)); }
    QByteArray readBytes() { return FileBytes::read(path); }
};

} // namespace

TEST_F(ProfileFileTest, ReadingRule)
{
    // 300 characters, more than the 254 that reading keeps.
    const QByteArray longValue(300, 'x');
    struct Case {
        const char *why;
        QByteArray file;
        QString section;
        QString key;
        QString expected;
    };
    // Each case writes its own file and reads one key with 'default' as the fallback: names are
    // trimmed and compared without case, the value is what follows the first '=' trimmed, lines
    // whose first non-blank is ';' are skipped, the first matching key wins, and bytes are read as
    // Windows-1252.
    const Case cases[] = {
        {"plain value", "[General]\r\nLanguage=3\r\n", "General", "Language", "3"},
        {"present but empty gives empty", "[General]\r\nHelpFile=\r\n", "General", "HelpFile", ""},
        {"blank value gives empty", "[General]\r\nHelpFile=   \t\r\n", "General", "HelpFile", ""},
        {"blanks around names and value", "[ General ]\r\n  Language \t=  2 5 \r\n", "General", "Language", "2 5"},
        {"names without regard to case", "[GENERAL]\r\nlanguage=4\r\n", "general", "LANGUAGE", "4"},
        {"missing key", "[General]\r\nLanguage=3\r\n", "General", "ORV", "default"},
        {"key of another section", "[General]\r\nBuffer=9\r\n[Trends]\r\n", "Trends", "Buffer", "default"},
        {"key before any section", "Buffer=9\r\n[Trends]\r\n", "Trends", "Buffer", "default"},
        {"missing section", "[General]\r\nLanguage=3\r\n", "Trends", "Buffer", "default"},
        {"comment is no key", "[General]\r\n;Language=5\r\n ; ORV=KWQ\r\n", "General", "ORV", "default"},
        {"semicolon inside a value stays", "[General]\r\nORV=a ; b\r\n", "General", "ORV", "a ; b"},
        {"first equals sign splits", "[General]\r\nKey=a=b\r\n", "General", "Key", "a=b"},
        {"first of two keys wins", "[General]\r\nKey=1\r\nkey=2\r\n", "General", "Key", "1"},
        {"bare line feeds", "[General]\nLanguage=6\n[Trends]\nBuffer=30", "Trends", "Buffer", "30"},
        {"Windows-1252 text", "[General]\r\nUnit=\xB0" "C\r\n", "General", "Unit", "°C"},
        {"long value is cut", "[General]\r\nHelpFile=" + longValue + "\r\n", "General", "HelpFile",
         QString(254, u'x')},
    };
    for (const Case &c : cases) {
        writeBytes(c.file);
        EXPECT_EQ(ProfileFile::readString(path, c.section, c.key, QStringLiteral("default")),
                  c.expected)
            << c.why;
    }
}

TEST_F(ProfileFileTest, MissingFileGivesTheDefault)
{
    // A missing file reads like a missing key and gives the default.
    EXPECT_EQ(ProfileFile::readString(path, QStringLiteral("General"), QStringLiteral("Language"),
                                      QStringLiteral("1")),
              QStringLiteral("1"));
}

TEST_F(ProfileFileTest, WritesChangeOneKeyAndKeepEverythingElse)
{
    const QByteArray sample = "; installation settings\r\n"
                              "[General]\r\n"
                              "Language=0\r\n"
                              "TranslateMode=0\r\n"
                              "; TranslateMode=2 edit on fly\r\n"
                              "HelpFile=/opt/x.chm\r\n"
                              "\r\n"
                              "; trend settings\r\n"
                              "[Trends]\r\n"
                              "Buffer=24\r\n";
    struct Case {
        const char *why;
        QByteArray before;
        QString section;
        QString key;
        QString value;
        QByteArray after;
    };
    // Each case writes one key into its own bytes and must give exactly the bytes shown: an
    // existing line changes in place, a new key follows the section's last key line ahead of any
    // blank line, and a new section is appended after a blank line.
    const Case cases[] = {
        {"existing key changes in place", sample, "General", "Language", "3",
         QByteArray(sample).replace("Language=0", "Language=3")},
        {"name matched without regard to case keeps its spelling", sample, "GENERAL", "translatemode",
         "1", QByteArray(sample).replace("TranslateMode=0", "TranslateMode=1")},
        {"new key goes after the section's last entry", sample, "General", "ORV", "kwq",
         QByteArray(sample).replace("x.chm\r\n", "x.chm\r\nORV=kwq\r\n")},
        {"new key in the last section", sample, "Trends", "BCLineWidth", "2",
         sample + "BCLineWidth=2\r\n"},
        {"new section at the end", sample, "Options", "Tip", "1",
         sample + "\r\n[Options]\r\nTip=1\r\n"},
        {"empty value", sample, "Trends", "Buffer", "", QByteArray(sample).replace("Buffer=24", "Buffer=")},
        {"Windows-1252 on disk", sample, "Trends", "Unit", "°C", sample + "Unit=\xB0" "C\r\n"},
        // A file keeps its own line ends: that of its first line, CR LF where it has none.
        {"bare line feeds stay bare line feeds", "[General]\nLanguage=0\n\n[Trends]\nBuffer=24",
         "General", "Language", "2", "[General]\nLanguage=2\n\n[Trends]\nBuffer=24\n"},
        {"a new section in a file of bare line feeds", "[General]\nLanguage=0\n", "Trends", "Buffer",
         "24", "[General]\nLanguage=0\n\n[Trends]\nBuffer=24\n"},
        {"mixed line ends follow the first line", "[General]\nLanguage=0\r\nORV=1\n", "General",
         "Language", "5", "[General]\nLanguage=5\nORV=1\n"},
        {"a file of one line without its end gets CR LF", "[General]", "General", "Language", "1",
         "[General]\r\nLanguage=1\r\n"},
        {"empty section gets its first key", "[General]\r\n[Trends]\r\n", "General", "Language", "1",
         "[General]\r\nLanguage=1\r\n[Trends]\r\n"},
    };
    for (const Case &c : cases) {
        writeBytes(c.before);
        EXPECT_TRUE(ProfileFile::writeString(path, c.section, c.key, c.value)) << c.why;
        EXPECT_EQ(readBytes(), c.after) << c.why;
        // Reading the key back checks that the written line parses to the same value.
        EXPECT_EQ(ProfileFile::readString(path, c.section, c.key, QStringLiteral("default")), c.value)
            << c.why;
    }
    // No temporary file is left beside the INI.
    EXPECT_EQ(QDir(TestEnvironment::programFolder()).entryList(QDir::Files),
              QStringList{QStringLiteral("Tavrel.ini")});
}

TEST_F(ProfileFileTest, WriteCreatesAMissingFile)
{
    EXPECT_TRUE(ProfileFile::writeString(path, QStringLiteral("General"), QStringLiteral("Language"),
                                         QStringLiteral("2")));
    // A new file holds just the section and key, in CR LF lines.
    EXPECT_EQ(readBytes(), QByteArray("[General]\r\nLanguage=2\r\n"));
}

TEST_F(ProfileFileTest, WritesThatWouldBreakTheFileAreRefused)
{
    const QByteArray before = "[General]\r\nLanguage=1\r\n";
    writeBytes(before);
    const QString general = QStringLiteral("General");
    // Each call could add or split lines or be read back differently: a line end in the value, '='
    // in the key, a blank key, a key starting with ';', and ']' or a line end in the section; all
    // must fail and leave the file unchanged.
    EXPECT_FALSE(ProfileFile::writeString(path, general, QStringLiteral("Language"),
                                          QStringLiteral("1\r\n[Trends]\r\nBuffer=0")));
    EXPECT_FALSE(ProfileFile::writeString(path, general, QStringLiteral("Lang=uage"), QStringLiteral("1")));
    EXPECT_FALSE(ProfileFile::writeString(path, general, QStringLiteral(" "), QStringLiteral("1")));
    EXPECT_FALSE(ProfileFile::writeString(path, general, QStringLiteral(";x"), QStringLiteral("1")));
    EXPECT_FALSE(ProfileFile::writeString(path, QStringLiteral("A]B"), QStringLiteral("Key"), QStringLiteral("1")));
    EXPECT_FALSE(ProfileFile::writeString(path, QStringLiteral("A\nB"), QStringLiteral("Key"), QStringLiteral("1")));
    EXPECT_EQ(readBytes(), before);
}

TEST_F(ProfileFileTest, WriteFailureIsReported)
{
    // A path in a folder that does not exist can be written by neither call.
    const QString missingFolder = TestEnvironment::programFolder() + QStringLiteral("/none/Tavrel.ini");
    EXPECT_FALSE(ProfileFile::writeString(missingFolder, QStringLiteral("General"),
                                          QStringLiteral("Language"), QStringLiteral("1")));
    EXPECT_FALSE(ProfileFile::writeTextFile(missingFolder, QStringLiteral("x")));
    // A folder in the file's place can be neither read nor replaced.
    QDir().mkpath(path);
    EXPECT_FALSE(ProfileFile::writeString(path, QStringLiteral("General"), QStringLiteral("Language"),
                                          QStringLiteral("1")));
}

TEST_F(ProfileFileTest, TextFilesAreWrittenWholeInWindows1252)
{
    writeBytes("old content that is longer than the new one\r\n");
    // The longer old content is replaced whole; '°' is stored as byte 0xB0 and Ω, which
    // Windows-1252 lacks, becomes '?'.
    EXPECT_TRUE(ProfileFile::writeTextFile(path, QStringLiteral("Tip °1\r\nΩ\r\n")));
    EXPECT_EQ(readBytes(), QByteArray("Tip \xB0" "1\r\n?\r\n"));
}
