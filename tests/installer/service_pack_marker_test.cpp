// What an interrupted install must tell stands in the program folder itself (the installer's
// marker), not only in the work folder it describes: a work folder or record moved away after a
// kill is told, with which files are new and which as before, by the installer's start and the
// main program's; a journal that comes back after another install finished is never put back
// over it; and a write that fails after the files are in place never leaves a finished install
// to be reported as interrupted.
#include "service_pack_fixture.h"

#include "installer/install_journal.h"
#include "installer/install_marker.h"
#include "support/file_bytes.h"
#include "support/message_database.h"
#include "support/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// While armed, the `failAt`-th rename or removal of the installer's own state (its record, its
// journal, its marker) fails as a full disk or a failing one would make it fail.
std::atomic<bool> armed = false;
std::atomic<int> stateWrites = 0;
std::atomic<int> failAt = 0;

bool failsHere(const char *path)
{
    if (!armed.load() || !path)
        return false;
    const char *slash = std::strrchr(path, '/');
    const char *name = slash ? slash + 1 : path;
    if (std::strcmp(name, "record") != 0 && std::strcmp(name, "journal") != 0
        && std::strcmp(name, InstallMarker::FileName) != 0)
        return false;
    if (++stateWrites != failAt.load())
        return false;
    errno = EIO;
    return true;
}

template <typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    static const auto real = next<int (*)(int, const char *, int, const char *)>("renameat");
    return failsHere(to) ? -1 : real(fromFolder, from, toFolder, to);
}

extern "C" int renameat2(int fromFolder, const char *from, int toFolder, const char *to,
                         unsigned int flags)
{
    static const auto real =
        next<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    return failsHere(to) ? -1 : real(fromFolder, from, toFolder, to, flags);
}

extern "C" int unlinkat(int folder, const char *name, int flags)
{
    static const auto real = next<int (*)(int, const char *, int)>("unlinkat");
    return failsHere(name) ? -1 : real(folder, name, flags);
}

namespace {

class MarkedInstallTest : public InstalledOnceTest {
protected:

    // Every start and the next install tell `told` and change nothing in the program folder.
    void expectToldAndNothingChanged(const QString &told)
    {
        const QMap<QString, QString> before = snapshot(install);
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            const std::optional<ServicePack::Outcome> putBack =
                ServicePack::PutBackInterruptedInstall();
            ASSERT_TRUE(putBack.has_value());
            EXPECT_FALSE(putBack->success);
            EXPECT_TRUE(putBack->text.contains(told)) << putBack->text.toStdString();
            expectTheMainProgramToSay(putBack->text);
        }
        const ServicePack::Outcome again = run();
        EXPECT_FALSE(again.success);
        EXPECT_TRUE(again.text.contains(told)) << again.text.toStdString();
        EXPECT_EQ(snapshot(install), before);
    }
};

const QString outOfReach = QStringLiteral("An installation in %1 was interrupted, and the backups "
                                           "of the files it replaced are out of the installer's "
                                           "reach:\n");
// Killed before it replaced its second file: only the main program is new.
const QString mixedFiles =
    QStringLiteral("These files are new, as the service pack brings them:\n       - tavrel\n"
                   "These files are as before, or the installer cannot tell:\n       - "
                   "Tips.txt\n       - libnew.so\n       - DRAVON_534.bin\n       - "
                   "BIN/DRAVON_534.bin\n       - MessageTL.mdb\n");

// An install killed as it was about to replace its second file, whose whole work folder was then
// moved away: each start says which files stand new and which as before, and changes nothing,
// nor does the next install. With the work folder back, the next start puts the install back;
// with the marker removed instead, the next install runs whole, and the old work folder put
// back afterwards is told, never put back over the finished install.
TEST_F(MarkedInstallTest, AWorkFolderMovedAwayAfterAKillIsToldAndNeverPutBackLater)
{
    const QString moved = root + QStringLiteral("/moved");
    for (const bool comesBack : {true, false}) {
        SCOPED_TRACE(comesBack ? "the work folder comes back" : "the marker is removed");
        writeOldProgram();
        QDir(moved).removeRecursively();
        killedBefore(QStringLiteral("replace Tips.txt"));
        ASSERT_TRUE(QFile::rename(work(), moved));

        expectToldAndNothingChanged(outOfReach.arg(install)
                                    + QStringLiteral("%1 is missing.\n").arg(work()) + mixedFiles);

        if (comesBack) {
            ASSERT_TRUE(QFile::rename(moved, work()));
            const std::optional<ServicePack::Outcome> putBack =
                ServicePack::PutBackInterruptedInstall();
            ASSERT_TRUE(putBack.has_value());
            EXPECT_TRUE(putBack->success) << putBack->text.toStdString();
            EXPECT_EQ(programFiles(), oldSet);
            EXPECT_FALSE(workStands());
            EXPECT_FALSE(QFileInfo::exists(InstallMarker::path(install)));
            continue;
        }
        ASSERT_TRUE(QFile::remove(InstallMarker::path(install)));
        const ServicePack::Outcome whole = run();
        EXPECT_TRUE(whole.success) << whole.text.toStdString();
        EXPECT_EQ(programFiles(), newSet);

        // The old work folder put back after that install finished.
        ASSERT_TRUE(QFile::rename(moved, work()));
        const QMap<QString, QString> finished = snapshot(install);
        // Every file stands otherwise than the killed install left it (the finished install
        // brought the same bytes, as files of its own) or than before it.
        const QString stale =
            QStringLiteral("The folder %1 holds the journal of an installation into %2, and its "
                           "marker %2/SpTavrel.install is missing.\n"
                           "Not every file stands as that installation left it or as it was "
                           "before it, so the installer puts nothing back and changes nothing:\n"
                           "These files stand otherwise, or the installer cannot tell:\n"
                           "       - tavrel\n       - Tips.txt\n       - libnew.so\n"
                           "       - DRAVON_534.bin\n       - BIN/DRAVON_534.bin\n"
                           "       - MessageTL.mdb\n")
                .arg(work(), install);
        expectToldAndNothingChanged(stale);
        EXPECT_EQ(snapshot(install), finished);
        EXPECT_EQ(programFiles(), newSet);

        QDir(work()).removeRecursively();
        const ServicePack::Outcome next = run();
        EXPECT_TRUE(next.success) << next.text.toStdString();
        EXPECT_EQ(programFiles(), newSet);
        expectTheMainProgramToSay({});
    }
}

// An install killed as it was about to replace its second file, its journal and backups in
// reach, whose marker was then removed or replaced by something else (a link, a pipe, a folder,
// other bytes, the marker cut short, an empty file): the main program's start tells which files
// stand new and which as before, and the installer's start puts every file back, since each
// stands as before the install or as the install left it. What stood in the marker's place
// stays as it is.
TEST_F(MarkedInstallTest, AKillWithTheMarkerRemovedOrDamagedIsToldAsMixedAndPutBack)
{
    const QString marker = InstallMarker::path(install);
    const auto replaceMarker = [&](const std::function<void()> &put) {
        return [&, put] {
            ASSERT_TRUE(QFile::remove(marker));
            put();
        };
    };
    const auto markerBytes = [&](const std::function<QByteArray(const QByteArray &)> &bytes) {
        return [&, bytes] {
            const QByteArray written = FileBytes::read(marker);
            ASSERT_FALSE(written.isEmpty());
            ASSERT_TRUE(FileBytes::write(marker, bytes(written)));
        };
    };
    struct Case {
        const char *name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"removed", [&] { ASSERT_TRUE(QFile::remove(marker)); }},
        {"a link", replaceMarker([&] {
             writeOutside();
             ASSERT_TRUE(QFile::link(outside + QStringLiteral("/kept.txt"), marker));
         })},
        {"a pipe",
         replaceMarker([&] { ASSERT_EQ(::mkfifo(QFile::encodeName(marker).constData(), 0600), 0); })},
        {"a folder", replaceMarker([&] { ASSERT_TRUE(QDir().mkpath(marker)); })},
        {"other bytes", markerBytes([](const QByteArray &) { return QByteArray("other bytes"); })},
        {"cut short", markerBytes([](const QByteArray &bytes) { return bytes.left(bytes.size() / 2); })},
        {"empty", markerBytes([](const QByteArray &) { return QByteArray(); })},
    };
    const QString told = toldAsInterrupted();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeOldProgram();
        QDir(work()).removeRecursively();
        killedBefore(QStringLiteral("replace Tips.txt"));
        ASSERT_TRUE(InstallJournal::exists(install));
        c.damage();
        QMap<QString, QString> atMarker = snapshot(install);
        atMarker.removeIf([](const auto &entry) {
            return !entry.key().startsWith(QLatin1String(InstallMarker::FileName));
        });

        expectTheMainProgramToSay(told);
        const std::optional<ServicePack::Outcome> putBack =
            ServicePack::PutBackInterruptedInstall();

        ASSERT_TRUE(putBack.has_value());
        EXPECT_TRUE(putBack->success) << putBack->text.toStdString();
        EXPECT_EQ(programFiles(), oldSet);
        EXPECT_FALSE(InstallJournal::exists(install));
        EXPECT_FALSE(workStands());
        QMap<QString, QString> atMarkerAfter = snapshot(install);
        atMarkerAfter.removeIf([](const auto &entry) {
            return !entry.key().startsWith(QLatin1String(InstallMarker::FileName));
        });
        EXPECT_EQ(atMarkerAfter, atMarker);
        // What stands at the marker's name is told as before, by each start.
        const std::optional<ServicePack::Outcome> next = ServicePack::PutBackInterruptedInstall();
        EXPECT_EQ(next.has_value(), !atMarker.isEmpty());
        expectTheMainProgramToSay(next ? next->text : QString());
        QFile::remove(marker);
        QDir(marker).removeRecursively();
    }
}

// A file that stands neither as before the install nor as the install left it, whatever record a
// start finds (the marker removed, other bytes in its place, or the marker kept): changed by hand
// since, brought again by a later install as a file of its own with the same bytes, or, for the
// messages database the install merged, one text edited, another database put in its place or a
// copy of itself. Nothing is put back, and both starts and the next install say which files stand
// how. A copy of a file that stands as before is as before: the install is put back.
TEST_F(MarkedInstallTest, AFileChangedSinceAKillKeepsEverything)
{
    const QString marker = InstallMarker::path(install);
    const auto removeMarker = [&] { ASSERT_TRUE(QFile::remove(marker)); };
    const auto otherBytes = [&] { ASSERT_TRUE(FileBytes::write(marker, "other bytes")); };
    const auto keepMarker = [] {};
    // The file at `relative` given anew with the same bytes: another file.
    const auto copied = [&](const QString &relative) {
        return [&, relative] {
            const QString path = install + QLatin1Char('/') + relative;
            const QByteArray bytes = FileBytes::read(path);
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(FileBytes::write(path, bytes));
        };
    };
    const auto editedText = [&] {
        ASSERT_TRUE(TestMessages::exec(installedMessages(),
                                       {QStringLiteral("UPDATE Translate SET Lang2 = 'by hand' "
                                                       "WHERE NrCrt = 900")}));
    };
    const auto anotherDatabase = [&] {
        const auto pack = std::find_if(packFiles.begin(), packFiles.end(), [](const auto &file) {
            return file.first == QLatin1String("MessageTL.mdb");
        });
        ASSERT_TRUE(QFile::remove(installedMessages()));
        ASSERT_TRUE(FileBytes::write(installedMessages(), pack->second));
    };
    const auto tipsAndProgram = [&] {
        ASSERT_TRUE(FileBytes::write(install + QStringLiteral("/Tips.txt"), "tips of my own"));
        // The main program, as the pack brings it, but another file.
        copied(QStringLiteral("tavrel"))();
    };
    const QString messagesOtherwise =
        QStringLiteral("These files are new, as the service pack brings them:\n       - tavrel\n"
                       "       - Tips.txt\n       - libnew.so\n       - DRAVON_534.bin\n"
                       "       - BIN/DRAVON_534.bin\n"
                       "These files stand otherwise, or the installer cannot tell:\n"
                       "       - MessageTL.mdb\n");
    const QString keep = QStringLiteral("To keep the files as they stand, move the folder %1 away")
                             .arg(work());
    struct Case {
        const char *name;
        QString killedBefore;
        std::function<void()> toMarker;
        std::function<void()> change;
        QString told; // empty: the install is put back
    };
    const Case cases[] = {
        {"tips changed by hand, the program brought again, the marker removed",
         QStringLiteral("replace Tips.txt"), removeMarker, tipsAndProgram,
         QStringLiteral("The folder %1 holds the journal of an installation into %2, and its "
                        "marker %2/SpTavrel.install is missing.\n"
                        "Not every file stands as that installation left it or as it was before "
                        "it, so the installer puts nothing back and changes nothing:\n"
                        "These files are as before it:\n       - libnew.so\n       - "
                        "DRAVON_534.bin\n       - BIN/DRAVON_534.bin\n       - MessageTL.mdb\n"
                        "These files stand otherwise, or the installer cannot tell:\n"
                        "       - tavrel\n       - Tips.txt\n"
                        "To keep the files as they stand, move the folder %1 away and start the "
                        "installer again: it then installs the service pack whole.")
             .arg(work(), install)},
        {"tips changed by hand, the marker kept", QStringLiteral("replace Tips.txt"), keepMarker,
         tipsAndProgram,
         QStringLiteral("and its marker %1 tells that it was interrupted.\n").arg(marker)},
        {"a text edited, merged database in place, the marker removed",
         QStringLiteral("finish the install"), removeMarker, editedText, messagesOtherwise + keep},
        {"a text edited, merged database in place, other bytes at the marker",
         QStringLiteral("finish the install"), otherBytes, editedText,
         messagesOtherwise + keep + QStringLiteral(", remove %1,").arg(marker)},
        {"a text edited, merged database in place, the marker kept",
         QStringLiteral("finish the install"), keepMarker, editedText,
         messagesOtherwise + keep + QStringLiteral(", remove %1,").arg(marker)},
        {"another database, merged database in place, the marker removed",
         QStringLiteral("finish the install"), removeMarker, anotherDatabase,
         messagesOtherwise},
        {"a copy of the merged database, the marker removed", QStringLiteral("finish the install"),
         removeMarker, copied(QStringLiteral("MessageTL.mdb")), messagesOtherwise},
        {"a copy of the merged database, the marker kept", QStringLiteral("finish the install"),
         keepMarker, copied(QStringLiteral("MessageTL.mdb")), messagesOtherwise},
        {"a text edited before the merged database is in place, the marker removed",
         QStringLiteral("replace MessageTL.mdb"), removeMarker, editedText, messagesOtherwise},
        {"another database before the merged one is in place, other bytes at the marker",
         QStringLiteral("replace MessageTL.mdb"), otherBytes, anotherDatabase, messagesOtherwise},
        {"a text edited before the merged database is in place, the marker kept",
         QStringLiteral("replace MessageTL.mdb"), keepMarker, editedText, messagesOtherwise},
        {"a copy of the database as before, the marker removed",
         QStringLiteral("replace MessageTL.mdb"), removeMarker, copied(QStringLiteral("MessageTL.mdb")),
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeOldProgram();
        QDir(work()).removeRecursively();
        QFile::remove(marker);
        killedBefore(c.killedBefore);
        c.toMarker();
        c.change();
        if (c.told.isEmpty()) {
            const std::optional<ServicePack::Outcome> putBack =
                ServicePack::PutBackInterruptedInstall();
            ASSERT_TRUE(putBack.has_value());
            EXPECT_TRUE(putBack->success) << putBack->text.toStdString();
            EXPECT_EQ(programFiles(), oldSet);
            continue;
        }
        const QByteArray messages = FileBytes::read(installedMessages());
        expectToldAndNothingChanged(c.told);
        EXPECT_TRUE(InstallJournal::exists(install));
        EXPECT_EQ(FileBytes::read(installedMessages()), messages);
    }
    QFile::remove(marker);
}

// A journal in the form an earlier installer wrote (no install id, nor what the files it
// brings are), moved away after a kill and brought back after another install finished: the
// files decide, not the journal's form, and none is put back over the finished install.
TEST_F(MarkedInstallTest, AnEarlierInstallersJournalNeverGoesBackOverAFinishedInstall)
{
    killedBefore(QStringLiteral("replace Tips.txt"));
    const QString journal = work() + QStringLiteral("/backup/journal");
    QString error;
    std::optional<InstallJournal::Journal> written = InstallJournal::read(
        FolderHandle::openPath(work() + QStringLiteral("/backup")), journal, &error);
    ASSERT_TRUE(written.has_value()) << error.toStdString();
    QStringList targets;
    for (const InstallJournal::Target &target : written->targets)
        targets << QStringLiteral(R"({"file": "%1", "backup": "%2"})")
                       .arg(target.relative, target.backup);
    ASSERT_TRUE(QFile::remove(journal));
    ASSERT_TRUE(FileBytes::write(journal, QStringLiteral(R"({"targets": [%1], "newFolders": []})")
                                              .arg(targets.join(QStringLiteral(", ")))
                                              .toUtf8()));
    const QString moved = root + QStringLiteral("/moved");
    ASSERT_TRUE(QFile::rename(work(), moved));
    ASSERT_TRUE(QFile::remove(InstallMarker::path(install)));
    ASSERT_TRUE(run().success);
    ASSERT_EQ(programFiles(), newSet);
    ASSERT_TRUE(QFile::rename(moved, work()));

    expectToldAndNothingChanged(
        QStringLiteral("These files stand otherwise, or the installer cannot tell:\n"
                       "       - tavrel\n       - Tips.txt\n       - libnew.so\n"
                       "       - DRAVON_534.bin\n       - BIN/DRAVON_534.bin\n"
                       "       - MessageTL.mdb\n"
                       "(The journal, written by an earlier installer, does not tell the files "
                       "that installation brought.)\n"));
    EXPECT_EQ(programFiles(), newSet);
}

// The record alone removed from an install killed while it replaced files, while its backups
// were away: told as above, nothing removed; with the backups back the install is put back.
TEST_F(MarkedInstallTest, ARecordRemovedWhileTheBackupsWereAwayIsTold)
{
    const QString moved = root + QStringLiteral("/moved");
    killedBefore(QStringLiteral("replace Tips.txt"));
    ASSERT_TRUE(QFile::rename(work() + QStringLiteral("/backup"), moved));
    ASSERT_TRUE(QFile::remove(work() + QStringLiteral("/record")));

    expectToldAndNothingChanged(outOfReach.arg(install)
                                + QStringLiteral("%1/backup is missing.\n").arg(work())
                                + mixedFiles);

    ASSERT_TRUE(QFile::rename(moved, work() + QStringLiteral("/backup")));
    const std::optional<ServicePack::Outcome> putBack = ServicePack::PutBackInterruptedInstall();
    ASSERT_TRUE(putBack.has_value());
    EXPECT_TRUE(putBack->success) << putBack->text.toStdString();
    EXPECT_EQ(programFiles(), oldSet);
    EXPECT_FALSE(workStands());
    expectTheMainProgramToSay({});
}

// A failure after some files were replaced, with the backup folder taken away just before it (a
// link to it in its place): the install cannot put the files back, and says that the next start
// tells which are new, which it does, changing nothing. (The work folder, with nothing of the
// install's left in reach in it, has gone with the install, the link in it removed itself.)
TEST_F(MarkedInstallTest, AFailureWithTheBackupsTakenAwayIsToldAsMixedByTheNextStart)
{
    const QString backups = work() + QStringLiteral("/backup");
    const QString moved = root + QStringLiteral("/moved");
    const ServicePack::Outcome outcome = run([&](const QString &change, QString *error) {
        if (change != QLatin1String("replace Tips.txt"))
            return true;
        EXPECT_TRUE(QFile::rename(backups, moved));
        EXPECT_TRUE(QFile::link(moved, backups));
        *error = QStringLiteral("injected failure");
        return false;
    });

    EXPECT_FALSE(outcome.success);
    EXPECT_TRUE(outcome.text.endsWith(QStringLiteral("When it is started again, the installer "
                                                     "tells which files are new and which as "
                                                     "before.")))
        << outcome.text.toStdString();
    expectToldAndNothingChanged(outOfReach.arg(install)
                                + QStringLiteral("%1 is missing.\n").arg(work()) + mixedFiles);
    EXPECT_TRUE(QFileInfo::exists(moved + QStringLiteral("/journal")));
}

// A rename or a removal of the installer's state (record, journal, marker) that fails, one at a
// time, from the install's first replaced file on, with a file of someone else's in the work
// folder so that it stays: the install says what stands (done, or in place but not cleared, or
// aborted with every file as before), and no later start of the installer or of the main program
// reports an interrupted install, nor changes the program's files.
TEST_F(MarkedInstallTest, AFailedWriteOfItsStateNeverLeavesAFinishedInstallReportedAsInterrupted)
{
    const QString theirs = work() + QStringLiteral("/theirs.txt");
    int failing = 1;
    for (;; ++failing) {
        SCOPED_TRACE(failing);
        writeOldProgram();
        stateWrites = 0;
        failAt = failing;
        const ServicePack::Outcome outcome = run([&](const QString &change, QString *) {
            if (change.startsWith(QLatin1String("replace ")) && !armed) {
                EXPECT_TRUE(FileBytes::write(theirs, "theirs"));
                armed = true;
            }
            return true;
        });
        armed = false;
        if (stateWrites < failing) {
            EXPECT_TRUE(outcome.success) << outcome.text.toStdString();
            break;
        }
        const bool inPlace =
            outcome.success
            || outcome.text.startsWith(QLatin1String("The files of the service pack are in place"));
        if (!inPlace) {
            EXPECT_TRUE(outcome.text.endsWith(QLatin1String("Installation aborted!")))
                << outcome.text.toStdString();
        }
        EXPECT_EQ(programFiles(), inPlace ? newSet : oldSet) << outcome.text.toStdString();

        const QMap<QString, QString> installed = programFiles();
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            expectTheMainProgramToSay({});
            EXPECT_FALSE(ServicePack::PutBackInterruptedInstall().has_value());
            EXPECT_EQ(programFiles(), installed);
            EXPECT_EQ(FileBytes::read(theirs), "theirs");
        }
        QDir(work()).removeRecursively();
        QFile::remove(InstallMarker::path(install));
    }
    // The marker's finishing, the journal's removal and the marker's at least were made to fail.
    EXPECT_GT(failing, 3);
}

} // namespace
