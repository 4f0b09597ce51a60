// The install sequence on a program folder made by the test and cabinets made by gcab: the
// checks, the replacement with its backups, the merge, and the program folder left as it was
// after a failure at any step.
#include "service_pack_fixture.h"

#include "installer/install_journal.h"
#include "loader/loader_files.h"
#include "platform/system/settings.h"
#include "support/file_bytes.h"
#include "support/file_lock_holder.h"
#include "support/message_database.h"
#include "support/qstring_printer.h"
#include "support/without_permission_override.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <tuple>
#include <unistd.h>

namespace {

// Runs an install of a pack whose cabinet holds a bad entry: it is refused with `text`, before
// anything below the test's folder changes.
void expectRefusedBeforeAnyChange(ServicePackInstallTest &test, const QString &text)
{
    const QMap<QString, QString> before = test.snapshot(test.root);
    const ServicePack::Outcome outcome = test.run();
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.text, text);
    EXPECT_EQ(test.snapshot(test.root), before);
}

// The refusal of a pack with an entry `listed` in a folder of the pack.
QString extractedWithErrors(const QString &listed)
{
    return QStringLiteral("The following file(s) extracted with errors \n"
                          "       - %1\n\n"
                          "Please try again.\nInstallation aborted!")
        .arg(listed);
}

TEST_F(ServicePackInstallTest, InstallsEveryFileAndMergesTheMessages)
{
    ASSERT_TRUE(makePack());
    const auto oldPermissions = QFile::permissions(install + QStringLiteral("/tavrel"));

    const ServicePack::Outcome outcome = run();

    EXPECT_TRUE(outcome.success) << outcome.text.toStdString();
    EXPECT_EQ(outcome.text, QStringLiteral("Setup successfully done"));
    EXPECT_EQ(FileBytes::read(install + QStringLiteral("/tavrel")), "new main program, longer");
    EXPECT_EQ(QFile::permissions(install + QStringLiteral("/tavrel")), oldPermissions);
    EXPECT_EQ(FileBytes::read(install + QStringLiteral("/Tips.txt")), "new tips");
    EXPECT_EQ(FileBytes::read(install + QStringLiteral("/libnew.so")), "a new library");
    EXPECT_EQ(FileBytes::read(install + QStringLiteral("/BIN/DRAVON_534.bin")), "new image");
    // The user's translation and own message stay; the new message and the empty field come in.
    EXPECT_EQ(TestMessages::value(10, "Lang2", installedMessages()), QStringLiteral("Auf (mine)"));
    EXPECT_EQ(TestMessages::value(10, "Lang3", installedMessages()), QStringLiteral("Ouvrir"));
    EXPECT_EQ(TestMessages::value(11, "Lang2", installedMessages()), QStringLiteral("Schliessen"));
    EXPECT_EQ(TestMessages::value(900, "Lang2", installedMessages()), QStringLiteral("Meins"));
    // Nothing is left over and nothing was written anywhere else.
    EXPECT_FALSE(QFileInfo::exists(install + QStringLiteral("/SpTavrel")));
    QStringList top = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(top, QStringList{QStringLiteral("installed")});
    EXPECT_EQ(view.statuses,
              (QStringList{"Extracting file tavrel", "Extracting file Tips.txt",
                           "Extracting file libnew.so", "Extracting file DRAVON_534.bin",
                           "Extracting file MessageTL.mdb", "Copying file tavrel",
                           "Copying file Tips.txt", "Copying file libnew.so",
                           "Copying file DRAVON_534.bin", "Upgrading file MessageTL.mdb"}));
    ASSERT_EQ(view.fractions.size(), 12u);
    EXPECT_DOUBLE_EQ(view.fractions[4], 0.45);
    EXPECT_DOUBLE_EQ(view.fractions[9], 0.9);
    EXPECT_DOUBLE_EQ(view.fractions[10], 0.95);
    EXPECT_DOUBLE_EQ(view.fractions[11], 1.0);
}

// The firmware loader, started from the program folder, offers the image the pack brought.
TEST_F(ServicePackInstallTest, TheFirmwareLoaderOffersTheImageOfThePack)
{
    ASSERT_TRUE(makePack());
    ASSERT_TRUE(run().success);
    qputenv("TAVREL_HOME", QFile::encodeName(install));
    const QString chosen = LoaderFiles::GetNewerFile(LoaderFiles::ImageFolder());
    EXPECT_EQ(QFileInfo(chosen).canonicalFilePath(),
              QFileInfo(install + QStringLiteral("/BIN/DRAVON_534.bin")).canonicalFilePath());
    EXPECT_EQ(FileBytes::read(chosen), "new image");
}

// A pack that holds a name twice (letter case ignored, as the cabinet reader finds its files)
// does not say which of its files is meant, whatever their lengths: it is refused before
// anything is written, saying so (a try again would meet the same pack).
TEST_F(ServicePackInstallTest, ANameHeldTwiceIsRefused)
{
    const QList<CabinetFiles::File> plainPack = packFiles;
    const QString refusal = QStringLiteral("It does not say which of them is meant, so it "
                                           "cannot be installed.\nInstallation aborted!");
    for (const auto &[second, twice, said] :
         {std::tuple{"tips two", "Tips.txt", "Tips.txt twice."},
          std::tuple{"a longer second tips file", "TIPS.TXT", "Tips.txt twice (as Tips.txt, "
                                                              "TIPS.TXT)."}}) {
        SCOPED_TRACE(twice);
        packFiles = plainPack;
        packFiles.append({QStringLiteral("Tipz.txt"), QByteArray(second)});
        ASSERT_TRUE(makePack());
        ASSERT_TRUE(CabinetFiles::patch(cabPath(), "Tipz.txt", twice));
        expectRefusedBeforeAnyChange(
            *this, QStringLiteral("The service pack names the file %1\n").arg(QLatin1String(said))
                + refusal);
    }
}

TEST_F(ServicePackInstallTest, WithoutAnInstalledMessagesDatabaseTheNewOneIsCopied)
{
    ASSERT_TRUE(makePack());
    QFile::remove(installedMessages());
    const ServicePack::Outcome outcome = run();
    EXPECT_TRUE(outcome.success) << outcome.text.toStdString();
    EXPECT_EQ(TestMessages::value(11, "Lang2", installedMessages()), QStringLiteral("Schliessen"));
    EXPECT_EQ(TestMessages::count(installedMessages()), 2);
}

// A change on disk that fails, at any step, leaves the program folder as it was, or, past the
// point where the install is whole, the whole new set (said as done, or as in place when its
// journal cannot go); the next run installs it all.
TEST_F(ServicePackInstallTest, AFailureAtAnyStepLeavesTheOldOrTheNewSet)
{
    ASSERT_TRUE(makePack());
    const QMap<QString, QString> before = snapshot(install);
    ASSERT_TRUE(run().success);
    const QMap<QString, QString> whole = snapshot(install);
    for (int failing = 1;; ++failing) {
        SCOPED_TRACE(failing);
        writeOldProgram();
        QString failed;
        int calls = 0;
        const ServicePack::Outcome outcome = run([&](const QString &change, QString *error) {
            if (++calls != failing)
                return true;
            failed = change;
            *error = QStringLiteral("injected failure");
            return false;
        });
        if (failed.isEmpty()) {
            EXPECT_TRUE(outcome.success);
            break;
        }
        SCOPED_TRACE(failed.toStdString());
        if (outcome.success) {
            EXPECT_EQ(programFiles(), whole);
        } else if (outcome.text.startsWith(QLatin1String("The files of the service pack are in "
                                                         "place"))) {
            EXPECT_TRUE(outcome.text.contains(QStringLiteral("injected failure")))
                << outcome.text.toStdString();
            EXPECT_EQ(programFiles(), whole);
        } else {
            EXPECT_TRUE(outcome.text.contains(QStringLiteral("injected failure")))
                << outcome.text.toStdString();
            EXPECT_TRUE(outcome.text.endsWith(QStringLiteral("Installation aborted!")))
                << outcome.text.toStdString();
            EXPECT_EQ(programFiles(), before);
        }
        EXPECT_TRUE(run().success);
        EXPECT_EQ(snapshot(install), whole);
    }
}

// A failure whose files cannot all be put back (another program holds a replaced one open) is
// not told as an aborted install: the text says what was not put back and that the next start
// puts it back, which it does once the file is let go.
TEST_F(ServicePackInstallTest, AFailureThatCannotBePutBackSaysSo)
{
    ASSERT_TRUE(makePack());
    const QMap<QString, QString> before = programFiles();
    FileLockHolder holder;
    const ServicePack::Outcome outcome = run([&](const QString &change, QString *error) {
        if (change != QLatin1String("replace libnew.so"))
            return true;
        EXPECT_EQ(holder.holdOpen(install + QStringLiteral("/tavrel")), QString());
        *error = QStringLiteral("injected failure");
        return false;
    });

    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.text, QStringLiteral("Copying file libnew.so failed:\ninjected failure\n"
                                           "The files replaced so far could not be put back:\n"
                                           "tavrel: it is in use by another program\n"
                                           "The installer puts them back when it is started "
                                           "again."));
    EXPECT_TRUE(InstallJournal::exists(install));
    holder.release();
    const std::optional<ServicePack::Outcome> putBack = ServicePack::PutBackInterruptedInstall();
    ASSERT_TRUE(putBack.has_value());
    EXPECT_TRUE(putBack->success) << putBack->text.toStdString();
    EXPECT_EQ(programFiles(), before);
    EXPECT_FALSE(workStands());
}

TEST_F(ServicePackInstallTest, AFailedMergeLeavesTheProgramFolderAsItWas)
{
    ASSERT_TRUE(makePack());
    // An installed database whose table has other fields cannot be merged.
    QFile::remove(installedMessages());
    ASSERT_TRUE(TestMessages::exec(installedMessages(),
                                   {QStringLiteral("CREATE TABLE Translate (NrCrt INTEGER PRIMARY "
                                                   "KEY, Lang1 TEXT)"),
                                    QStringLiteral("CREATE TABLE FormTable (FormID INTEGER "
                                                   "PRIMARY KEY, Description TEXT)")}));
    const QMap<QString, QString> before = snapshot(install);
    const ServicePack::Outcome outcome = run();
    EXPECT_FALSE(outcome.success);
    EXPECT_TRUE(outcome.text.startsWith(QStringLiteral("Upgrading file MessageTL.mdb failed:\n")))
        << outcome.text.toStdString();
    EXPECT_EQ(snapshot(install), before);
}

TEST_F(ServicePackInstallTest, AReadOnlyFileInTheProgramFolderStopsTheInstall)
{
    ASSERT_TRUE(makePack());
    QFile::setPermissions(install + QStringLiteral("/Tips.txt"), QFile::ReadOwner | QFile::ReadUser);
    const QMap<QString, QString> before = snapshot(install);
    const ServicePack::Outcome outcome = run();
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.text, QStringLiteral("Copying file Tips.txt failed:\nTips.txt: Access is "
                                           "denied.\nInstallation aborted!"));
    EXPECT_EQ(snapshot(install), before);
}

TEST_F(ServicePackInstallTest, ADamagedCabinetStopsBeforeAnyFileIsReplaced)
{
    ASSERT_TRUE(makePack());
    FileBytes::write(cabPath(), FileBytes::read(cabPath()).chopped(60));
    const QMap<QString, QString> before = snapshot(install);
    const ServicePack::Outcome outcome = run();
    EXPECT_FALSE(outcome.success);
    ASSERT_TRUE(outcome.cabinetError);
    EXPECT_EQ(outcome.cabinetError->source, QStringLiteral("CabFile"));
    EXPECT_TRUE(outcome.text.endsWith(QStringLiteral("Installation aborted!")));
    EXPECT_EQ(snapshot(install), before);
}

// A name that holds a folder, with "\\" or "/" between the parts, could put its file anywhere
// below the program folder (the user's demo database, an image for the loader) and, through a
// linked folder, outside it: the pack is refused before anything is written, each entry with its
// true reason. An entry in a folder of the pack is listed as extracted with errors (its length
// check would not find it); a name that leads outside the program folder, one that names no
// file, and one that reaches a file by a path are said to be what they are, and a path to a file
// the pack names already counts as that file named twice.
TEST_F(ServicePackInstallTest, ACabinetEntryWithAFolderIsRefusedWithItsReason)
{
    const QString outside = root + QStringLiteral("/outside");
    QDir().mkpath(outside);
    ASSERT_TRUE(FileBytes::write(outside + QStringLiteral("/kept.txt"), "kept"));
    QDir().mkpath(install + QStringLiteral("/Data"));
    ASSERT_TRUE(FileBytes::write(install + QStringLiteral("/Data/TDemo.lv3"), "the user's demo"));
    ASSERT_TRUE(QFile::link(outside, install + QStringLiteral("/Linked")));
    const QString cannot = QStringLiteral("The installer puts each file of a service pack at the "
                                          "top of the program folder, by its plain name: this "
                                          "pack cannot be installed.\nInstallation aborted!");
    const QString twice = QStringLiteral("\nIt does not say which of them is meant, so it cannot "
                                         "be installed.\nInstallation aborted!");
    struct Case {
        const char *stored;   // as gcab writes it, "/" becoming "\"
        const char *patched;  // the name as the cabinet then holds it, or null
        QString text;
        const char *plain = nullptr; // a second entry of the pack beside it, or null
    };
    const Case cases[] = {
        {"bin/extra.dll", nullptr, extractedWithErrors(QStringLiteral("extra.dll"))},
        {"Data_TDemo.lv3", "Data/TDemo.lv3", extractedWithErrors(QStringLiteral("TDemo.lv3"))},
        {"BIN_x.bin", "BIN/x.bin", extractedWithErrors(QStringLiteral("x.bin"))},
        {"Linked_kept.txt", "Linked/kept.txt", extractedWithErrors(QStringLiteral("kept.txt"))},
        {"xx_outside_kept.txt", "..\\outside\\kept.txt",
         QStringLiteral("The service pack names ..\\outside\\kept.txt, outside the program "
                        "folder.\n")
             + cannot},
        {"~~", "x/", QStringLiteral("The service pack holds x/, which names no file.\n") + cannot},
        {"~~~", "..\\", QStringLiteral("The service pack names ..\\, outside the program folder.\n")
                             + cannot},
        {"xx_bb.txt", "..\\bb.txt",
         QStringLiteral("The service pack names ..\\bb.txt, outside the program folder.\n")
             + cannot,
         "a.txt"},
        {"xxf000", "./f000",
         QStringLiteral("The service pack names the file f000 twice (as f000, ./f000).") + twice,
         "f000"},
        {"sub_xx_f000", "sub\\..\\f000",
         QStringLiteral("The service pack names the file f000 twice (as f000, sub\\..\\f000).")
             + twice,
         "f000"},
        {"xxg000", "./g000",
         QStringLiteral("The service pack names the file g000 by the path ./g000.\n") + cannot},
    };
    const QList<CabinetFiles::File> plainPack = packFiles;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        packFiles = plainPack;
        if (c.plain)
            packFiles.append({QString::fromLatin1(c.plain), QByteArray("plain")});
        packFiles.append({QString::fromLatin1(c.stored), QByteArray("planted!!")});
        ASSERT_TRUE(makePack());
        if (c.patched) {
            QByteArray stored(c.stored);
            stored.replace('/', '\\');
            ASSERT_TRUE(CabinetFiles::patch(cabPath(), stored, c.patched));
        }
        expectRefusedBeforeAnyChange(*this, c.text);
    }
}

// A running program that works in the messages database (a lock) or only keeps its connection
// to it open (no lock) keeps the install from starting.
TEST_F(ServicePackInstallTest, AFileInUseStopsTheInstallBeforeAnythingIsWritten)
{
    ASSERT_TRUE(makePack());
    using Hold = QString (FileLockHolder::*)(const QString &);
    const std::pair<const char *, Hold> holds[] = {{"locked", &FileLockHolder::lock},
                                                   {"idle connection", &FileLockHolder::connectIdle}};
    for (const auto &[name, hold] : holds) {
        SCOPED_TRACE(name);
        FileLockHolder holder;
        ASSERT_EQ((holder.*hold)(installedMessages()), QString());
        const QMap<QString, QString> before = snapshot(install);
        view.started = false;

        const ServicePack::Outcome outcome = run();

        holder.release();
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.text, QStringLiteral("The following files are in use\n"
                                               "       - MessageTL.mdb\n\n"
                                               "Please close any Tavrel programs and try again.\n"
                                               "Installation aborted!"));
        EXPECT_FALSE(view.started);
        EXPECT_EQ(snapshot(install), before);
    }
}

// The in-use check looks at the files of the pack where they lie in the program folder; the copy
// of the firmware image in BIN/ is not among them: another process that holds it open (the
// firmware loader reads an image whole, then lets it go) does not stop the install.
TEST_F(ServicePackInstallTest, TheImageInTheImageFolderIsNotCheckedForUse)
{
    ASSERT_TRUE(makePack());
    ASSERT_TRUE(QDir().mkpath(install + QStringLiteral("/BIN")));
    const QString image = install + QStringLiteral("/BIN/DRAVON_534.bin");
    ASSERT_TRUE(FileBytes::write(image, "old image in BIN"));
    FileLockHolder holder;
    ASSERT_EQ(holder.holdOpen(image), QString());

    const ServicePack::Outcome outcome = run();

    holder.release();
    EXPECT_TRUE(outcome.success) << outcome.text.toStdString();
    EXPECT_EQ(FileBytes::read(image), "new image");
}

// The checks before anything is written, each with its text.
TEST_F(ServicePackInstallTest, ChecksBeforeTheInstall)
{
    struct Case {
        const char *name;
        std::function<void(ServicePackInstallTest &)> prepare;
        QString text;
    };
    const std::vector<Case> cases = {
        {"no cabinet", [](ServicePackInstallTest &) {},
         QStringLiteral("File %1/Ambrin18.cab missing!\nInstallation aborted")},
        {"no AppPath",
         [](ServicePackInstallTest &t) {
             t.makePack();
             Settings::DeleteSetting(QStringLiteral("Tavrel"), QStringLiteral("General"),
                                     QStringLiteral("AppPath"));
         },
         QStringLiteral("Before to install Service Pack SP18 please run once Tavrel")},
        {"no main program",
         [](ServicePackInstallTest &t) {
             Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("General"),
                                   QStringLiteral("AppPath"), t.install);
             QFile::remove(t.install + QStringLiteral("/tavrel"));
         },
         QStringLiteral("Tavrel software must be installed first!\n"
                        "Before to install Service Pack SP18 please run once Tavrel")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(*this);
        const QMap<QString, QString> before = snapshot(install);
        const ServicePack::Outcome outcome = run();
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.text, c.text.contains(QLatin1String("%1")) ? c.text.arg(installer)
                                                                     : c.text);
        EXPECT_FALSE(view.started);
        EXPECT_EQ(snapshot(install), before);
    }
}

// A program folder the installer may not write into: the refusal gives the system's reason.
TEST_F(ServicePackInstallTest, AWorkFolderThatCannotBeMadeIsRefusedWithTheReason)
{
    ASSERT_TRUE(makePack());
    const QMap<QString, QString> before = snapshot(install);
    ASSERT_TRUE(QFile::setPermissions(install, QFile::ReadOwner | QFile::ExeOwner
                                                   | QFile::ReadGroup | QFile::ExeGroup
                                                   | QFile::ReadOther | QFile::ExeOther));
    ServicePack::Outcome outcome;
    {
        const WithoutPermissionOverride asAnyUser;
        outcome = run();
    }
    ASSERT_TRUE(QFile::setPermissions(install, QFile::ReadOwner | QFile::WriteOwner
                                                   | QFile::ExeOwner | QFile::ReadGroup
                                                   | QFile::ExeGroup | QFile::ReadOther
                                                   | QFile::ExeOther));
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.text, QStringLiteral("The folder %1 cannot be created: Permission denied.\n"
                                           "Installation aborted!")
                                .arg(work()));
    EXPECT_EQ(snapshot(install), before);
}

} // namespace
