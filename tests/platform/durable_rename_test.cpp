// A durable replacement tells its three ends apart: the old file stands (nothing renamed), the
// new one stands and the disk holds it, or the new one stands but its folder's flush failed.
#include "platform/system/durable_rename.h"
#include "support/failing_folder_flush.h"
#include "support/file_bytes.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

using Platform::Replacement;

TEST(DurableReplace, TellsWhetherTheNewFileStandsAndWhetherTheDiskHoldsIt)
{
    const QString folder = TestEnvironment::programFolder() + "/files";
    const QString from = folder + "/Monday.DRR.new";
    const QString to = folder + "/Monday.DRR";
    // Each case sets up its own failure: prepare alters the files after the common setup, and
    // failingDisk installs the failing folder flush only around the calls.
    const struct {
        const char *what;
        std::function<void()> prepare;
        bool failingDisk;
        Replacement expected;
        QString reason;   // the error's start; empty for none
    } cases[] = {
        {"a whole replacement", [] {}, false, Replacement::Replaced, QString()},
        {"a name held by a folder with files",
         [&] {
             // The target name becomes a folder that holds a file, which the replacement cannot
             // take over, so that folder must stay as it was.
             ASSERT_TRUE(QFile::remove(to));
             ASSERT_TRUE(QDir().mkpath(to));
             ASSERT_TRUE(FileBytes::write(to + "/inside", "kept"));
         },
         false, Replacement::NotReplaced, from + " cannot replace " + to + ": "},
        {"a new file that is gone", [&] { ASSERT_TRUE(QFile::remove(from)); }, false,
         Replacement::NotReplaced, from + " cannot be written to the disk: "},
        {"a folder the disk does not take", [] {}, true, Replacement::NotFlushed,
         FailingFolderFlush::reason(folder)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh folder where to holds "old" and from holds "new", so no
        // case sees another's leftovers.
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(FileBytes::write(to, "old"));
        ASSERT_TRUE(FileBytes::write(from, "new"));
        c.prepare();
        // Recorded after prepare, so a NotReplaced case compares against whatever stood at the
        // name once prepare had run.
        const QByteArray oldAtName = FileBytes::read(to);
        const bool fromExisted = QFileInfo::exists(from);
        QString error;
        Replacement result;
        bool whole = false;
        {
            // The optional limits the failing flush to this block; it is gone before the checks
            // and before the final call below.
            std::optional<FailingFolderFlush> disk;
            if (c.failingDisk)
                disk.emplace();
            result = Platform::DurableReplace(from, to, &error);
            // The plain form takes only a whole success.
            ASSERT_TRUE(FileBytes::write(from + ".2", "second"));
            // This rename gets its own freshly written file, so in every case its result depends
            // only on whether the folder flush fails.
            whole = Platform::DurableRename(from + ".2", to + ".2", nullptr);
        }
        EXPECT_EQ(int(result), int(c.expected));
        EXPECT_EQ(whole, !c.failingDisk);
        EXPECT_TRUE(error.startsWith(c.reason)) << error.toStdString();
        EXPECT_EQ(error.isEmpty(), c.reason.isEmpty()) << error.toStdString();
        // NotFlushed counts as replaced: the new bytes stand at the name and the source name is
        // gone, even though the folder's flush failed.
        if (c.expected == Replacement::NotReplaced) {
            EXPECT_EQ(FileBytes::read(to), oldAtName) << "what stood at the name changed";
            EXPECT_EQ(QFileInfo::exists(from), fromExisted);
        } else {
            EXPECT_EQ(FileBytes::read(to), QByteArray("new"));
            EXPECT_FALSE(QFileInfo::exists(from));
        }
    }
    // The disk stood in for the test is gone with it.
    ASSERT_TRUE(FileBytes::write(from, "new"));
    EXPECT_EQ(int(Platform::DurableReplace(from, to, nullptr)), int(Replacement::Replaced));
}
