// The tests' guard on the build's program folder: what a test may not do there must show.
#include "support/file_bytes.h"
#include "support/folder_snapshot.h"
#include "support/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>

namespace {

// One action on the folder and the exact change lines expected from it, in the order changesSince
// returns them.
struct GuardCase {
    const char *name;
    std::function<void(const QString &folder)> act;
    QStringList changes;
};

// A rewrite that leaves the size and puts the modification time back, as a careful tool would.
void rewriteKeepingTimes(const QString &path, const QByteArray &bytes)
{
    // The access and modification times are read before the write so that they can be put back
    // afterwards.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    ASSERT_TRUE(FileBytes::write(path, bytes));
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    // With AT_FDCWD and flag 0 both saved times are set on the path, so the rewrite keeps the
    // file's size and its modification time.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

TEST(FolderSnapshot, TellsWhatATestAddedRewroteOrRemoved)
{
    // A change inside Data also reports Data itself as changed, listed before the entry under it.
    const std::vector<GuardCase> cases = {
        {"nothing done", [](const QString &) {}, {}},
        {"a file read",
         [](const QString &f) { EXPECT_EQ(FileBytes::read(f + "/Tavrel.ini"), "[Settings]\n"); },
         {}},
        {"a new file", [](const QString &f) { FileBytes::write(f + "/new.txt", "x"); },
         {"added new.txt"}},
        {"a new file in a subfolder",
         [](const QString &f) { FileBytes::write(f + "/Data/left.lv3", "x"); },
         {"changed Data", "added Data/left.lv3"}},
        {"an existing file rewritten with other bytes of the same size",
         [](const QString &f) { FileBytes::write(f + "/Tavrel.ini", "[Language]\n"); },
         {"changed Tavrel.ini"}},
        {"an existing file rewritten, its times put back",
         [](const QString &f) { rewriteKeepingTimes(f + "/Tavrel.ini", "[Sittings]\n"); },
         {"changed Tavrel.ini"}},
        {"a file replaced by another under its name",
         [](const QString &f) {
             // The new file has the same bytes and size as the original, so the snapshot must
             // notice the replacement by something other than content or size.
             FileBytes::write(f + "/other", "[Settings]\n");
             QFile::remove(f + "/Tavrel.ini");
             QFile::rename(f + "/other", f + "/Tavrel.ini");
         },
         {"changed Tavrel.ini"}},
        {"a file's permissions changed",
         [](const QString &f) { QFile::setPermissions(f + "/Tavrel.ini", QFile::ReadOwner); },
         {"changed Tavrel.ini"}},
        {"a file removed",
         [](const QString &f) { QFile::remove(f + "/Data/TDemo.lv3"); },
         {"changed Data", "removed Data/TDemo.lv3"}},
        {"a link planted", [](const QString &f) { QFile::link("/etc", f + "/BIN"); },
         {"added BIN"}},
    };
    for (const GuardCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh temporary folder for each case, removed when the iteration ends, always holding
        // the same Data subfolder and two files.
        QTemporaryDir folder;
        ASSERT_TRUE(QDir(folder.path()).mkpath("Data"));
        ASSERT_TRUE(FileBytes::write(folder.filePath("Tavrel.ini"), "[Settings]\n"));
        ASSERT_TRUE(FileBytes::write(folder.filePath("Data/TDemo.lv3"), "demo"));
        // The snapshot is taken after the setup writes, so only the action's changes are reported,
        // and an empty list means nothing changed.
        const FolderSnapshot before = FolderSnapshot::take(folder.path());
        c.act(folder.path());
        EXPECT_EQ(FolderSnapshot::take(folder.path()).changesSince(before), c.changes);
    }
}
