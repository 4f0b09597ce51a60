// The checker's list written from the files of a program folder: what each row holds, and a list
// that cannot be made whole leaves the earlier one and no working file.
#include "checker/checker_data_file.h"
#include "checker/file_info.h"
#include "checker/system_file_writer.h"
#include "support/file_bytes.h"
#include "support/qstring_printer.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace SystemFileWriterTest {

using CheckerData::ShippedFile;

class SystemFileWriter : public testing::Test {
protected:
    // Three files of known size: 100 and 2000 bytes, and ten bytes of text, one of them in a
    // subfolder.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(folder.filePath("Data")));
        ASSERT_TRUE(FileBytes::write(folder.filePath("prog"), QByteArray(100, 'p')));
        ASSERT_TRUE(FileBytes::write(folder.filePath("Data/Demo.lv3"), QByteArray(2000, 'd')));
        ASSERT_TRUE(FileBytes::write(folder.filePath("notes.ini"), "[General]\n"));
    }

    // Returns the rows of the written list once the list passes the checker's own validity check.
    // If the list cannot be opened it returns nothing, so the size checks that follow fail as
    // well.
    std::vector<CheckerData::FileRow> listed()
    {
        QString error;
        const auto connection = CheckerData::openDataFile(folder.path(), &error);
        if (!connection) {
            ADD_FAILURE() << error.toStdString();
            return {};
        }
        EXPECT_EQ(int(CheckerData::ValidDataFile(*connection)), int(CheckerData::DataFileCheckResult::Valid));
        return CheckerData::readFlaggedRows(*connection, &error).value_or(std::vector<CheckerData::FileRow>{});
    }

    // Sorted and including hidden entries, so a working file left beside the list would show up.
    QStringList entries() const
    {
        QStringList names =
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

    QTemporaryDir folder;
    const QVector<ShippedFile> files{{"prog", "A program", true}, {"Data/Demo.lv3", {}, false},
                                     {"notes.ini", {}, false}};
};

TEST_F(SystemFileWriter, ListsEachFileWithItsFolderSizeDatesAndTheProgramsVersion)
{
    QString error;
    // Rows come back in the order of files, and each relative path is split into a file name and a
    // folder ending in a slash.
    ASSERT_TRUE(CheckerData::WriteSystemFile(folder.path(), files, "3.0.0", &error)) << error.toStdString();
    EXPECT_EQ(entries(), (QStringList{"Data", "SystemFile.dat", "notes.ini", "prog"}))
        << "the list beside the files, and no working file";

    const auto rows = listed();
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        const char *name, *folder, *relative, *version, *description;
        int size;
    } expected[] = {
        {"prog", "", "prog", "3.0.0", "A program", 100},
        {"Demo.lv3", "Data/", "Data/Demo.lv3", "", "", 2000},
        {"notes.ini", "", "notes.ini", "", "", 10},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const CheckerData::FileRow &row = rows[i];
        EXPECT_EQ(row.FileName, expected[i].name);
        EXPECT_EQ(row.expected.FilePath, expected[i].folder);
        EXPECT_EQ(row.expected.Available, i == 0);
        EXPECT_EQ(row.expected.FileVersion, expected[i].version);
        EXPECT_EQ(row.expected.FileDescription, expected[i].description);
        EXPECT_EQ(row.expected.LegalCopyright.isEmpty(), i != 0);
        // The size is stored in the checker's own format, not as a byte count.
        EXPECT_EQ(row.expected.FileSize, CFileInfo::FormatFileSize(expected[i].size));
        // The dates the checker reads from the file on disk, so that it finds the file OK.
        CFileInfo onDisk;
        onDisk.setFullPathName(folder.filePath(expected[i].relative));
        EXPECT_EQ(row.expected.ModifyTime, onDisk.ModifyTime());
        EXPECT_EQ(row.expected.CreationTime, onDisk.CreationTime());
        // The modify time is above 40000, so it was filled in rather than left at zero.
        EXPECT_GT(row.expected.ModifyTime, 40000);
    }
}

TEST_F(SystemFileWriter, AListThatCannotBeMadeWholeLeavesTheEarlierOne)
{
    QString error;
    // A first list of prog alone at 3.0.0, which the failed run below must leave untouched.
    ASSERT_TRUE(CheckerData::WriteSystemFile(folder.path(), files.mid(0, 1), "3.0.0", &error));
    const QStringList before = entries();

    // Data/Gone.lv3 does not exist, so the list cannot be completed. The error must name that
    // file, the folder must keep the same entries, and the list must still hold the one earlier
    // row at 3.0.0.
    EXPECT_FALSE(CheckerData::WriteSystemFile(
        folder.path(), files + QVector<ShippedFile>{{"Data/Gone.lv3", {}, false}}, "3.0.1", &error));
    EXPECT_TRUE(error.contains("Data/Gone.lv3")) << error.toStdString();
    EXPECT_EQ(entries(), before) << "no working file is left behind";
    const auto rows = listed();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].expected.FileVersion, "3.0.0");
}

} // namespace SystemFileWriterTest
