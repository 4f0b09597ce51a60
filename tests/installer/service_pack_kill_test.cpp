// Installs killed just before each change they make on disk, and put-backs killed likewise: until
// the next start has put it back, the journal and the backups stay whenever the program folder is
// neither wholly old nor wholly new; after it the folder is wholly one or the other with nothing
// of the installer's left in it, and the next install leaves the whole new set with no file left
// over. A link put in place of the installer's folders while it runs is refused: nothing it leads
// to is touched, and the install is not reported as done.
#include "service_pack_fixture.h"

#include "installer/install_journal.h"
#include "installer/install_marker.h"
#include "installer/own_paths.h"
#include "support/file_bytes.h"
#include "support/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <tuple>

namespace {

using Operation = std::function<void(const InstallTransaction::StepHook &)>;

// Runs `operation` in a child process that is killed just before the first change on disk for
// which `killHere` (given the change) is true. True when it was killed, false when it ended first.
bool killedWhen(const std::function<bool(const QString &change)> &killHere,
                const Operation &operation)
{
    const pid_t child = ::fork();
    if (child == 0) {
        operation([&](const QString &change, QString *) {
            if (killHere(change))
                ::raise(SIGKILL);
            return true;
        });
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "the child process did not run";
        return false;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Killed just before its `step`-th change on disk.
bool killedAt(int step, const Operation &operation)
{
    int changes = 0;
    return killedWhen([&](const QString &) { return ++changes == step; }, operation);
}

// Killed just before its change named `change`.
bool killedAtChange(const QString &change, const Operation &operation)
{
    return killedWhen([&](const QString &step) { return step == change; }, operation);
}

class KilledInstallTest : public ServicePackInstallTest {
protected:
    void SetUp() override
    {
        ServicePackInstallTest::SetUp();
        ASSERT_TRUE(makePack());
        oldSet = programFiles();
        ASSERT_TRUE(run([this](const QString &change, QString *) {
                        changes << change;
                        return true;
                    }).success);
        newSet = programFiles();
        whole = snapshot(root);
        writeOldProgram();
    }

    Operation installing()
    {
        return [this](const InstallTransaction::StepHook &hook) { run(hook); };
    }
    static Operation puttingBack()
    {
        return [](const InstallTransaction::StepHook &hook) {
            // A start killed part-way has no outcome; the next one is checked on its own.
            std::ignore = ServicePack::PutBackInterruptedInstall(hook);
        };
    }
    // The number of the change of a whole install named `change`.
    int stepOf(const QString &change) const { return int(changes.indexOf(change)) + 1; }

    // Whether an install is under way: its journal stands, and its marker does not tell it
    // finished.
    bool underWay() const
    {
        const InstallMarker::Found marker =
            InstallMarker::read(FolderHandle::openPath(install), install);
        return InstallJournal::exists(install)
            && !(marker.kind == InstallMarker::Found::Kind::Marker && marker.marker.finished);
    }
    bool markerStands() const
    {
        return QFileInfo::exists(InstallMarker::path(install));
    }

    // What the next start of the installer does before anything else: put back what the journal
    // of the install under way names. The program folder is then wholly old, or wholly new when
    // the install was whole (finished, its journal or marker not yet removed).
    void expectPutBackByTheNextStart()
    {
        const QMap<QString, QString> killed = killedState();
        const bool journal = underWay();
        const std::optional<ServicePack::Outcome> putBack =
            ServicePack::PutBackInterruptedInstall();
        // A run that had replaced no file yet (or whose put-back had put every file back
        // before it was killed, a folder it made perhaps left) is cleared without a word.
        const auto files = [](QMap<QString, QString> listing) {
            listing.removeIf([](const auto &entry) { return entry.value() == "<folder>"; });
            return listing;
        };
        EXPECT_EQ(putBack.has_value(), journal && files(killed) != files(oldSet));
        if (putBack) {
            EXPECT_TRUE(putBack->success) << putBack->text.toStdString();
        }
        EXPECT_FALSE(InstallJournal::exists(install));
        EXPECT_FALSE(markerStands());
        EXPECT_EQ(programFiles(), journal ? oldSet : killed);
        // What the killed run unpacked or kept, with or without a journal, is gone too.
        EXPECT_FALSE(workStands());
    }

    // An install started again puts back first too, so that one which then stops early (here at
    // its first unpacked file) leaves the old set, not a mixed one without its backups.
    void expectPutBackByTheNextInstall()
    {
        const QMap<QString, QString> killed = killedState();
        const bool journal = underWay();
        const ServicePack::Outcome outcome = run([](const QString &change, QString *error) {
            if (!change.startsWith(QLatin1String("extract ")))
                return true;
            *error = QStringLiteral("stopped");
            return false;
        });
        EXPECT_FALSE(outcome.success);
        EXPECT_FALSE(InstallJournal::exists(install));
        EXPECT_FALSE(markerStands());
        EXPECT_EQ(programFiles(), journal ? oldSet : killed);
        EXPECT_FALSE(workStands());
    }

    // The program folder after a kill: wholly old, wholly new, or mixed with the journal beside
    // it that names every backup.
    QMap<QString, QString> killedState() const
    {
        const QMap<QString, QString> killed = programFiles();
        if (killed != oldSet && killed != newSet) {
            EXPECT_TRUE(InstallJournal::exists(install))
                << "a mixed program folder without its journal";
        }
        return killed;
    }

    // The operation again: the install runs whole and leaves nothing but the new set.
    void expectAWholeInstall()
    {
        const ServicePack::Outcome outcome = run();
        EXPECT_TRUE(outcome.success) << outcome.text.toStdString();
        EXPECT_EQ(snapshot(root), whole);
    }

    QStringList changes;
    QMap<QString, QString> oldSet;
    QMap<QString, QString> newSet;
    QMap<QString, QString> whole;
};

TEST_F(KilledInstallTest, AKillAtAnyStepIsPutBackAndTheInstallRunsWholeAgain)
{
    for (int step = 1; step <= changes.size(); ++step) {
        SCOPED_TRACE(changes[step - 1].toStdString());
        writeOldProgram();
        ASSERT_TRUE(killedAt(step, installing()));
        if (step % 2)
            expectPutBackByTheNextStart();
        else
            expectPutBackByTheNextInstall();
        expectAWholeInstall();
    }
    // One step further the install is whole before it is killed.
    writeOldProgram();
    EXPECT_FALSE(killedAt(int(changes.size()) + 1, installing()));
    EXPECT_EQ(snapshot(root), whole);
}

// A run killed before its journal is written (while it unpacks or keeps its backups, or just
// after its marker is written) changed no file of the program, and one killed after its journal
// is removed changed them all: either way the next start removes what it left in its work folder
// and its marker, and nothing else.
TEST_F(KilledInstallTest, AKillWithoutAJournalLeavesNothingAfterTheNextStart)
{
    const int written = stepOf(QStringLiteral("write the journal"));
    const int removed = stepOf(QStringLiteral("remove the journal"));
    ASSERT_GT(written, 0);
    ASSERT_GT(removed, written);
    for (int step = 1; step <= changes.size(); ++step) {
        if (step > written && step <= removed)
            continue;
        SCOPED_TRACE(changes[step - 1].toStdString());
        writeOldProgram();
        ASSERT_TRUE(killedAt(step, installing()));
        ASSERT_FALSE(InstallJournal::exists(install));
        const QMap<QString, QString> killed = programFiles();
        EXPECT_EQ(killed, step <= written ? oldSet : newSet);

        EXPECT_FALSE(ServicePack::PutBackInterruptedInstall().has_value());

        EXPECT_FALSE(workStands());
        EXPECT_FALSE(markerStands());
        EXPECT_EQ(programFiles(), killed);
    }
}

// An install killed as it was about to remove its journal has finished: its marker says so. With
// its work folder moved away, or a link put at its name, and later put back, no start in between
// turns it into an interrupted one: neither one start of the installer, nor an install that
// stopped or was killed before it changed a file, takes the marker away while the journal may
// come back. Once the folder is back, the main program says nothing, the installer's start clears
// the journal, the backups and the marker without a word, and the new files stay.
TEST_F(KilledInstallTest, AFinishedInstallStaysFinishedWhereverItsWorkFolderGoes)
{
    qputenv("TAVREL_HOME", QFile::encodeName(install));
    const QString moved = root + QStringLiteral("/moved");
    const Operation start = [](const InstallTransaction::StepHook &) {
        std::ignore = ServicePack::PutBackInterruptedInstall();
    };
    const Operation stoppedInstall = [this](const InstallTransaction::StepHook &) {
        const ServicePack::Outcome outcome = run([](const QString &change, QString *error) {
            if (change != QLatin1String("write the journal"))
                return true;
            *error = QStringLiteral("stopped");
            return false;
        });
        EXPECT_FALSE(outcome.success);
    };
    const Operation killedInstall = [this](const InstallTransaction::StepHook &) {
        ASSERT_TRUE(killedAtChange(QStringLiteral("write the journal"), installing()));
        std::ignore = ServicePack::PutBackInterruptedInstall();
    };
    struct Case {
        const char *name;
        bool link; // a link to the moved folder at the work folder's name meanwhile
        Operation meanwhile;
    };
    const Case cases[] = {
        {"moved away, one start", false, start},
        {"a link at its name, one start", true, start},
        {"moved away, an install stopped before its journal", false, stoppedInstall},
        {"moved away, an install killed before its journal", false, killedInstall},
        {"a link at its name, an install stopped", true, stoppedInstall},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeOldProgram();
        QDir(moved).removeRecursively();
        ASSERT_TRUE(killedAtChange(QStringLiteral("remove the journal"), installing()));
        ASSERT_EQ(programFiles(), newSet);
        ASSERT_TRUE(QFile::rename(work(), moved));
        if (c.link) {
            ASSERT_TRUE(QFile::link(moved, work()));
        }

        c.meanwhile({});
        EXPECT_EQ(programFiles(), newSet);
        EXPECT_TRUE(markerStands());

        QFile::remove(work());
        QDir(work()).removeRecursively();
        ASSERT_TRUE(QFile::rename(moved, work()));
        ASSERT_TRUE(InstallJournal::exists(install));
        expectTheMainProgramToSay({});
        EXPECT_FALSE(ServicePack::PutBackInterruptedInstall().has_value());
        EXPECT_EQ(programFiles(), newSet);
        EXPECT_FALSE(workStands());
        EXPECT_FALSE(markerStands());
        expectTheMainProgramToSay({});
    }
}

// A put-back killed in its turn is put back by the next start: the backups stay until the
// program folder is whole again.
TEST_F(KilledInstallTest, AKillWhilePuttingBackIsPutBackByTheNextStart)
{
    // Some files replaced and some not; every file replaced, the install not yet finished.
    for (const char *killedBefore : {"replace libnew.so", "finish the install"}) {
        SCOPED_TRACE(killedBefore);
        const int installStep = stepOf(QString::fromLatin1(killedBefore));
        ASSERT_GT(installStep, 0);
        for (int step = 1;; ++step) {
            SCOPED_TRACE(step);
            writeOldProgram();
            ASSERT_TRUE(killedAt(installStep, installing()));
            ASSERT_TRUE(InstallJournal::exists(install));
            if (!killedAt(step, puttingBack())) {
                EXPECT_EQ(programFiles(), oldSet);
                break;
            }
            expectPutBackByTheNextStart();
            EXPECT_EQ(programFiles(), oldSet);
            expectAWholeInstall();
        }
    }
}

// A process that puts a link to a folder of its own in place of the backup folder, or of the whole
// work folder, at any step from the backup folder's making on: the install removes nothing
// through it and does not say it is done. Until its journal is written it says the install was
// aborted, with
// the old set in place; from its first replaced file on, every new file goes into place and it
// says so, and that it cannot remove its journal and backups: never "aborted". The folder moved
// away, which holds the backups, is left as it is, and so is the journal the link leads to: no
// later start takes it for the installer's, nor says a word of it.
TEST_F(KilledInstallTest, AFolderSwappedForALinkAfterTheBackupsIsRefused)
{
    const int firstStep = stepOf(QStringLiteral("make the backup folder"));
    const int journalStep = stepOf(QStringLiteral("write the journal"));
    const int workRemoval = stepOf(QStringLiteral("remove the work folder"));
    ASSERT_GT(firstStep, 0);
    ASSERT_GT(journalStep, firstStep);
    ASSERT_GT(workRemoval, journalStep);
    const QString moved = root + QStringLiteral("/moved");
    const QString inPlace = QStringLiteral("The files of the service pack are in place, but the "
                                           "installer cannot ");
    for (const QString &swapped :
         {QStringLiteral("/SpTavrel/backup"), QStringLiteral("/SpTavrel")}) {
        for (int step = firstStep; step <= changes.size(); ++step) {
            SCOPED_TRACE((swapped + QLatin1Char(' ') + changes[step - 1]).toStdString());
            writeOldProgram();
            writeOutside();
            plantJournal(outside);
            QDir(moved).removeRecursively();
            const QMap<QString, QString> outsideBefore = stampedSnapshot(outside);
            QMap<QString, QString> movedBefore;
            int calls = 0;
            const ServicePack::Outcome outcome = run([&](const QString &, QString *) {
                if (++calls == step) {
                    if (QFileInfo::exists(install + swapped)) {
                        EXPECT_TRUE(QFile::rename(install + swapped, moved));
                    }
                    EXPECT_TRUE(QFile::link(outside, install + swapped));
                    movedBefore = snapshot(moved);
                }
                return true;
            });

            EXPECT_EQ(stampedSnapshot(outside), outsideBefore);
            // The backups moved away are not the install's to remove any more. (A work folder
            // moved away still gives up the files it unpacked, which are the install's own.)
            if (swapped.endsWith(QLatin1String("backup"))) {
                EXPECT_EQ(snapshot(moved), movedBefore);
            }
            if (step <= journalStep) {
                EXPECT_FALSE(outcome.success);
                EXPECT_TRUE(outcome.text.endsWith(QStringLiteral("\nInstallation aborted!")))
                    << outcome.text.toStdString();
                EXPECT_EQ(programFiles(), oldSet);
            } else if (step == workRemoval && swapped.endsWith(QLatin1String("backup"))) {
                // Only where the backup folder is gone already, the link in the work folder is
                // removed with it, itself.
                EXPECT_TRUE(outcome.success) << outcome.text.toStdString();
                EXPECT_FALSE(workStands());
                EXPECT_EQ(programFiles(), newSet);
            } else {
                EXPECT_FALSE(outcome.success);
                EXPECT_TRUE(outcome.text.startsWith(inPlace)) << outcome.text.toStdString();
                EXPECT_FALSE(outcome.text.contains(QStringLiteral("aborted")));
                EXPECT_TRUE(outcome.text.contains(QStringLiteral(" is a link.")))
                    << outcome.text.toStdString();
                EXPECT_EQ(programFiles(), newSet);
            }
            // The next starts say nothing, and change nothing in the program folder.
            const QMap<QString, QString> installed = programFiles();
            for (int start = 1; start <= 2; ++start) {
                SCOPED_TRACE(start);
                EXPECT_FALSE(InstallJournal::exists(install));
                EXPECT_FALSE(ServicePack::PutBackInterruptedInstall().has_value());
            }
            EXPECT_EQ(programFiles(), installed);
            EXPECT_EQ(stampedSnapshot(outside), outsideBefore);
            QFile::remove(install + swapped);
        }
    }
    QDir(moved).removeRecursively();
}

// An install killed while it replaced files, whose backup folder was then moved away and a link,
// nothing or another folder put in its place: no start takes it for an install that changed
// nothing. Each says that the backups are out of reach and which files are new, and removes and
// changes nothing; with the backups back in their place the next start puts the install back.
TEST_F(KilledInstallTest, BackupsTakenAwayAfterAKillAreToldAndNothingIsRemoved)
{
    const int step = stepOf(QStringLiteral("replace libnew.so"));
    ASSERT_GT(step, 0);
    const QString backups = work() + QStringLiteral("/backup");
    const QString moved = root + QStringLiteral("/moved");
    struct Case {
        const char *name;
        std::function<void()> putInPlace;
    };
    const Case cases[] = {
        {"a link to the backups", [&] { ASSERT_TRUE(QFile::link(moved, backups)); }},
        {"nothing", [] {}},
        {"another folder",
         [&] {
             ASSERT_TRUE(QDir().mkpath(backups));
             ASSERT_TRUE(FileBytes::write(backups + QStringLiteral("/journal"), "not ours"));
         }},
    };
    const QString told = QStringLiteral("An installation in %1 was interrupted, and the backups of "
                                        "the files it replaced are out of the installer's "
                                        "reach:\n")
                             .arg(install);
    const QString newFiles = QStringLiteral("These files are new, as the service pack brings "
                                            "them:\n       - tavrel\n       - Tips.txt\n");
    const QString oldFiles =
        QStringLiteral("These files are as before, or the installer cannot tell:\n       - "
                       "libnew.so\n       - DRAVON_534.bin\n       - BIN/DRAVON_534.bin\n       - "
                       "MessageTL.mdb\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeOldProgram();
        QDir(moved).removeRecursively();
        ASSERT_TRUE(killedAt(step, installing()));
        ASSERT_TRUE(InstallJournal::exists(install));
        ASSERT_TRUE(QFile::rename(backups, moved));
        c.putInPlace();
        const QMap<QString, QString> killed = snapshot(install);
        const QMap<QString, QString> movedBefore = stampedSnapshot(moved);

        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            const std::optional<ServicePack::Outcome> putBack =
                ServicePack::PutBackInterruptedInstall();
            ASSERT_TRUE(putBack.has_value());
            EXPECT_FALSE(putBack->success);
            EXPECT_TRUE(putBack->text.startsWith(told)) << putBack->text.toStdString();
            EXPECT_TRUE(putBack->text.contains(newFiles)) << putBack->text.toStdString();
            EXPECT_TRUE(putBack->text.contains(oldFiles)) << putBack->text.toStdString();
            EXPECT_TRUE(putBack->text.contains(QStringLiteral("removes and changes nothing")));
        }
        const ServicePack::Outcome again = run();
        EXPECT_FALSE(again.success);
        EXPECT_TRUE(again.text.contains(told)) << again.text.toStdString();
        EXPECT_EQ(snapshot(install), killed);
        EXPECT_EQ(stampedSnapshot(moved), movedBefore);

        // The backups back in their place: the next start puts the install back.
        if (QFileInfo(backups).isSymLink())
            QFile::remove(backups);
        else
            QDir(backups).removeRecursively();
        ASSERT_TRUE(QFile::rename(moved, backups));
        expectPutBackByTheNextStart();
        EXPECT_EQ(programFiles(), oldSet);
    }
}

// A real folder that someone else puts at the backup folder's name while an install runs, at
// any step from the backup folder's making on, with a file of theirs in it: the installer removes
// only what it made. Neither the install, nor the next starts, nor the next install touch that
// folder or its file; the next install says why it cannot go on.
TEST_F(KilledInstallTest, AFolderSomeoneElsePutAtTheBackupsIsLeftAsItIs)
{
    const int firstStep = stepOf(QStringLiteral("make the backup folder")) + 1;
    ASSERT_GT(firstStep, 1);
    const QString backups = work() + QStringLiteral("/backup");
    const QString moved = root + QStringLiteral("/moved");
    for (int step = firstStep; step <= changes.size(); ++step) {
        SCOPED_TRACE(changes[step - 1].toStdString());
        writeOldProgram();
        QDir(moved).removeRecursively();
        QMap<QString, QString> theirs;
        int calls = 0;
        const ServicePack::Outcome outcome = run([&](const QString &, QString *) {
            if (++calls != step)
                return true;
            if (QFileInfo::exists(backups)) {
                EXPECT_TRUE(QFile::rename(backups, moved));
            }
            EXPECT_TRUE(QDir().mkpath(backups));
            EXPECT_TRUE(FileBytes::write(backups + QStringLiteral("/theirs.txt"), "theirs"));
            theirs = stampedSnapshot(backups);
            return true;
        });
        ASSERT_FALSE(theirs.isEmpty());
        if (!outcome.success) {
            EXPECT_TRUE(outcome.text.contains(QStringLiteral(
                "is no longer the folder the installer made: it leaves it as it is.")))
                << outcome.text.toStdString();
        }
        EXPECT_EQ(stampedSnapshot(backups), theirs);

        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            EXPECT_FALSE(ServicePack::PutBackInterruptedInstall().has_value());
            EXPECT_EQ(stampedSnapshot(backups), theirs);
        }
        const QMap<QString, QString> installed = programFiles();
        // That listing read their file too.
        theirs = stampedSnapshot(backups);
        const ServicePack::Outcome next = run();
        EXPECT_FALSE(next.success);
        EXPECT_TRUE(next.text.contains(QStringLiteral("holds what the installer did not make "
                                                      "(backup)")))
            << next.text.toStdString();
        EXPECT_EQ(stampedSnapshot(backups), theirs);
        EXPECT_EQ(programFiles(), installed);
        QDir(work()).removeRecursively();
    }
    QDir(moved).removeRecursively();
}

// A backup given another name after a kill (a hard link to a private file outside in its place):
// it is none the installer made, and the put-back refuses it and says so; the outside file keeps
// its bytes and mode, and nothing of the install goes until the backup is the installer's again.
TEST_F(KilledInstallTest, ABackupWithAnotherNameIsNotPutBack)
{
    writeOldProgram();
    writeOutside();
    ASSERT_TRUE(killedAt(stepOf(QStringLiteral("replace libnew.so")), installing()));
    const QString backup = work() + QStringLiteral("/backup/0");
    const QString keptBackup = root + QStringLiteral("/backup0");
    ASSERT_TRUE(QFile::rename(backup, keptBackup));
    ASSERT_EQ(::link(QFile::encodeName(outside + QStringLiteral("/kept.txt")).constData(),
                     QFile::encodeName(backup).constData()),
              0);
    const QByteArray outsideBytes = FileBytes::read(outside + QStringLiteral("/kept.txt"));
    const QFileDevice::Permissions outsideMode =
        QFileInfo(outside + QStringLiteral("/kept.txt")).permissions();

    const std::optional<ServicePack::Outcome> putBack = ServicePack::PutBackInterruptedInstall();

    ASSERT_TRUE(putBack.has_value());
    EXPECT_FALSE(putBack->success);
    EXPECT_TRUE(putBack->text.contains(QStringLiteral("tavrel: %1 has another name (a hard link).")
                                           .arg(backup)))
        << putBack->text.toStdString();
    EXPECT_EQ(FileBytes::read(outside + QStringLiteral("/kept.txt")), outsideBytes);
    EXPECT_EQ(QFileInfo(outside + QStringLiteral("/kept.txt")).permissions(), outsideMode);
    EXPECT_EQ(FileBytes::read(install + QStringLiteral("/tavrel")), "new main program, longer");
    EXPECT_TRUE(InstallJournal::exists(install));

    ASSERT_TRUE(QFile::remove(backup));
    ASSERT_TRUE(QFile::rename(keptBackup, backup));
    expectPutBackByTheNextStart();
}

// What a kill leaves in the work folder between the installer's own steps (its backup folder made
// and not yet in its record; a put-back's copy cut off while it was written) goes at the next
// start, which says nothing of it, and the next install runs whole. Someone else's file or folder
// at such a name (a file in that backup folder; a pipe, a file with another name, or a name like a
// copy's that is none) stays, and the next install names it and changes nothing.
TEST_F(KilledInstallTest, WhatAKillLeavesOfTheInstallersOwnGoesAndSomeoneElsesStays)
{
    struct Case {
        const char *name;
        QString installKilledBefore;
        QString putBackKilledBefore; // empty: no put-back runs before the next start
        QString planted;             // in the work folder; empty: nothing planted
        std::function<void(const QString &path)> plant;
        QString stays; // what the next install names; empty: it runs whole
    };
    const QString copy = QStringLiteral("part.Ab12Cd");
    const auto writeFile = [](const QString &path) {
        ASSERT_TRUE(FileBytes::write(path, "someone else's"));
    };
    const auto pipe = [](const QString &path) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    };
    const auto hardLink = [this](const QString &path) {
        writeOutside();
        ASSERT_EQ(::link(QFile::encodeName(outside + QStringLiteral("/kept.txt")).constData(),
                         QFile::encodeName(path).constData()),
                  0);
    };
    const QString noteBackups = QStringLiteral("note the backup folder");
    const QString makeBackups = QStringLiteral("make the backup folder");
    const QString replacing = QStringLiteral("replace libnew.so");
    const QString puttingBackTavrel = QStringLiteral("put back tavrel");
    const std::vector<Case> cases = {
        {"the backup folder made, not yet in the record", noteBackups, {}, {}, {}, {}},
        {"a put-back's copy cut off", replacing, puttingBackTavrel, copy, writeFile, {}},
        {"someone else's file in a backup folder the record does not name", makeBackups, {},
         QStringLiteral("backup/notes"),
         [&](const QString &path) {
             ASSERT_TRUE(QDir().mkpath(work() + QStringLiteral("/backup")));
             writeFile(path);
         },
         QStringLiteral("backup")},
        {"a pipe at a copy's name", replacing, puttingBackTavrel, copy, pipe,
         copy + QStringLiteral(": a named pipe")},
        {"a file with another name at a copy's name", replacing, puttingBackTavrel, copy,
         hardLink, copy},
        {"a name like a copy's that is none", replacing, puttingBackTavrel,
         QStringLiteral("part.notes"), writeFile, QStringLiteral("part.notes")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeOldProgram();
        QDir(work()).removeRecursively();
        QDir(outside).removeRecursively();
        ASSERT_TRUE(killedAtChange(c.installKilledBefore, installing()));
        if (!c.putBackKilledBefore.isEmpty()) {
            ASSERT_TRUE(killedAtChange(c.putBackKilledBefore, puttingBack()));
        }
        const QString planted = work() + QLatin1Char('/') + c.planted;
        if (c.plant)
            c.plant(planted);

        const std::optional<ServicePack::Outcome> start = ServicePack::PutBackInterruptedInstall();
        // Only an install under way is told; a run that replaced no file is not.
        EXPECT_EQ(start.has_value(), !c.putBackKilledBefore.isEmpty());
        if (start) {
            EXPECT_TRUE(start->success) << start->text.toStdString();
        }
        EXPECT_EQ(programFiles(), oldSet);
        if (c.stays.isEmpty()) {
            EXPECT_FALSE(workStands());
            expectAWholeInstall();
            continue;
        }
        const ServicePack::Outcome next = run();
        EXPECT_FALSE(next.success);
        EXPECT_TRUE(next.text.contains(
            QStringLiteral("holds what the installer did not make (%1)").arg(c.stays)))
            << next.text.toStdString();
        EXPECT_TRUE(OwnPaths::standsThere(planted));
        EXPECT_EQ(programFiles(), oldSet);
    }
    QDir(work()).removeRecursively();
    QDir(outside).removeRecursively();
}

// A run killed with its journal written but before its first file was replaced changed no file:
// the next start clears what it left and neither it nor the main program speaks of it. One
// killed after a file was replaced is put back and told.
TEST_F(KilledInstallTest, OnlyAnInstallThatReplacedAFileIsToldAsInterrupted)
{
    const auto firstReplace = std::find_if(changes.begin(), changes.end(), [](const QString &c) {
        return c.startsWith(QLatin1String("replace "));
    });
    ASSERT_NE(firstReplace, changes.end());
    ASSERT_NE(firstReplace + 1, changes.end());
    ASSERT_TRUE((firstReplace + 1)->startsWith(QLatin1String("replace ")));
    for (const auto &[killedBeforeChange, told] :
         {std::pair{*firstReplace, false}, {*(firstReplace + 1), true}}) {
        SCOPED_TRACE(killedBeforeChange.toStdString());
        writeOldProgram();
        ASSERT_TRUE(killedAtChange(killedBeforeChange, installing()));
        ASSERT_TRUE(underWay());
        if (!told)
            expectTheMainProgramToSay({});

        const std::optional<ServicePack::Outcome> start = ServicePack::PutBackInterruptedInstall();
        EXPECT_EQ(start.has_value(), told);
        if (start) {
            EXPECT_TRUE(start->success) << start->text.toStdString();
            EXPECT_TRUE(start->text.contains(QStringLiteral("was interrupted")));
        }
        EXPECT_EQ(programFiles(), oldSet);
        EXPECT_FALSE(workStands());
        EXPECT_FALSE(markerStands());
        expectTheMainProgramToSay({});
    }
}

} // namespace
