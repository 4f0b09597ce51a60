// The file description: the case-blind lookup that gives the spelling on disk, the parts of the
// name, a missing file keeping the last values, writes of times and attributes, and the size
// text.
#include "checker/file_info.h"
#include "support/locale_guard.h"
#include "support/qstring_printer.h"

#include "platform/vb/vbformat.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace FileInfoTest {

// True only when the file opens and every byte is written; the default content is one byte.
bool makeFile(const QString &path, const QByteArray &bytes = "x")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each test gets Data/Sub and a 1536-byte Data/Report.TXT in a fresh folder. The mixed case of the
// name is what the lookups must recover.
class FileInfo : public EnglishLocaleTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Data/Sub")));
        root = dir.path() + QLatin1Char('/');
        ASSERT_TRUE(makeFile(root + QStringLiteral("Data/Report.TXT"), QByteArray(1536, 'r')));
    }
    QTemporaryDir dir;
    QString root;
};

TEST_F(FileInfo, FindsTheFileInAnyLetterCaseAndTakesTheSpellingOnDisk)
{
    CFileInfo info;
    // The whole path is upper-cased, the temporary folder's part included, so every component must
    // be found without regard to case.
    info.setFullPathName((root + QStringLiteral("data/report.txt")).toUpper());
    ASSERT_TRUE(info.FileExists());
    // The object holds the spelling on disk, not the one it was given.
    EXPECT_EQ(info.FullPathName(), root + QStringLiteral("Data/Report.TXT"));
    EXPECT_EQ(info.FilePath(), root + QStringLiteral("Data/"));
    EXPECT_EQ(info.FileName(), QStringLiteral("Report.TXT"));
    EXPECT_EQ(info.FileExtension(), QStringLiteral("TXT"));
    // ShortName is the name in upper case, while ShortPath keeps the disk spelling.
    EXPECT_EQ(info.ShortName(), QStringLiteral("REPORT.TXT"));
    EXPECT_EQ(info.ShortPath(), root + QStringLiteral("Data/"));
    EXPECT_EQ(info.FileSize(), 1536);
    // 1536 fits the low part, so the high part is 0.
    EXPECT_EQ(info.FileSizeHigh(), 0);
    EXPECT_FALSE(info.TypeName().isEmpty());
    EXPECT_GT(info.ModifyTime(), 40000.0);
    EXPECT_EQ(info.Attributes() & CFileInfo::DirectoryBit, 0u);
}

TEST_F(FileInfo, AFolderIsFoundLikeAFile)
{
    CFileInfo info;
    // A folder is found case-blind too, with the directory bit set and its name spelled as on
    // disk.
    info.setFullPathName(root + QStringLiteral("DATA/SUB"));
    ASSERT_TRUE(info.FileExists());
    EXPECT_NE(info.Attributes() & CFileInfo::DirectoryBit, 0u);
    EXPECT_EQ(info.FileName(), QStringLiteral("Sub"));
}

TEST_F(FileInfo, ExtensionsAndTypeNames)
{
    struct NameCase {
        const char *name;
        const char *extension;
    };
    // The extension is what follows the last dot; no dot, or a final dot, gives none.
    const NameCase cases[] = {{"a.b.c", "c"}, {"noext", ""}, {"trailing.", ""}};
    for (const NameCase &c : cases) {
        ASSERT_TRUE(makeFile(root + QLatin1String(c.name)));
        CFileInfo info;
        info.setFullPathName(root + QLatin1String(c.name));
        EXPECT_EQ(info.FileExtension().toStdString(), c.extension) << c.name;
    }
    // A file of no known type is named by its extension, or "File" without one.
    ASSERT_TRUE(makeFile(root + QStringLiteral("blob"), QByteArray(64, '\x01')));
    CFileInfo info;
    info.setFullPathName(root + QStringLiteral("blob"));
    EXPECT_EQ(info.TypeName(), QStringLiteral("File"));
    ASSERT_TRUE(makeFile(root + QStringLiteral("blob.qqz"), QByteArray(64, '\x01')));
    info.setFullPathName(root + QStringLiteral("blob.qqz"));
    EXPECT_EQ(info.TypeName(), QStringLiteral("QQZ File"));
}

TEST_F(FileInfo, AMissingFileKeepsTheLastValuesOfTheObject)
{
    CFileInfo info;
    info.setFullPathName(root + QStringLiteral("Data/Report.TXT"));
    ASSERT_TRUE(info.FileExists());
    // A failed lookup leaves the last found values in place. FileExists is false, and PathExists
    // tells whether the folder exists.
    info.setFullPathName(root + QStringLiteral("Data/Gone.txt"));
    EXPECT_FALSE(info.FileExists());
    EXPECT_TRUE(info.PathExists());
    EXPECT_EQ(info.FileName(), QStringLiteral("Report.TXT"));
    EXPECT_EQ(info.FileSize(), 1536);
    info.setFullPathName(root + QStringLiteral("NoFolder/Report.TXT"));
    EXPECT_FALSE(info.FileExists());

    // A fresh object that never found a file gives empty and zero values.
    CFileInfo fresh;
    fresh.setFullPathName(root + QStringLiteral("Data/Gone.txt"));
    EXPECT_FALSE(fresh.FileExists());
    EXPECT_EQ(fresh.FileName(), QString());
    EXPECT_EQ(fresh.FileSize(), 0);
    EXPECT_DOUBLE_EQ(fresh.ModifyTime(), 0.0);
}

// Whether a file system keeps birth times, asked of the kernel directly.
bool keepsBirthTime(const QString &path, std::int64_t *seconds)
{
    // statx is asked for STATX_BTIME, and stx_mask tells whether the file system filled it in. A
    // failed call counts as no birth time.
    struct statx status {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BTIME, &status) != 0
        || !(status.stx_mask & STATX_BTIME))
        return false;
    *seconds = status.stx_btime.tv_sec;
    return true;
}

// The creation time is the file system's birth time and nothing else: a file system that keeps
// none (/proc here) leaves it 0 and says so, rather than showing another time as "Created".
TEST_F(FileInfo, TheCreationTimeIsTheBirthTimeWhereTheFileSystemKeepsOne)
{
    CFileInfo proc;
    // /proc is reached through the case-blind lookup too. procfs keeps no birth time, so
    // CreationTime is 0 and flagged, while ModifyTime is still given.
    proc.setFullPathName(QStringLiteral("/PROC/VERSION"));
    ASSERT_TRUE(proc.FileExists());
    EXPECT_TRUE(proc.creationTimeNotKept());
    EXPECT_DOUBLE_EQ(proc.CreationTime(), 0.0);
    EXPECT_GT(proc.ModifyTime(), 0.0);

    const QString path = root + QStringLiteral("Data/Report.TXT");
    CFileInfo info;
    info.setFullPathName(path);
    // Setting the modify time far back makes a creation time taken from it easy to tell apart.
    info.setModifyTime(37000.25);   // long before the file was made
    std::int64_t born = 0;
    // Where the test folder's file system keeps no birth time, only the flag and the 0 can be
    // checked.
    if (!keepsBirthTime(path, &born)) {
        EXPECT_TRUE(info.creationTimeNotKept());
        EXPECT_DOUBLE_EQ(info.CreationTime(), 0.0);
        return;
    }
    EXPECT_FALSE(info.creationTimeNotKept());
    EXPECT_NE(info.CreationTime(), info.ModifyTime());
    // The birth seconds become a local day number, compared through "General Date" text at that
    // format's precision.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(born).toLocalTime();
    EXPECT_EQ(VB::formatDate(info.CreationTime(), QStringLiteral("General Date")),
              VB::formatDate(VB::toDayNumber(local), QStringLiteral("General Date")));
}

TEST_F(FileInfo, WritesTheModifyTimeAndTheReadOnlyBit)
{
    CFileInfo info;
    info.setFullPathName(root + QStringLiteral("Data/Report.TXT"));
    const double when = 45000.5;   // 2023-03-15 12:00 local
    info.setModifyTime(when);
    EXPECT_DOUBLE_EQ(info.ModifyTime(), when);
    const double created = info.CreationTime();
    info.setCreationTime(40000);
    // setCreationTime leaves the creation time as it was.
    EXPECT_DOUBLE_EQ(info.CreationTime(), created);

    info.setAttrReadOnly(true);
    EXPECT_TRUE(info.attrReadOnly());
    // The read-only attribute is the owner's write permission.
    EXPECT_FALSE(QFileInfo(info.FullPathName()).permissions() & QFile::WriteOwner);
    info.setAttrReadOnly(false);
    EXPECT_FALSE(info.attrReadOnly());
    EXPECT_TRUE(QFileInfo(info.FullPathName()).permissions() & QFile::WriteOwner);
    // Bits Linux has no counterpart for change nothing.
    const std::uint32_t before = info.Attributes();
    info.setAttrSystem(true);
    info.setAttributes(before | CFileInfo::TemporaryBit);
    // The system and temporary bits are dropped, so the attributes stay as before.
    EXPECT_EQ(info.Attributes(), before);
}

TEST(FormatFileSize, WritesBytesKilobytesMegabytesGigabytes)
{
    const LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
    // Below 1024, sizes are plain bytes with grouping, negatives included. From 1024 they scale to
    // three significant figures: 1536 / 1024 = 1.50KB, and 1023999 / 1024 = 999.999 rounds to
    // "1000KB". 1024000 already counts in MB: 1024000 / 1048576 = 0.977, written 0.98MB.
    const std::pair<std::int32_t, const char *> cases[] = {
        {0, "0 bytes"},
        {1023, "1,023 bytes"},
        {-1, "-1 bytes"},
        {std::int32_t(0x80000000u), "-2,147,483,648 bytes"},
        {1024, "1.00KB (1,024 bytes)"},
        {1536, "1.50KB (1,536 bytes)"},
        {10240, "10.0KB (10,240 bytes)"},
        {102400, "100KB (102,400 bytes)"},
        {1023999, "1000KB (1,023,999 bytes)"},
        {1024000, "0.98MB (1,024,000 bytes)"},
        {1048576, "1.00MB (1,048,576 bytes)"},
        {10485760, "10.0MB (10,485,760 bytes)"},
        {104857600, "100MB (104,857,600 bytes)"},
        {1073741824, "1.00GB (1,073,741,824 bytes)"},
        {2147483647, "2.00GB (2,147,483,647 bytes)"},
    };
    for (const auto &[size, text] : cases)
        EXPECT_EQ(CFileInfo::FormatFileSize(size).toStdString(), text) << size;
}

TEST(FormatFileSize, FollowsTheUserNumberForm)
{
    const LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    // The German locale swaps the decimal point and the grouping mark.
    EXPECT_EQ(CFileInfo::FormatFileSize(1536), QStringLiteral("1,50KB (1.536 bytes)"));
}

} // namespace FileInfoTest
