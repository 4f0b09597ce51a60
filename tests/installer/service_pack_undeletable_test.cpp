// A journal that cannot be removed, made so for real: marked immutable, which stops the superuser
// too (where the user may mark it), or kept in a backup folder made read-only for the user the
// installer runs as. No backup goes while the journal that names it stands, no start turns the
// finished install into an interrupted one or puts back a mixed folder, a put-back rewrites no
// file that stands as before, and every start says what is true: what stands, that the journal
// stays and why, and what to do.
#include "service_pack_fixture.h"

#include "installer/install_journal.h"
#include "installer/install_marker.h"
#include "support/file_bytes.h"
#include "support/qstring_printer.h"
#include "support/without_permission_override.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets or clears the immutable mark of the file `path`; false where the user may not.
bool markImmutable(const QString &path, bool immutable)
{
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = 0;
    bool done = file >= 0 && ::ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
    if (file >= 0)
        ::close(file);
    return done;
}

// One way to keep the journal of the program folder from being removed, while it lives.
class Undeletable {
public:
    virtual ~Undeletable() = default;
    // Makes the journal undeletable; false where this way cannot be made.
    [[nodiscard]] virtual bool make() = 0;
    virtual void lift() = 0;
    // While it lives, the installer's operations meet the condition as any user would.
    virtual std::unique_ptr<WithoutPermissionOverride> asTheUser() const { return nullptr; }
};

class ImmutableJournal : public Undeletable {
public:
    explicit ImmutableJournal(QString journal) : journal_(std::move(journal)) {}
    ~ImmutableJournal() override { lift(); }
    bool make() override { return made_ = markImmutable(journal_, true); }
    void lift() override
    {
        if (made_)
            markImmutable(journal_, false);
        made_ = false;
    }

private:
    QString journal_;
    bool made_ = false;
};

class ReadOnlyBackupFolder : public Undeletable {
public:
    explicit ReadOnlyBackupFolder(QString folder) : folder_(std::move(folder)) {}
    ~ReadOnlyBackupFolder() override { lift(); }
    bool make() override
    {
        return made_ = ::chmod(QFile::encodeName(folder_).constData(), 0555) == 0;
    }
    void lift() override
    {
        if (made_)
            ::chmod(QFile::encodeName(folder_).constData(), 0700);
        made_ = false;
    }
    std::unique_ptr<WithoutPermissionOverride> asTheUser() const override
    {
        return std::make_unique<WithoutPermissionOverride>();
    }

private:
    QString folder_;
    bool made_ = false;
};

// Each program file by its inode, modification and change times: a file written or put in place
// again shows, a file only read does not.
QMap<QString, QString> fileStamps(const QMap<QString, QString> &files, const QString &folder)
{
    QMap<QString, QString> stamps;
    for (auto it = files.begin(); it != files.end(); ++it) {
        struct stat info {};
        ::lstat(QFile::encodeName(folder + QLatin1Char('/') + it.key()).constData(), &info);
        stamps.insert(it.key(), QStringLiteral("%1 %2.%3 %4.%5")
                                    .arg(info.st_ino)
                                    .arg(info.st_mtim.tv_sec)
                                    .arg(info.st_mtim.tv_nsec)
                                    .arg(info.st_ctim.tv_sec)
                                    .arg(info.st_ctim.tv_nsec));
    }
    return stamps;
}

class UndeletableJournalTest : public InstalledOnceTest {
protected:
    QString backups() const { return work() + QStringLiteral("/backup"); }
    QString journal() const { return backups() + QStringLiteral("/journal"); }
    // What a start says once every file stands as before, the journal still there.
    QString allAsBeforeButTheJournal() const
    {
        return QStringLiteral("An installation in %1 was interrupted. Every file it names stands "
                              "as it was before it. But its journal %2 cannot be removed: ")
            .arg(install, journal());
    }

    // The ways to keep the journal, each with its name. The immutable mark, which only the
    // superuser may set, comes last: where it cannot be made, the test ends there, skipped.
    std::vector<std::pair<const char *, std::unique_ptr<Undeletable>>> ways() const
    {
        std::vector<std::pair<const char *, std::unique_ptr<Undeletable>>> made;
        made.emplace_back("the backup folder read-only",
                          std::make_unique<ReadOnlyBackupFolder>(backups()));
        made.emplace_back("the journal marked immutable",
                          std::make_unique<ImmutableJournal>(journal()));
        return made;
    }

    // The installer's start as the user meets the condition.
    std::optional<ServicePack::Outcome> start(const Undeletable &way) const
    {
        const auto user = way.asTheUser();
        return ServicePack::PutBackInterruptedInstall();
    }

    // Two starts of the installer each say `prefix` first and write no file of the program (nor
    // put one in place again); the main program's start says nothing.
    void expectTheStartsToSay(const Undeletable &way, const QString &prefix)
    {
        const QMap<QString, QString> stamps = fileStamps(programFiles(), install);
        for (int again = 1; again <= 2; ++again) {
            SCOPED_TRACE(again);
            expectTheMainProgramToSay({});
            const std::optional<ServicePack::Outcome> told = start(way);
            ASSERT_TRUE(told.has_value());
            EXPECT_FALSE(told->success);
            EXPECT_TRUE(told->text.startsWith(prefix)) << told->text.toStdString();
            EXPECT_EQ(fileStamps(programFiles(), install), stamps);
        }
    }

    // Once the journal can go, the next start removes it, its backups, the marker and the work
    // folder without a word, and leaves the program's files as they stand.
    void expectClearedOnceItCanGo(Undeletable &way)
    {
        const QMap<QString, QString> files = programFiles();
        way.lift();
        EXPECT_FALSE(ServicePack::PutBackInterruptedInstall().has_value());
        EXPECT_EQ(programFiles(), files);
        EXPECT_FALSE(workStands());
        EXPECT_FALSE(QFileInfo::exists(InstallMarker::path(install)));
    }
};

// The journal cannot be removed once every file is in place: the install says that the files are
// in place and the installation finished, and that the journal stays with its backups and its
// marker; every backup stays. Each start of the installer says it again and changes nothing, the
// main program says nothing, and no install runs while it stands. With the marker then removed
// by hand (which makes the finished install look like one cut off after its last file), the
// installer puts every file back, whole, and says that the journal stays; later starts rewrite no
// file. Once the journal can go, the next start removes it, its backups and the marker, without
// a word, and the install runs whole again.
TEST_F(UndeletableJournalTest, AJournalThatCannotGoKeepsItsBackupsAndTheStartsSayWhatStands)
{
    for (auto &[name, way] : ways()) {
        SCOPED_TRACE(name);
        writeOldProgram();
        QMap<QString, QString> backupsBefore;
        bool made = false;
        ServicePack::Outcome outcome;
        {
            const auto user = way->asTheUser();
            // A lambda may not capture a structured binding in every compiler: the way by name.
            Undeletable &undeletable = *way;
            outcome = run([&](const QString &change, QString *) {
                if (change == QLatin1String("remove the journal")) {
                    made = undeletable.make();
                    backupsBefore = snapshot(backups());
                }
                return true;
            });
        }
        if (!made) {
            way->lift();
            GTEST_SKIP() << name << " cannot be made by this user";
        }
        EXPECT_FALSE(outcome.success);
        EXPECT_TRUE(outcome.text.startsWith(
            QStringLiteral("The files of the service pack are in place, but the installer cannot "
                           "remove its journal:\n%1 cannot be removed: ")
                .arg(journal())))
            << outcome.text.toStdString();
        EXPECT_TRUE(outcome.text.contains(QStringLiteral(
            "The installation is finished. The journal stays, with the backups it names, and so "
            "does the marker %1, which tells that the installation finished")
                                              .arg(InstallMarker::path(install))))
            << outcome.text.toStdString();
        EXPECT_EQ(programFiles(), newSet);
        EXPECT_EQ(snapshot(backups()), backupsBefore);

        const QString finished =
            QStringLiteral("The installation of the service pack into %1 finished, but its "
                           "journal %2 cannot be removed: ")
                .arg(install, journal());
        expectTheStartsToSay(*way, finished);
        EXPECT_EQ(programFiles(), newSet);
        EXPECT_EQ(snapshot(backups()), backupsBefore);
        {
            const auto user = way->asTheUser();
            const ServicePack::Outcome refused = run();
            EXPECT_FALSE(refused.success);
            EXPECT_TRUE(refused.text.startsWith(finished)) << refused.text.toStdString();
        }
        EXPECT_EQ(programFiles(), newSet);

        // The marker removed by hand: the files alone cannot tell the finished install from one
        // cut off after its last file, and the whole install is put back, said as it is.
        ASSERT_TRUE(QFile::remove(InstallMarker::path(install)));
        expectTheMainProgramToSay(
            QStringLiteral("An installation of a service pack into %1 was interrupted: some of "
                           "the program's files may be old and some new.\n"
                           "These files are new, as the service pack brings them:\n"
                           "       - tavrel\n       - Tips.txt\n       - libnew.so\n"
                           "       - DRAVON_534.bin\n       - BIN/DRAVON_534.bin\n"
                           "       - MessageTL.mdb\n"
                           "Close the Tavrel programs and start Ambrin again: it puts the files "
                           "back as they were before the installation.")
                .arg(install));
        const QString putBack = QStringLiteral("An installation in %1 was interrupted. The files "
                                               "it had replaced have been put back as they were "
                                               "before it. But its journal %2 cannot be removed: ")
                                    .arg(install, journal());
        const std::optional<ServicePack::Outcome> first = start(*way);
        ASSERT_TRUE(first.has_value());
        EXPECT_FALSE(first->success);
        EXPECT_TRUE(first->text.startsWith(putBack)) << first->text.toStdString();
        EXPECT_EQ(programFiles(), oldSet);
        EXPECT_EQ(snapshot(backups()), backupsBefore);
        expectTheStartsToSay(*way, allAsBeforeButTheJournal());
        expectClearedOnceItCanGo(*way);
        EXPECT_EQ(programFiles(), oldSet);
        const ServicePack::Outcome whole = run();
        EXPECT_TRUE(whole.success) << whole.text.toStdString();
        EXPECT_EQ(programFiles(), newSet);
    }
}

// An install cut off while it replaced files, put back by a start whose journal cannot then be
// removed: every file is back, and the start says so, and that the journal stays, why, and what
// to do. Later starts rewrite no file and say that every file stands as before; the main program
// says nothing; no install runs while the journal stands. Once it can go, the next start clears
// it without a word.
TEST_F(UndeletableJournalTest, APutBackWhoseJournalCannotGoSaysSoAndRewritesNothing)
{
    for (auto &[name, way] : ways()) {
        SCOPED_TRACE(name);
        writeOldProgram();
        QDir(work()).removeRecursively();
        QFile::remove(InstallMarker::path(install));
        killedBefore(QStringLiteral("replace libnew.so"));
        ASSERT_TRUE(InstallJournal::exists(install));
        if (!way->make()) {
            GTEST_SKIP() << name << " cannot be made by this user";
        }

        const std::optional<ServicePack::Outcome> first = start(*way);
        ASSERT_TRUE(first.has_value());
        EXPECT_FALSE(first->success);
        EXPECT_TRUE(first->text.startsWith(
            QStringLiteral("An installation in %1 was interrupted. The files it had replaced have "
                           "been put back as they were before it. But its journal %2 cannot be "
                           "removed: ")
                .arg(install, journal())))
            << first->text.toStdString();
        EXPECT_TRUE(first->text.contains(QStringLiteral(
            "The journal stays, with the backups it names, and the installer installs nothing "
            "while it stands. When it can be removed again")))
            << first->text.toStdString();
        EXPECT_EQ(programFiles(), oldSet);
        expectTheStartsToSay(*way, allAsBeforeButTheJournal());
        const QMap<QString, QString> putBack = fileStamps(programFiles(), install);
        {
            const auto user = way->asTheUser();
            EXPECT_FALSE(run().success);
        }
        EXPECT_EQ(fileStamps(programFiles(), install), putBack);
        expectClearedOnceItCanGo(*way);
        EXPECT_EQ(programFiles(), oldSet);
    }
}

} // namespace
