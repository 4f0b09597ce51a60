// The version reader on PE images made by the fixture writer: the fixed record's texts, the
// string table under the first translation or US English, and images that are damaged.
#include "checker/file_version_info.h"
#include "checker/version_resource.h"
#include "pe_fixture.h"
#include "support/qstring_printer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace FileVersionInfoTest {

using PeFixture::VersionLayout;

// One fixed-record version as its high (ms) and low (ls) 32-bit words, with the text versionText
// should make of them.
struct VersionCase {
    quint32 ms;
    quint32 ls;
    const char *text;
};

// The text is built from four parts: the high half of ms, a dot, the low half of ms padded to two
// digits, a dot, then both halves of ls, each padded to two digits and written with no separator.
// So 0x00010002 and 0x00030004 give 1.02.0304, and halves 7601 and 17514 give 760117514.
TEST(VerFile, IsWrittenFromTheFourHalves)
{
    const VersionCase cases[] = {
        {0x00010002, 0x00030004, "1.02.0304"},
        {0x00050000, 0x0000000C, "5.00.0012"},
        {0x0002000A, 0x00000000, "2.10.0000"},
        {0x00060001, (7601u << 16) | 17514u, "6.01.760117514"},
        // A build of 32768 or more is a build, not a negative number.
        {0x00010000, (40000u << 16) | 5u, "1.00.4000005"},
        {0x00010000, (65535u << 16) | 65535u, "1.00.6553565535"},
    };
    for (const VersionCase &c : cases)
        EXPECT_EQ(CFileVersionInfo::versionText(c.ms, c.ls).toStdString(), c.text) << c.text;
}

class VersionFile : public testing::Test {
protected:
    // Writes the bytes to a file in the temporary folder and loads it through setFullPathName. It
    // uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
    // returning void.
    CFileVersionInfo read(const QByteArray &bytes, const QString &name = QStringLiteral("a.dll"))
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(PeFixture::writeFile(path, bytes));
        CFileVersionInfo info;
        info.setFullPathName(path);
        return info;
    }
    QTemporaryDir dir;
};

TEST_F(VersionFile, ReadsTheFixedRecordAndTheStrings)
{
    VersionLayout layout;
    layout.fileLS = (40000u << 16) | 5u;
    layout.flags = 0x03;
    layout.tables.front().strings.push_back({QStringLiteral("LegalTrademarks1"), QStringLiteral("TM one")});
    // The same version block is wrapped once as a PE32 image and once as a PE32+ image, and both
    // must give identical texts.
    for (const bool pe32Plus : {false, true}) {
        const CFileVersionInfo info = read(PeFixture::image(PeFixture::versionBlock(layout), pe32Plus));
        ASSERT_TRUE(info.Available()) << pe32Plus;
        EXPECT_EQ(info.VerStructure(), QStringLiteral("1.0"));
        EXPECT_EQ(info.VerFile(), QStringLiteral("1.02.4000005"));
        EXPECT_EQ(info.VerProduct(), QStringLiteral("1.02.0304"));
        EXPECT_EQ(info.FileFlags(), QStringLiteral("Debug PreRel"));
        EXPECT_EQ(info.FileOS(), QStringLiteral("NT-Win32"));
        EXPECT_EQ(info.FileType(), QStringLiteral("Application"));
        EXPECT_EQ(info.Language(), QStringLiteral("English (United States)"));
        EXPECT_EQ(info.CompanyName(), QStringLiteral("Acme Tools"));
        EXPECT_EQ(info.FileVersion(), QStringLiteral("1.2.3.4"));
        // Predefined index 13 is LegalTrademarks1, read from the string table, while index 0 is
        // the language text from the translation.
        EXPECT_EQ(info.PredefinedValue(13), QStringLiteral("TM one"));
        EXPECT_EQ(info.PredefinedValue(0), QStringLiteral("English (United States)"));
        // An item absent from the string table reads as a null QString.
        EXPECT_EQ(info.Comments(), QString());
    }
}

TEST_F(VersionFile, TakesTheStringsOfUsEnglishWhenTheFirstLanguageHasNoCompany)
{
    VersionLayout layout;
    // The only translation matches the first table's key 040704E4. The US English table's key is
    // written in lower-case hex and is still found.
    layout.translations = {0x04E40407};
    layout.tables = {{QStringLiteral("040704E4"), {{QStringLiteral("FileVersion"), QStringLiteral("de")}}},
                   {QStringLiteral("040904e4"),
                    {{QStringLiteral("CompanyName"), QStringLiteral("Acme")},
                     {QStringLiteral("FileVersion"), QStringLiteral("en")}}}};
    CFileVersionInfo info = read(PeFixture::image(layout));
    // The language still comes from the translation, while the strings come from the US English
    // table because only that table has a company.
    EXPECT_EQ(info.Language(), QStringLiteral("German (Germany)"));
    EXPECT_EQ(info.CompanyName(), QStringLiteral("Acme"));
    EXPECT_EQ(info.FileVersion(), QStringLiteral("en"));

    // Without a company in either table the first language's table stays in use.
    layout.tables.back().strings.erase(layout.tables.back().strings.begin());
    info = read(PeFixture::image(layout));
    EXPECT_EQ(info.CompanyName(), QString());
    EXPECT_EQ(info.FileVersion(), QStringLiteral("de"));
}

TEST_F(VersionFile, NamesTypesSubtypesAndSystems)
{
    struct TypeCase {
        quint32 type;
        quint32 subType;
        quint32 os;
        const char *typeName;
        const char *subTypeName;   // after a driver of subtype 4 was read
        const char *osName;
    };
    // Every case first reads a driver of subtype 4, then a second block. The subtype text is only
    // replaced for a driver or font whose subtype is known. So unknown subtypes and other types
    // still show the earlier Display drv.
    const TypeCase cases[] = {
        {3, 4, 0x00010001, "Driver", "Display drv", "DOS-Win16"},
        {3, 11, 0x00010004, "Driver", "Display drv", "DOS-Win32"},   // unknown subtype: kept
        {4, 3, 0x00020002, "Font", "TrueType Font", "OS/2-16 PM-16"},
        {4, 7, 0x00030003, "Font", "Display drv", "OS/2-32 PM-32"},
        {2, 1, 0x00040004, "DLL", "Display drv", "NT-Win32"},
        {6, 0, 0x12345, "Unknown", "Display drv", "Unknown"},
        {7, 0, 0, "Lib", "Display drv", "Unknown"},
    };
    for (const TypeCase &c : cases) {
        CFileVersionInfo info;
        VersionLayout layout;
        layout.type = 3;
        layout.subType = 4;
        const QByteArray first = PeFixture::versionBlock(layout);
        // The same object is refreshed twice without a reset, which is what lets the earlier
        // subtype text survive.
        info.RefreshFromBlock(&first);
        layout.type = c.type;
        layout.subType = c.subType;
        layout.os = c.os;
        const QByteArray second = PeFixture::versionBlock(layout);
        info.RefreshFromBlock(&second);
        EXPECT_EQ(info.FileType().toStdString(), c.typeName);
        EXPECT_EQ(info.FileSubType().toStdString(), c.subTypeName) << c.type << "/" << c.subType;
        EXPECT_EQ(info.FileOS().toStdString(), c.osName);
    }
}

TEST_F(VersionFile, AFileWithoutVersionKeepsThePreviousValues)
{
    const QString good = dir.filePath(QStringLiteral("good.dll"));
    const QString plain = dir.filePath(QStringLiteral("plain.dll"));
    ASSERT_TRUE(PeFixture::writeFile(good, PeFixture::image(VersionLayout{})));
    ASSERT_TRUE(PeFixture::writeFile(plain, PeFixture::imageWithoutResources()));
    CFileVersionInfo info;
    info.setFullPathName(good);
    ASSERT_TRUE(info.Available());
    // A file without a version resource, or no file at all, clears Available. It leaves the
    // strings read before in place, and only the path changes.
    info.setFullPathName(plain);
    EXPECT_FALSE(info.Available());
    EXPECT_EQ(info.FullPathName(), plain);
    EXPECT_EQ(info.FileVersion(), QStringLiteral("1.2.3.4"));
    info.setFullPathName(dir.filePath(QStringLiteral("missing.dll")));
    EXPECT_FALSE(info.Available());
}

TEST_F(VersionFile, DamagedImagesGiveNoVersion)
{
    const QByteArray good = PeFixture::image(VersionLayout{});
    struct Damage {
        const char *what;
        int at;
        char byte;
    };
    // Each damage changes one byte of an otherwise good image, so each case tests the check its
    // text names; none may yield a version block.
    const Damage damages[] = {
        {"no MZ", 0, 'X'},
        {"header offset past the end", 0x3F, char(0x7F)},
        {"no PE signature", 0x40, 'N'},
        {"unknown optional header", 0x58, char(0x99)},
        {"resource address in no section", 0x58 + 96 + 17, char(0x70)},
        {"section raw data past the end", 0x138 + 23, char(0x40)},
        {"data entry past the section", 0x200 + 0x4B, char(0x10)},
    };
    for (const Damage &damage : damages) {
        QByteArray bytes = good;
        bytes[damage.at] = damage.byte;
        EXPECT_FALSE(VersionResource::versionBlockOfImage(bytes).has_value()) << damage.what;
    }
    // Prefixes of the good image, taken every seven bytes starting from empty, must be read
    // without any fatal failure, whatever they return.
    for (int cut = 0; cut < good.size(); cut += 7)
        EXPECT_NO_FATAL_FAILURE(VersionResource::versionBlockOfImage(good.left(cut)));
    // An empty file, and a file holding only the two-byte MZ mark, are not available either.
    EXPECT_FALSE(read(QByteArray()).Available());
    EXPECT_FALSE(read(QByteArray("MZ")).Available());
}

TEST_F(VersionFile, ABlockWithoutFixedRecordShowsNoFixedTexts)
{
    VersionLayout layout;
    // Without the fixed record the string table is still read, so the file counts as available
    // with empty fixed-record texts.
    layout.withFixedRecord = false;
    const CFileVersionInfo info = read(PeFixture::image(layout));
    EXPECT_TRUE(info.Available());
    EXPECT_EQ(info.VerFile(), QString());
    EXPECT_EQ(info.FileType(), QString());
    EXPECT_EQ(info.CompanyName(), QStringLiteral("Acme Tools"));
}

TEST_F(VersionFile, WithoutTranslationOnlyTheFixedTextsAreNew)
{
    CFileVersionInfo info;
    const QByteArray first = PeFixture::versionBlock(VersionLayout{});
    info.RefreshFromBlock(&first);
    VersionLayout layout;
    // The second block has no translation list. So the string texts keep those of the first block,
    // while the fixed-record texts are replaced.
    layout.translations.clear();
    layout.fileMS = 0x00050000;
    layout.fileLS = 12;
    const QByteArray second = PeFixture::versionBlock(layout);
    info.RefreshFromBlock(&second);
    EXPECT_EQ(info.VerFile(), QStringLiteral("5.00.0012"));
    EXPECT_EQ(info.CompanyName(), QStringLiteral("Acme Tools"));
}

TEST(PredefinedItems, NameTheFifteenItems)
{
    EXPECT_EQ(CFileVersionInfo::PredefinedName(0), QStringLiteral("Language"));
    EXPECT_EQ(CFileVersionInfo::PredefinedName(3), QStringLiteral("File Description"));
    EXPECT_EQ(CFileVersionInfo::PredefinedName(14), QStringLiteral("LegalTrademarks2"));
    // Only indices 0 to 14 have names. Indices 15 and -1 give a null string, and PredefinedValue
    // past the end does too, even on an object that read nothing.
    EXPECT_EQ(CFileVersionInfo::PredefinedName(15), QString());
    EXPECT_EQ(CFileVersionInfo::PredefinedName(-1), QString());
    EXPECT_EQ(CFileVersionInfo().PredefinedValue(15), QString());
}

} // namespace FileVersionInfoTest
