// Named pipes at the names the installer opens: at its own state (record, journal, marker, a
// backup), at the files it unpacks and makes ready, at the program's files and its work folder.
// No start of the installer or of the main program, and no install, waits on one: each returns
// and says what stands at which name, and the program folder is as it was (or put back).
#include "service_pack_fixture.h"

#include "installer/install_marker.h"
#include "support/file_bytes.h"
#include "support/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs `call` with a watchdog by the folders `folders`: should the call still be running after a
// generous while (waiting on a pipe), the watchdog opens the other end of each named pipe in
// them, so that the call goes on and the test ends. The number of times it had to.
int releasesWhile(const QStringList &folders, const std::function<void()> &call)
{
    std::mutex mutex;
    std::condition_variable ended;
    bool returned = false;
    int releases = 0;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        while (!ended.wait_for(lock, std::chrono::seconds(60), [&] { return returned; })) {
            ++releases;
            for (const QString &folder : folders)
                for (const QString &name : QDir(folder).entryList(QDir::System | QDir::Hidden)) {
                    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
                    struct stat info {};
                    if (::lstat(path.constData(), &info) != 0 || !S_ISFIFO(info.st_mode))
                        continue;
                    const int end = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                    if (end >= 0)
                        ::close(end);
                }
        }
    });
    call();
    {
        const std::lock_guard lock(mutex);
        returned = true;
    }
    ended.notify_one();
    watchdog.join();
    return releases;
}

// Puts a named pipe at `path`, in place of what stands there.
void pipeAt(const QString &path)
{
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

QString refusedPipe(const QString &shown)
{
    return QStringLiteral("%1 is a named pipe, not a file. The installer opens no such thing: "
                          "remove it and try again.")
        .arg(shown);
}

const QString pipeAborted = QStringLiteral("\nInstallation aborted!");

class PipesTest : public ServicePackInstallTest {
protected:
    void SetUp() override
    {
        ServicePackInstallTest::SetUp();
        ASSERT_TRUE(makePack());
        qputenv("TAVREL_HOME", QFile::encodeName(install));
        oldSet = programFiles();
    }

    QMap<QString, QString> oldSet;
};

// A pipe at the installer's own state, with or without an install under way: the installer's
// start, the main program's start and the next install each return and say what stands (or, with
// nothing under way, the start says nothing and the install names it), and the program's files
// are as they were, or put back where the install under way could be put back.
TEST_F(PipesTest, APipeAtTheInstallersStateIsToldWithoutWaitingOnIt)
{
    enum class Main { Nothing, AsTheInstaller };
    struct Case {
        const char *name;
        QString killedBefore; // empty: no install under way
        QString pipe;         // in the program folder
        QString start;        // in what the installer's start says; empty: nothing
        Main main;            // what the main program's start says
        QString install;      // in what the next install says
        bool putBack = false; // the start puts the install back
    };
    const QString work = QStringLiteral("SpTavrel");
    const auto shown = [&](const QString &relative) { return install + QLatin1Char('/') + relative; };
    const QString journalPipe = QStringLiteral("%1 is a named pipe, not the installer's journal.")
                                    .arg(shown(work + QStringLiteral("/backup/journal")));
    const QString markerPipe = QStringLiteral("%1 is a named pipe, not the installer's marker.")
                                   .arg(shown(QStringLiteral("SpTavrel.install")));
    const QString recordKept = QStringLiteral("holds what the installer did not make (record: a "
                                              "named pipe)");
    const Case cases[] = {
        {"the record, nothing under way", {}, work + QStringLiteral("/record"), {}, Main::Nothing,
         recordKept},
        {"the record, an install under way", QStringLiteral("replace Tips.txt"),
         work + QStringLiteral("/record"),
         QStringLiteral("The files it had replaced have been put back"), Main::Nothing, recordKept,
         true},
        {"the journal, an install under way", QStringLiteral("replace Tips.txt"),
         work + QStringLiteral("/backup/journal"), journalPipe, Main::AsTheInstaller, journalPipe},
        {"the marker, nothing under way", {}, QStringLiteral("SpTavrel.install"), markerPipe,
         Main::AsTheInstaller, markerPipe},
        {"a backup, an install under way", QStringLiteral("replace Tips.txt"),
         work + QStringLiteral("/backup/0"),
         QStringLiteral("tavrel: ") + refusedPipe(QStringLiteral("its backup ")
                                                  + shown(work + QStringLiteral("/backup/0"))),
         Main::AsTheInstaller, QStringLiteral("tavrel: its backup")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeOldProgram();
        QDir(this->work()).removeRecursively();
        QFile::remove(InstallMarker::path(install));
        if (c.killedBefore.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(this->work() + QStringLiteral("/unpacked")));
        } else {
            killedBefore(c.killedBefore);
        }
        const QString pipe = shown(c.pipe);
        pipeAt(pipe);
        const QMap<QString, QString> before = programFiles();

        std::optional<ServicePack::Outcome> started;
        ServicePack::Outcome installed;
        EXPECT_EQ(releasesWhile({QFileInfo(pipe).path()},
                                [&] {
                                    started = ServicePack::PutBackInterruptedInstall();
                                    expectTheMainProgramToSay(
                                        c.main == Main::AsTheInstaller && started
                                            ? started->text
                                            : QString());
                                    installed = run();
                                }),
                  0);

        EXPECT_EQ(started.has_value(), !c.start.isEmpty());
        if (started) {
            EXPECT_EQ(started->success, c.putBack);
            EXPECT_TRUE(started->text.contains(c.start)) << started->text.toStdString();
        }
        EXPECT_FALSE(installed.success);
        EXPECT_TRUE(installed.text.contains(c.install)) << installed.text.toStdString();
        EXPECT_EQ(programFiles(), c.putBack ? oldSet : before);
        EXPECT_FALSE(QFileInfo(pipe).isFile());
        EXPECT_TRUE(QFileInfo::exists(pipe)) << "the pipe is left where it is";
    }
}

// A pipe put on the install's way, at the step that opens the name: the install returns, says
// which name holds a pipe, and every file of the program is as it was.
TEST_F(PipesTest, APipeOnTheInstallsWayIsRefusedWithoutWaitingOnIt)
{
    struct Case {
        const char *name;
        QString step;  // the pipe is put there just before this change; empty: before the install
        QString pipe;  // in the program folder; "<merged>": the merged messages database
        QString text;  // the outcome, %1 for where the pipe stands as the user knows it
    };
    const QString merged = QStringLiteral("<merged>");
    const QString refused = refusedPipe(QStringLiteral("%1"));
    const Case cases[] = {
        {"an unpacked file before it is unpacked", QStringLiteral("extract Tips.txt"),
         QStringLiteral("SpTavrel/unpacked/Tips.txt"),
         QStringLiteral("Extracting file Tips.txt failed:\n") + refused},
        {"an unpacked file before it replaces its file, the main program replaced",
         QStringLiteral("replace Tips.txt"), QStringLiteral("SpTavrel/unpacked/Tips.txt"),
         QStringLiteral("Copying file Tips.txt failed:\n") + refused},
        {"the unpacked image before its copy", QStringLiteral("copy DRAVON_534.bin"),
         QStringLiteral("SpTavrel/unpacked/DRAVON_534.bin"),
         QStringLiteral("Copying file DRAVON_534.bin failed:\n") + refused},
        {"the image made ready before it goes into the image folder",
         QStringLiteral("replace BIN/DRAVON_534.bin"), QStringLiteral("SpTavrel/staged/DRAVON_534.bin"),
         QStringLiteral("Copying file DRAVON_534.bin failed:\n") + refused},
        {"the unpacked messages database before the merge", QStringLiteral("merge MessageTL.mdb"),
         QStringLiteral("SpTavrel/unpacked/MessageTL.mdb"),
         QStringLiteral("Upgrading file MessageTL.mdb failed:\n") + refused},
        {"the installed messages database before the merge", QStringLiteral("merge MessageTL.mdb"),
         QStringLiteral("MessageTL.mdb"),
         QStringLiteral("Upgrading file MessageTL.mdb failed:\n")
             + refusedPipe(QStringLiteral("MessageTL.mdb"))},
        {"the merged messages database before it replaces the installed one",
         QStringLiteral("replace MessageTL.mdb"), merged,
         QStringLiteral("Upgrading file MessageTL.mdb failed:\n") + refused},
        {"a program's file", {}, QStringLiteral("Tips.txt"),
         QStringLiteral("Copying file Tips.txt failed:\n") + refusedPipe(QStringLiteral("Tips.txt"))},
        {"the work folder", {}, QStringLiteral("SpTavrel"),
         QStringLiteral("%1 is a named pipe, not a folder: remove it and try again.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeOldProgram();
        QDir(work()).removeRecursively();
        QFile::remove(work());
        QString pipe;
        const auto plant = [&] {
            pipe = install + QLatin1Char('/') + c.pipe;
            if (c.pipe == merged) {
                const QDir staged(work() + QStringLiteral("/staged"));
                pipe = staged.filePath(staged
                                           .entryList({QStringLiteral("MessageTL.mdb*")},
                                                      QDir::Files | QDir::System)
                                           .value(0));
            }
            pipeAt(pipe);
        };
        if (c.step.isEmpty())
            plant();
        const QMap<QString, QString> before = programFiles();
        ServicePack::Outcome outcome;
        const QString folder = c.pipe == merged
            ? work() + QStringLiteral("/staged")
            : QFileInfo(install + QLatin1Char('/') + c.pipe).path();
        EXPECT_EQ(releasesWhile({folder},
                                [&] {
                                    outcome = run([&](const QString &change, QString *) {
                                        if (change == c.step)
                                            plant();
                                        return true;
                                    });
                                }),
                  0);

        ASSERT_FALSE(pipe.isEmpty());
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.text,
                  (c.text.contains(QLatin1String("%1")) ? c.text.arg(pipe) : c.text) + pipeAborted);
        // A pipe put in the program folder before the backups are kept stays as it is: the
        // install changes nothing there before.
        QMap<QString, QString> expected = before;
        if (!c.step.isEmpty() && c.pipe != merged
            && !c.pipe.startsWith(QLatin1String("SpTavrel")))
            expected.insert(c.pipe, QStringLiteral("<not a file>"));
        EXPECT_EQ(programFiles(), expected);
        EXPECT_EQ(FileBytes::read(install + QStringLiteral("/tavrel")), "old main program");
    }
}

} // namespace

// A pipe at the pack's cabinet or at the main program, the two names the install checks before
// anything else: it is named as a pipe, not as a missing file, and nothing waits on it or changes.
TEST_F(PipesTest, APipeAtThePackOrTheMainProgramIsNamed)
{
    for (const QString &pipe : {cabPath(), install + QStringLiteral("/tavrel")}) {
        SCOPED_TRACE(pipe.toStdString());
        writeOldProgram();
        ASSERT_TRUE(makePack());
        pipeAt(pipe);
        const QMap<QString, QString> before = snapshot(root);
        ServicePack::Outcome outcome;
        EXPECT_EQ(releasesWhile({QFileInfo(pipe).path()}, [&] { outcome = run(); }), 0);
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.text, refusedPipe(pipe) + pipeAborted);
        EXPECT_EQ(snapshot(root), before);
        ASSERT_TRUE(QFile::remove(pipe));
    }
}
