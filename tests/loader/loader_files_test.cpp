/*
 * Tests the loader's file helpers on files written under the image folder: path normalising,
 * picking the newest image, reading an image with its marker check, and writing the check-value
 * text file into the program folder. writeLoaderFile can back-date a file, so the newest-file test
 * orders files by modification time, and imageOf builds images that carry the marker.
 */
#include "instrument/link/check_value.h"
#include "loader/loader_files.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace LoaderFiles;

namespace {

// Makes the parent folders first, so a path in a folder not yet created can be written; an invalid
// changed time keeps whatever time the write gave, and a failed open ends the helper through
// ASSERT_TRUE.
void writeLoaderFile(const QString &path, const QByteArray &bytes, const QDateTime &changed = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    if (changed.isValid())
        file.setFileTime(changed, QFileDevice::FileModificationTime);
}

QByteArray imageOf(int size)
{
    // Filler bytes of 0x11 with the marker over bytes 10 to 17; the reading test expects
    // imageOf(300) back as 300 bytes, so the marker takes exactly the 8 bytes it replaces.
    QByteArray bytes(size, '\x11');
    bytes.replace(10, 8, ImageMarker);
    return bytes;
}

} // namespace

TEST(LoaderFiles, NormPathTrimsAndEndsInOneSeparator)
{
    EXPECT_EQ(NormPath("  /opt/tavrel "), "/opt/tavrel/");
    EXPECT_EQ(NormPath("/opt/tavrel/"), "/opt/tavrel/");
}

TEST(LoaderFiles, TheNewestLowerCaseImageOfTheFolder)
{
    const QString folder = ImageFolder();
    EXPECT_EQ(GetNewerFile(folder), "");
    const QDateTime base = QDateTime::currentDateTime().addDays(-3);
    writeLoaderFile(folder + "old.bin", imageOf(100), base);
    writeLoaderFile(folder + "new.bin", imageOf(100), base.addSecs(60));
    writeLoaderFile(folder + "newest.BIN", imageOf(100), base.addSecs(120));
    writeLoaderFile(folder + "notes.txt", "x", base.addSecs(180));
    // new.bin is expected though newest.BIN and notes.txt are later: only lower-case .bin names
    // count, and among them the latest modification time wins.
    EXPECT_EQ(GetNewerFile(folder), folder + "new.bin");
    EXPECT_TRUE(folder.startsWith(TestEnvironment::programFolder()));
}

TEST(LoaderFiles, ReadingAnImage)
{
    const QString folder = ImageFolder();
    writeLoaderFile(folder + "good.bin", imageOf(300));
    writeLoaderFile(folder + "plain.bin", QByteArray(300, 'a'));
    EXPECT_EQ(ReadImage(folder + "good.bin").state, Image::State::Ok);
    EXPECT_EQ(ReadImage(folder + "good.bin").bytes.size(), 300);
    EXPECT_EQ(ReadImage(folder + "plain.bin").state, Image::State::NoMarker);
    // A name not on disk, the NoFile value and a folder path all give Unreadable rather than
    // NoMarker.
    EXPECT_EQ(ReadImage(folder + "gone.bin").state, Image::State::Unreadable);
    EXPECT_EQ(ReadImage(NoFile).state, Image::State::Unreadable);
    EXPECT_EQ(ReadImage(folder).state, Image::State::Unreadable);
}

TEST(LoaderFiles, TheCheckValueFileOfAnImage)
{
    const QString image = ImageFolder() + "fw.bin";
    const QByteArray bytes = imageOf(1000);
    writeLoaderFile(image, bytes);
    MakeCRC_FILE(image);
    QFile file(TestEnvironment::programFolder() + "/DravonCRC.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].endsWith('\r'));
    EXPECT_EQ(lines[1], "BIN_FileName=" + image.toLatin1() + "\r");
    EXPECT_EQ(lines[2], "BIN_FileCRC=" + QByteArray::number(modDRAVONTransfer::ComputeCrc(bytes, 1000)) + "\r");
    EXPECT_EQ(lines[3], "BIN_FileLenght=1000\r");
    EXPECT_EQ(lines[4], "");
}

TEST(LoaderFiles, AMissingImageGivesTheErrorLineAndAPlainFileNothing)
{
    const QString crcFile = TestEnvironment::programFolder() + "/DravonCRC.txt";
    MakeCRC_FILE(NoFile);
    QFile file(crcFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "***ERROR! File (no file) missing\r");

    const QString plain = ImageFolder() + "plain.bin";
    writeLoaderFile(plain, QByteArray(50, 'a'));
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    // The plain file has no marker, so its text is empty, and after MakeCRC_FILE the file is
    // expected to still hold the earlier error line.
    EXPECT_EQ(CheckValueText(plain, when), "");
    MakeCRC_FILE(plain);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().split('\n').value(1), "***ERROR! File (no file) missing\r");
}
