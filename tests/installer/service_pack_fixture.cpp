/*
 * Fixture for the service-pack install tests. SetUp builds a program folder holding an old program
 * and a user's messages database, points the Tavrel AppPath setting at it, and keeps in packFiles
 * the contents a pack should bring. The helpers plant journals, links and a folder outside the
 * program, take folder snapshots by content and permissions or by lstat mode and times, run
 * ServicePack::Install with a hook called before each change, and kill a forked install at a
 * chosen step. InstalledOnceTest installs the pack once, records the program files before and
 * after, and then puts the old program back, so each of its tests starts from old files with the
 * new set already known.
 */
#include "service_pack_fixture.h"

#include "installer/install_journal.h"
#include "installer/install_marker.h"
#include "platform/system/settings.h"
#include "shell/interrupted_install.h"
#include "support/file_bytes.h"
#include "support/message_database.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The same eight-column Translate and FormTable schema that both the new and the installed
// databases use.
const QString installedTranslateTable = QStringLiteral(
    "CREATE TABLE Translate (NrCrt INTEGER PRIMARY KEY, Lang1 TEXT, Lang2 TEXT, Lang3 TEXT, "
    "Lang4 TEXT, Lang5 TEXT, Lang6 TEXT, FormNameID INTEGER)");
const QString installedFormTable =
    QStringLiteral("CREATE TABLE FormTable (FormID INTEGER PRIMARY KEY, Description TEXT)");

// Every entry below `folder` (a link listed, not followed) by its path relative to the folder,
// with what `describe` says of it.
QMap<QString, QString> describedEntries(const QString &folder,
                                        const std::function<QString(const QString &)> &describe)
{
    QMap<QString, QString> entries;
    // Hidden and System entries are also listed, so dotfiles, pipes and sockets are seen too.
    // Without FollowSymlinks the walk lists a link to a folder but does not enter it.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative, so install/BIN/DRAVON_534.bin becomes "BIN/DRAVON_534.bin". The QMap
        // keeps its keys sorted, so two snapshots can be compared with ==.
        entries.insert(QDir(folder).relativeFilePath(path), describe(path));
    }
    return entries;
}

} // namespace

QMap<QString, QString> folderSnapshot(const QString &folder)
{
    return describedEntries(folder, [](const QString &path) {
        const QFileInfo info(path);
        // Tested first because isDir and isFile follow links: a link is described by its target,
        // not by the entry it points to.
        if (info.isSymLink())
            return QStringLiteral("<link to %1>").arg(info.symLinkTarget());
        if (info.isDir())
            return QStringLiteral("<folder>");
        // A pipe is named, never opened: the snapshot must not wait on it.
        if (!info.isFile())
            return QStringLiteral("<not a file>");
        // A file is described by a SHA-1 of its bytes and its Qt permission flags in hex.
        // kept.txt, with ReadOwner, WriteOwner, ReadUser and WriteUser, ends in " 6600".
        return QString::fromLatin1(
                   QCryptographicHash::hash(FileBytes::read(path), QCryptographicHash::Sha1)
                       .toHex())
            + QStringLiteral(" %1").arg(int(info.permissions()), 0, 16);
    });
}

// Uses lstat rather than QFileInfo, so a link is described as itself, and includes atime, so
// reading a file counts as a change.
QMap<QString, QString> stampedSnapshot(const QString &folder)
{
    return describedEntries(folder, [](const QString &path) {
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            return QStringLiteral("<gone>");
        QCryptographicHash digest(QCryptographicHash::Sha1);
        if (S_ISREG(info.st_mode)) {
            QFile file;
            // O_NOATIME keeps this read from changing the atime being recorded. If the open fails,
            // the digest stays that of no data, while the times are still taken from lstat.
            const int handle =
                ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOATIME | O_CLOEXEC);
            if (handle >= 0 && file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
                digest.addData(&file);
        }
        const auto time = [](const timespec &t) {
            // Nanoseconds are padded to nine digits, so 12 s and 5 ns read "12.000000005" and
            // times compare as text.
            return QStringLiteral("%1.%2").arg(t.tv_sec).arg(t.tv_nsec, 9, 10, QLatin1Char('0'));
        };
        return QStringLiteral("%1 mode %2 atime %3 mtime %4 ctime %5")
            .arg(QString::fromLatin1(digest.result().toHex()))
            .arg(info.st_mode, 0, 8)
            .arg(time(info.st_atim), time(info.st_mtim), time(info.st_ctim));
    });
}

void ServicePackInstallTest::SetUp()
{
    root = TestEnvironment::programFolder();
    install = root + QStringLiteral("/installed");
    installer = install + QStringLiteral("/SP_Download");
    outside = root + QStringLiteral("/outside");
    // mkpath creates install as well, since installer lies inside it.
    QDir().mkpath(installer);
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("General"),
                          QStringLiteral("AppPath"), install);
    writeOldProgram();
    // Built at root, copied into packFiles and then deleted, so the only place the new messages
    // exist is in memory. Its row 10 has a Lang3 that the installed row lacks, and its row 11 is
    // one that the installed file does not have.
    const QString newMessages = root + QStringLiteral("/new.mdb");
    ASSERT_TRUE(TestMessages::exec(
        newMessages,
        {installedTranslateTable, installedFormTable,
         QStringLiteral("INSERT INTO FormTable VALUES (1, 'General')"),
         QStringLiteral("INSERT INTO Translate VALUES (10, 'Open', 'Offnen', 'Ouvrir', NULL, "
                        "NULL, NULL, 1)"),
         QStringLiteral("INSERT INTO Translate VALUES (11, 'Close', 'Schliessen', NULL, NULL, "
                        "NULL, NULL, 1)")}));
    // libnew.so does not exist in the old program, and tavrel's new contents differ in length from
    // the old ones.
    packFiles = {{QStringLiteral("tavrel"), QByteArray("new main program, longer")},
                 {QStringLiteral("Tips.txt"), QByteArray("new tips")},
                 {QStringLiteral("libnew.so"), QByteArray("a new library")},
                 {QStringLiteral("DRAVON_534.bin"), QByteArray("new image")},
                 {QStringLiteral("MessageTL.mdb"), FileBytes::read(newMessages)}};
    QFile::remove(newMessages);
}

void ServicePackInstallTest::writeOldProgram()
{
    const QDir folder(install);
    const QDir::Filters everything =
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    // Everything but SP_Download is removed. A link to a folder is removed as a file and not
    // entered, so what it points to stays.
    for (const QFileInfo &entry : folder.entryInfoList(everything)) {
        if (entry.fileName() == QLatin1String("SP_Download"))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    ASSERT_TRUE(FileBytes::write(install + QStringLiteral("/tavrel"), "old main program"));
    // Owner and user get read, write and execute, and others get read and execute.
    QFile::setPermissions(install + QStringLiteral("/tavrel"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                              | QFile::WriteUser | QFile::ExeUser | QFile::ReadOther
                              | QFile::ExeOther);
    ASSERT_TRUE(FileBytes::write(install + QStringLiteral("/Tips.txt"), "old tips"));
    ASSERT_TRUE(FileBytes::write(install + QStringLiteral("/DRAVON_534.bin"), "old image"));
    // The user's copy has its own Lang2 for message 10 and a message, 900, that the pack lacks.
    ASSERT_TRUE(TestMessages::exec(
        installedMessages(),
        {installedTranslateTable, installedFormTable,
         QStringLiteral("INSERT INTO FormTable VALUES (1, 'General')"),
         QStringLiteral("INSERT INTO Translate VALUES (10, 'Open', 'Auf (mine)', NULL, NULL, "
                        "NULL, NULL, 1)"),
         QStringLiteral("INSERT INTO Translate VALUES (900, 'Mine', 'Meins', NULL, NULL, NULL, "
                        "NULL, 1)")}));
}

bool ServicePackInstallTest::workStands() const
{
    // exists() follows links and is false for a dangling link, so the link itself is checked as
    // well.
    return QFileInfo(work()).exists() || QFileInfo(work()).isSymLink();
}

void ServicePackInstallTest::writeOutside() const
{
    // Rebuilt on every call, so a test starts from one known outside file.
    QDir(outside).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(FileBytes::write(outside + QStringLiteral("/kept.txt"), "someone else's"));
    ASSERT_TRUE(QFile::setPermissions(outside + QStringLiteral("/kept.txt"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                          | QFile::WriteUser));
}

void ServicePackInstallTest::linkToOutside(const QString &path) const
{
    // Removed first because QFile::link does not replace an existing entry.
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/kept.txt"), path)) << path.toStdString();
}

void ServicePackInstallTest::plantJournal(const QString &folder, const QString &file) const
{
    QDir().mkpath(folder);
    ASSERT_TRUE(FileBytes::write(folder + QStringLiteral("/0"), "planted program"));
    // The journal names file with its backup "0". file is pasted into the JSON unescaped, so it
    // must hold no quote or backslash.
    ASSERT_TRUE(FileBytes::write(
        folder + QStringLiteral("/journal"),
        QStringLiteral(R"({"targets": [{"file": "%1", "backup": "0"}], "newFolders": []})")
            .arg(file)
            .toUtf8()));
}

QMap<QString, QString> ServicePackInstallTest::programFiles() const
{
    QMap<QString, QString> files = folderSnapshot(install);
    const QString work = QLatin1String(InstallJournal::WorkFolder);
    const QString marker = QLatin1String(InstallMarker::FileName);
    // Drops the work folder, the marker and any entry whose name starts with the marker and a dot,
    // so that only program files are compared.
    files.removeIf([&](const auto &file) {
        const QString top = file.key().section(QLatin1Char('/'), 0, 0);
        return top == work || top == marker || top.startsWith(marker + QLatin1Char('.'));
    });
    return files;
}

void ServicePackInstallTest::killedBefore(const QString &change)
{
    // The install runs in a child process, so that the SIGKILL ends only the child and the test
    // process goes on to inspect what was left behind.
    const pid_t child = ::fork();
    if (child == 0) {
        run([&](const QString &step, QString *) {
            // The child kills itself when the hook is called for the named step, so no later step
            // and no cleanup runs.
            if (step == change)
                ::raise(SIGKILL);
            return true;
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Anything other than death by SIGKILL means the step was never reached.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

QString ServicePackInstallTest::toldAsInterrupted() const
{
    // The expected warning for a state in which tavrel alone is new and every other pack file is
    // listed as unknown or as before.
    return QStringLiteral("An installation of a service pack into %1 was interrupted: some of the "
                          "program's files may be old and some new.\n"
                          "These files are new, as the service pack brings them:\n       - "
                          "tavrel\n"
                          "These files are as before, or the installer cannot tell:\n       - "
                          "Tips.txt\n       - libnew.so\n       - DRAVON_534.bin\n       - "
                          "BIN/DRAVON_534.bin\n       - MessageTL.mdb\n"
                          "Close the Tavrel programs and start Ambrin again: it puts the files "
                          "back as they were before the installation.")
        .arg(install);
}

void ServicePackInstallTest::expectTheMainProgramToSay(const QString &text)
{
    ScopedPrompter prompts;
    // An empty text scripts no message, so the call is checked to show none.
    if (!text.isEmpty())
        prompts.expectMessage(text, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    modGeneral::WarnOfInterruptedInstall();
    prompts.verifyDone();
}

ServicePack::Outcome ServicePackInstallTest::run(InstallTransaction::StepHook beforeEachChange)
{
    ServicePack::Options options;
    options.installerFolder = installer;
    // Passed through to the install, which calls it before each change with the step's name.
    options.beforeEachChange = std::move(beforeEachChange);
    return ServicePack::Install(view, options);
}

void InstalledOnceTest::SetUp()
{
    ServicePackInstallTest::SetUp();
    ASSERT_TRUE(makePack());
    // Set after SetUp and before the first snapshot, so that both the snapshot and the install see
    // the same home.
    qputenv("TAVREL_HOME", QFile::encodeName(install));
    oldSet = programFiles();
    ASSERT_TRUE(run().success);
    newSet = programFiles();
    // Restores the old program while keeping SP_Download, so each test starts from old files with
    // newSet already recorded.
    writeOldProgram();
}
