// An unload into the name of an earlier route file replaces it only with the whole new file: a
// full disk at any size, a name that cannot take the file when it is done, and a kill at any
// step leave the earlier file byte for byte, and the next unload loses and doubles nothing and
// leaves nothing beside the file.
#include "route_file_unload_fixture.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QRandomGenerator>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <tuple>

using RouteFileUnload::RouteFileEnd;
using RouteFileUnload::RouteFileOutcome;

namespace {

using RouteFileReplaceTest = RouteFileUnloadFixture;

} // namespace

// The disk fills up at any size the new file reaches, its making included: the run ends with a
// reason, the earlier file stays and nothing is left beside it.
TEST_F(RouteFileReplaceTest, AFullDiskAtAnySizeLeavesTheEarlierFile)
{
    EXPECT_EQ(unload().end, RouteFileUnload::RouteFileEnd::Unloaded);
    const qint64 whole = QFileInfo(file).size();
    ASSERT_GT(whole, 20000);
    for (const qint64 limit : {qint64(2048), qint64(16384), whole / 2, whole - 4096, whole - 1}) {
        SCOPED_TRACE(limit);
        TearDown();
        SetUp();
        QString error;
        RouteFileOutcome outcome;
        {
            const FileSizeLimit full{rlim_t(limit)};
            const std::unique_ptr<RouteFile::Draft> draft = modTransferFile::CreateRouteFile(file, &error);
            if (draft)
                outcome = unloadInto(*draft);
        }
        expectEarlierFileKept("full disk");
        if (!error.isEmpty()) {
            EXPECT_LT(limit, whole / 2) << "only a small disk refuses the empty file";
            EXPECT_TRUE(error.contains("cannot be made")) << error.toStdString();
            continue;
        }
        EXPECT_EQ(outcome.end, RouteFileEnd::NotStored);
        EXPECT_FALSE(outcome.infoWritten);
        EXPECT_FALSE(outcome.fileError.isEmpty());
        ASSERT_EQ(view.reports.size(), 1);
        EXPECT_TRUE(view.reports[0].contains("The route file could not be written: " + outcome.fileError))
            << view.reports[0].toStdString();
        EXPECT_FALSE(instrument().commandsReceived().contains(25));
    }
}

// When the last record is in, the name can no longer take the file (a folder stands there now):
// the run ends with the reason, the instrument keeps its records and the folder stays.
TEST_F(RouteFileReplaceTest, ANameThatCannotTakeTheFinishedFileKeepsWhatStandsThere)
{
    const RouteFileOutcome outcome = unload([this] {
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/inside")));
    });
    EXPECT_EQ(outcome.end, RouteFileEnd::NotStored);
    EXPECT_EQ(outcome.stored, 5);
    EXPECT_FALSE(outcome.infoWritten);
    EXPECT_TRUE(QFileInfo(file + QStringLiteral("/inside")).isDir());
    EXPECT_EQ(filesInFolder(), QStringList());
    EXPECT_FALSE(instrument().commandsReceived().contains(25));
    ASSERT_EQ(view.reports.size(), 1);
    EXPECT_TRUE(view.reports[0].contains("The route file could not be written: ")) << view.reports[0].toStdString();
}

// A program killed at any step of an unload, from the making of the file to the end of reading:
// the name holds the earlier file byte for byte or the whole new one, never a part; the next
// unload puts every record in the file once and leaves nothing beside it. The kills come at
// every point where the run waits for the instrument, and at random moments of a slowed run,
// which fall anywhere, into the making of the file and the rename too.
TEST_F(RouteFileReplaceTest, AKillAtAnyStepThenAnotherUnloadLosesAndDoublesNothing)
{
    int waits = 0;
    view.onEvents = [&waits] { ++waits; };
    EXPECT_EQ(unload().end, RouteFileUnload::RouteFileEnd::Unloaded);
    ASSERT_GT(waits, 10);

    QRandomGenerator random(20240611);
    struct Kill {
        int atWait;        // the run kills itself at this wait (0: never)
        int afterMicros;   // or is killed this long after it began
    };
    QList<Kill> kills;
    for (int k = 1; k <= waits; ++k)
        kills << Kill{k, 0};
    for (int k = 0; k < 12; ++k)
        kills << Kill{0, int(random.bounded(50000))};
    int newFiles = 0;
    for (const Kill &kill : kills) {
        const std::string what = kill.atWait ? "kill at wait " + std::to_string(kill.atWait)
                                             : "kill after " + std::to_string(kill.afterMicros) + " us";
        TearDown();
        SetUp();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int seen = 0;
            view.onEvents = [&seen, &kill] {
                if (++seen == kill.atWait)
                    ::raise(SIGKILL);
                if (!kill.atWait)
                    ::usleep(1000);
            };
            // Killed somewhere in the run: its outcome is never looked at.
            std::ignore = unload();
            ::_exit(0);
        }
        if (!kill.atWait) {
            ::usleep(useconds_t(kill.afterMicros));
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (FileBytes::read(file) != earlier) {
            ++newFiles;
            const RouteFile::Contents contents = RouteFile::Read(file);
            ASSERT_TRUE(contents.opened) << what;
            EXPECT_EQ(checkRows(contents, what), QList<int>({1, 2, 3, 4, 5})) << what;
            EXPECT_TRUE(contents.info) << what << ": the name holds a part of the new file";
        }
        view = RecordingFileView();
        EXPECT_EQ(unload().end, RouteFileEnd::Unloaded) << what;
        expectWholeNewFile(what);
    }
    // The last waits come after the file is in place.
    EXPECT_GT(newFiles, 0);
}
