// The check log written from a data file against files in folders made by the test: each row's
// file is looked for where the row names it, as the checker's list looks for it.
#include "checker/check_log.h"
#include "pe_fixture.h"
#include "support/locale_guard.h"
#include "system_file_fixture.h"

#include "platform/vb/vbformat.h"
#include "support/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace CheckLogTest {

using SystemFileFixture::DataFile;
using SystemFileFixture::Row;

// Three temporary folders: dataDir holds the data file the DataFile helper writes, filesDir the
// files the rows point at, and logDir the log. A row naming filesDir therefore never finds the
// data file by chance.
class CheckLogFile : public EnglishLocaleTest {
protected:
    void SetUp() override
    {
        // files ends in "/" so it joins a file name by plain concatenation, as the expected log
        // lines do.
        files = filesDir.path() + QLatin1Char('/');
        logPath = logDir.filePath(QStringLiteral("check.txt"));
    }
    // Writes the log and returns its lines (without the CR LF ends, which are checked).
    QStringList write(bool expectSuccess = true)
    {
        QString error;
        // Each call opens its own connection to the data file in dataDir.
        const auto connection = CheckerData::openDataFile(dataDir.path(), &error);
        EXPECT_TRUE(connection) << error.toStdString();
        const bool written =
            CheckLog::CreateLog(logPath, QStringLiteral("Linux Test (x64)"), dataDir.path(), *connection, &error);
        // With expectSuccess false the log is still read back, so a failing run can be checked for
        // what it wrote first.
        EXPECT_EQ(written, expectSuccess) << error.toStdString();
        QFile file(logPath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        // The text ends in CR LF, so split leaves an empty last item, which is dropped. The loop
        // below then proves that no lone CR or LF is inside any line.
        lines.removeLast();
        for (const QString &line : lines)
            EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')));
        return lines;
    }
    QTemporaryDir dataDir;   // the checker's folder, with SystemFile.dat
    QTemporaryDir filesDir;
    QTemporaryDir logDir;
    QString files;
    QString logPath;
};

// These seven lines start every log. Tests cut them off with mid(7) and read 16 lines per flagged
// row.
const QStringList header{QStringLiteral("*** FILE AUTOMATICALLY CREATED BY Corvello ***"), QString(),
                         QStringLiteral("OS FOUND: Linux Test (x64)"), QString(),
                         QStringLiteral("FILES PROPERTIES"), QStringLiteral("==================="), QString()};

// A row whose flag is false gets no block, so the log holds the header only.
TEST_F(CheckLogFile, WithoutFlaggedRowsHoldsTheHeaderOnly)
{
    {
        // The DataFile is scoped so it is destroyed before write() opens the data file.
        DataFile file(dataDir.path());
        file.add({QStringLiteral("a.dll"), {}, false});
    }
    EXPECT_EQ(write(), header);
}

TEST_F(CheckLogFile, GivesAVerdictAndTheValuesOfEachFlaggedRow)
{
    ASSERT_TRUE(PeFixture::writeFile(files + QStringLiteral("Same.dll"), PeFixture::image(PeFixture::VersionLayout{})));
    ASSERT_TRUE(PeFixture::writeFile(files + QStringLiteral("old.dll"), PeFixture::image(PeFixture::VersionLayout{})));
    {
        DataFile file(dataDir.path());
        // Found by its name in any case, with the expected version: OK, named as the disk
        // spells it.
        file.add({QStringLiteral("same.DLL"), files, true, true, QStringLiteral("1.2.3.4"), 99999.0,
                  QStringLiteral("Same library"), QStringLiteral("(c) Acme"), QStringLiteral("1 KB"), 39000.0});
        // Another version, expected newer than the file: old.
        file.add({QStringLiteral("old.dll"), files, true, true, QStringLiteral("2.0"), 99999.0});
        // This row is not flagged, so five rows give four blocks.
        file.add({QStringLiteral("skipped.dll"), files, false});
        // Missing files are missing whatever they expect, named as the row spells them.
        file.add({QStringLiteral("gone.dll"), files, true, false, QVariant(), QVariant()});
        file.add({QStringLiteral("gone2.dll"), files, true, true, QStringLiteral("3.0"), 40000.0,
                  QStringLiteral("Gone"), QStringLiteral("(c) Gone"), QStringLiteral("5 KB"), 39000.0});
    }
    const QStringList lines = write();
    ASSERT_EQ(lines.mid(0, 7), header);
    const QStringList blocks = lines.mid(7);
    // Four flagged rows of 16 lines each.
    ASSERT_EQ(blocks.size(), 4 * 16);
    EXPECT_EQ(blocks.at(0), QStringLiteral("File No: 1"));
    // The row says "same.DLL" but the line gives the spelling on disk, followed by "-File OK".
    EXPECT_EQ(blocks.at(1), files + QStringLiteral("Same.dll-File OK"));
    // 71 "=" open the values of a block, and 73 close them at index 14.
    EXPECT_EQ(blocks.at(2), QString(71, QLatin1Char('=')));
    // This line and "NT-Win32" below come from the image's version data; the row holds neither.
    EXPECT_EQ(blocks.at(3), QStringLiteral("Acme Tools"));
    EXPECT_EQ(blocks.at(4), QStringLiteral("Same library"));
    EXPECT_EQ(blocks.at(5), QStringLiteral("NT-Win32"));
    EXPECT_EQ(blocks.at(6), QStringLiteral("(c) Acme"));
    EXPECT_EQ(blocks.at(7), QString());
    EXPECT_EQ(blocks.at(8), QString());
    // A value line gives the expected value, a tab, then the found one. Only the start is
    // compared, since the found creation time depends on the disk.
    EXPECT_TRUE(blocks.at(9).startsWith(QStringLiteral("Creation Time ")
                                        + VB::formatDate(39000.0, QString()) + QLatin1Char('\t')));
    EXPECT_TRUE(blocks.at(10).startsWith(QStringLiteral("Modified Time ")));
    // "1 KB" is the row's text; the found side is FormatFileSize of the file's real size.
    EXPECT_EQ(blocks.at(11), QStringLiteral("File size 1 KB\t") + CFileInfo::FormatFileSize(
                                 std::int32_t(QFileInfo(files + QStringLiteral("Same.dll")).size())));
    EXPECT_EQ(blocks.at(12), QStringLiteral("File version 1.2.3.4\t1.2.3.4"));
    EXPECT_EQ(blocks.at(13), QStringLiteral("Internal file version 1.2.3.4\t1.2.3.4"));
    EXPECT_EQ(blocks.at(14), QString(73, QLatin1Char('=')));
    EXPECT_EQ(blocks.at(15), QString());

    EXPECT_EQ(blocks.at(16), QStringLiteral("File No: 2"));
    EXPECT_EQ(blocks.at(17), files + QStringLiteral("old.dll   *** ATTENTION *** Old version"));

    EXPECT_EQ(blocks.at(32), QStringLiteral("File No: 3"));
    // A missing file gets four spaces before its verdict and is named as the row spells it.
    EXPECT_EQ(blocks.at(33), files + QStringLiteral("gone.dll    *** ATTENTION *** File Missing"));
    EXPECT_EQ(blocks.at(34), QString(71, QLatin1Char('=')));

    // formatDate(0) is what the found side shows for the times of a missing file.
    const QString midnight = VB::formatDate(0, QString());
    // The fourth block starts at 3 * 16 = 48.
    const QStringList gone = blocks.mid(48, 16);
    // For a missing file every found value is blank, "0 bytes" or midnight, while the expected
    // values from the row still show.
    const QStringList expectedGone{
        QStringLiteral("File No: 4"),
        files + QStringLiteral("gone2.dll    *** ATTENTION *** File Missing"),
        QString(71, QLatin1Char('=')),
        QString(),
        QStringLiteral("Gone"),
        QString(),
        QStringLiteral("(c) Gone"),
        QString(),
        QString(),
        QStringLiteral("Creation Time ") + VB::formatDate(39000.0, QString()) + QLatin1Char('\t') + midnight,
        QStringLiteral("Modified Time ") + VB::formatDate(40000.0, QString()) + QLatin1Char('\t') + midnight,
        QStringLiteral("File size 5 KB\t0 bytes"),
        QStringLiteral("File version 3.0\t"),
        QStringLiteral("Internal file version 3.0\t"),
        QString(73, QLatin1Char('=')),
        QString()};
    EXPECT_EQ(gone, expectedGone);
}

// A row finds its file where the checker's list finds it: in the row's folder when that is
// absolute, else in the checker's own folder; nowhere else.
TEST_F(CheckLogFile, LooksForEachFileWhereTheRowNamesIt)
{
    // "beside" is six bytes, which the size line at index 11 shows.
    ASSERT_TRUE(PeFixture::writeFile(dataDir.filePath(QStringLiteral("beside.dll")), "beside"));
    ASSERT_TRUE(QDir(dataDir.path()).mkpath(QStringLiteral("Data")));
    ASSERT_TRUE(PeFixture::writeFile(dataDir.filePath(QStringLiteral("Data/TDemo.lv3")), "demo"));
    ASSERT_TRUE(PeFixture::writeFile(files + QStringLiteral("there.dll"), "there"));
    {
        DataFile file(dataDir.path());
        // An empty folder means the checker's own folder, and a relative "Data/" is taken under
        // it.
        file.add({QStringLiteral("beside.dll"), QString()});
        file.add({QStringLiteral("TDemo.lv3"), QStringLiteral("Data/")});
        file.add({QStringLiteral("there.dll"), files});
        // In the checker's folder, but the row names another one.
        file.add({QStringLiteral("beside.dll"), files});
    }
    const QStringList blocks = write().mid(7);
    ASSERT_EQ(blocks.size(), 4 * 16);
    // The checker's folder as written in the log, with a trailing "/".
    const QString checker = dataDir.path() + QLatin1Char('/');
    EXPECT_EQ(blocks.at(1), checker + QStringLiteral("beside.dll-File OK"));
    EXPECT_EQ(blocks.at(16 + 1), checker + QStringLiteral("Data/TDemo.lv3-File OK"));
    EXPECT_EQ(blocks.at(32 + 1), files + QStringLiteral("there.dll-File OK"));
    // beside.dll sits in the checker's folder, yet this row names filesDir, so it is missing.
    EXPECT_EQ(blocks.at(48 + 1), files + QStringLiteral("beside.dll    *** ATTENTION *** File Missing"));
    // The row gives no expected size, so only the tab and the found "6 bytes" follow "File size ".
    EXPECT_EQ(blocks.at(11), QStringLiteral("File size \t6 bytes"));
}

// A file whose file system keeps no birth time has no creation time to give: the log says so
// instead of writing another time in its place.
TEST_F(CheckLogFile, SaysWhenTheFileSystemKeepsNoCreationTime)
{
    {
        DataFile file(dataDir.path());
        // An absolute row folder outside the test folders: /proc/version exists, and the row
        // expects creation time 39000.
        file.add({QStringLiteral("version"), QStringLiteral("/proc/"), true, false, QVariant(), QVariant(),
                  QString(), QString(), QString(), 39000.0});
    }
    const QStringList blocks = write().mid(7);
    ASSERT_EQ(blocks.size(), 16);
    // With Available false no version is compared, and the file counts as OK.
    EXPECT_EQ(blocks.at(1), QStringLiteral("/proc/version-File OK"));
    // The found side of the creation time is a text, not a date.
    EXPECT_EQ(blocks.at(9), QStringLiteral("Creation Time ") + VB::formatDate(39000.0, QString())
                                + QStringLiteral("\tNot kept by the file system"));
}

TEST_F(CheckLogFile, AMissingTableEndsTheRunAfterTheHeader)
{
    {
        DataFile file(dataDir.path(), true, false);
    }
    // Only the header is written before CreateLog fails for this data file; write(false) expects
    // that failure.
    EXPECT_EQ(write(false), header);
}

TEST_F(CheckLogFile, AnUnwritableFileFails)
{
    {
        DataFile file(dataDir.path());
    }
    QString error;
    const auto connection = CheckerData::openDataFile(dataDir.path(), &error);
    ASSERT_TRUE(connection);
    // The log's folder does not exist, so CreateLog fails and fills error.
    EXPECT_FALSE(CheckLog::CreateLog(logDir.filePath(QStringLiteral("no/such/folder.txt")), QString(), dataDir.path(),
                                     *connection, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace CheckLogTest
