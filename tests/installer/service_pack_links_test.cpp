// Links planted on the install's way (at its work folder, at the backup folder in it, at the
// image folder it fills, at a file it replaces, at a file it unpacked or made ready, at any step)
// are refused with a message: nothing is emptied, written, read or given other permissions
// through them, and the program folder stays as it was. A journal that only a link leads to is
// not the installer's.
#include "service_pack_fixture.h"

#include "installer/install_journal.h"
#include "shell/interrupted_install.h"
#include "support/file_bytes.h"
#include "support/message_database.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace {

const QString refusedLink =
    QStringLiteral("%1 is a link. The installer writes through no link: remove it and try again.");
const QString aborted = QStringLiteral("\nInstallation aborted!");

class LinkedInstallTest : public ServicePackInstallTest {
public:
    void SetUp() override
    {
        ServicePackInstallTest::SetUp();
        ASSERT_TRUE(makePack());
    }

    // Where the last link was planted while the install ran.
    QString planted;
};

struct PlantedLink {
    std::string name;
    std::function<void(LinkedInstallTest &)> plant;
    std::function<QString(const LinkedInstallTest &)> text; // empty: the install succeeds
    // Plants while the install runs, before the change it is told.
    std::function<void(LinkedInstallTest &, const QString &change)> during = {};
    // What the install left, beside the outcome.
    std::function<void(const LinkedInstallTest &)> check = {};
};

using Place = std::function<QString(const LinkedInstallTest &)>;

// Plants a link to the private file outside at `place` just before the change `step`.
std::function<void(LinkedInstallTest &, const QString &)> linkBefore(const QString &step,
                                                                     const Place &place)
{
    return [=](LinkedInstallTest &t, const QString &change) {
        if (change != step)
            return;
        t.planted = place(t);
        t.linkToOutside(t.planted);
    };
}

Place inWork(const QString &relative)
{
    return [=](const LinkedInstallTest &t) { return t.work() + QLatin1Char('/') + relative; };
}

Place inProgram(const QString &relative)
{
    return [=](const LinkedInstallTest &t) { return t.install + QLatin1Char('/') + relative; };
}

// The refusal of the link planted, when `doing` the file `name`; the install is put back.
std::function<QString(const LinkedInstallTest &)> refusedWhile(const QString &doing,
                                                               const QString &name,
                                                               const Place &shown)
{
    return [=](const LinkedInstallTest &t) {
        return QStringLiteral("%1 file %2 failed:\n").arg(doing, name) + refusedLink.arg(shown(t))
            + aborted;
    };
}

// Links planted after the pack is unpacked, each just before the step that uses the file: at the
// files made ready in the work folder and at the program's files that the install reads.
std::vector<PlantedLink> plantedAtLaterSteps()
{
    const auto none = [](LinkedInstallTest &) {};
    const QString image = QStringLiteral("DRAVON_534.bin");
    const QString messages = QStringLiteral("MessageTL.mdb");
    std::vector<PlantedLink> cases;
    for (const char *file : {"tavrel", "Tips.txt", "libnew.so", "DRAVON_534.bin"}) {
        const QString name = QString::fromLatin1(file);
        const Place unpacked = inWork(QStringLiteral("unpacked/") + name);
        cases.push_back({"the unpacked " + std::string(file) + " before it replaces its file", none,
                         refusedWhile(QStringLiteral("Copying"), name, unpacked),
                         linkBefore(QStringLiteral("replace ") + name, unpacked)});
    }
    const Place unpackedImage = inWork(QStringLiteral("unpacked/") + image);
    const Place stagedImage = inWork(QStringLiteral("staged/") + image);
    const Place unpackedMessages = inWork(QStringLiteral("unpacked/") + messages);
    const Place shownAsPlanted = [](const LinkedInstallTest &t) { return t.planted; };
    const Place installedMessages = [](const LinkedInstallTest &) {
        return QStringLiteral("MessageTL.mdb");
    };
    const std::vector<PlantedLink> more = {
        {"the unpacked image before its copy for the image folder", none,
         refusedWhile(QStringLiteral("Copying"), image, unpackedImage),
         linkBefore(QStringLiteral("copy ") + image, unpackedImage)},
        {"the image made ready before it goes into the image folder", none,
         refusedWhile(QStringLiteral("Copying"), image, stagedImage),
         linkBefore(QStringLiteral("replace BIN/") + image, stagedImage)},
        // The image folder gets the image the pack brought, whatever stands at its name in the
        // program folder by then.
        {"the program's image after the pack's replaced it", none, {},
         linkBefore(QStringLiteral("replace BIN/") + image, inProgram(image)),
         [](const LinkedInstallTest &t) {
             EXPECT_EQ(FileBytes::read(t.install + QStringLiteral("/BIN/DRAVON_534.bin")),
                       "new image");
         }},
        {"the unpacked messages database before the merge", none,
         refusedWhile(QStringLiteral("Upgrading"), messages, unpackedMessages),
         linkBefore(QStringLiteral("merge ") + messages, unpackedMessages)},
        {"the installed messages database before the merge", none,
         refusedWhile(QStringLiteral("Upgrading"), messages, installedMessages),
         linkBefore(QStringLiteral("merge ") + messages, inProgram(messages))},
        // The merge works on a file of a name no one knew before it was made.
        {"the names the merge and its journal could take, before the merge", none, {},
         [](LinkedInstallTest &t, const QString &change) {
             if (change != QLatin1String("merge MessageTL.mdb"))
                 return;
             for (const char *name : {"MessageTL.mdb", "MessageTL.mdb-journal", "MessageTL.mdb-wal"})
                 t.linkToOutside(t.work() + QStringLiteral("/staged/") + QLatin1String(name));
         },
         [](const LinkedInstallTest &t) {
             EXPECT_EQ(TestMessages::value(10, "Lang3", t.installedMessages()),
                       QStringLiteral("Ouvrir"));
         }},
        {"the merged messages database before it replaces the installed one", none,
         refusedWhile(QStringLiteral("Upgrading"), messages, shownAsPlanted),
         [](LinkedInstallTest &t, const QString &change) {
             if (change != QLatin1String("replace MessageTL.mdb"))
                 return;
             const QDir staged(t.work() + QStringLiteral("/staged"));
             const QStringList merged = staged.entryList({QStringLiteral("MessageTL.mdb*")},
                                                         QDir::Files | QDir::System);
             ASSERT_EQ(merged.size(), 1);
             t.planted = staged.filePath(merged.first());
             t.linkToOutside(t.planted);
         }},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

TEST_F(LinkedInstallTest, NoLinkOnTheWayIsFollowed)
{
    using Case = PlantedLink;
    const auto link = [](const QString &target, const QString &at) {
        ASSERT_TRUE(QFile::link(target, at)) << at.toStdString();
    };
    std::vector<Case> cases = {
        {"the work folder",
         [&](LinkedInstallTest &t) { link(t.outside, t.work()); },
         [&](const LinkedInstallTest &t) { return refusedLink.arg(t.work()) + aborted; }},
        // A journal that only a link leads to is none of the installer's: it is neither put back
        // nor told as one.
        {"the work folder, with a journal behind it",
         [&](LinkedInstallTest &t) {
             t.plantJournal(t.outside + QStringLiteral("/backup"));
             link(t.outside, t.work());
         },
         [&](const LinkedInstallTest &t) { return refusedLink.arg(t.work()) + aborted; }},
        {"the backup folder, with a journal behind it",
         [&](LinkedInstallTest &t) {
             t.plantJournal(t.outside);
             QDir().mkpath(t.work());
             link(t.outside, t.work() + QStringLiteral("/backup"));
         },
         {}},
        {"a journal that names a file outside",
         [&](LinkedInstallTest &t) {
             t.plantJournal(t.work() + QStringLiteral("/backup"),
                            QStringLiteral("../outside/kept.txt"));
         },
         [&](const LinkedInstallTest &t) {
             return QStringLiteral("%1/backup/journal is damaged. The installer cannot tell "
                                   "whether an installation was interrupted, and changes "
                                   "nothing: remove it and start the installer again.")
                        .arg(t.work())
                 + aborted;
         }},
        {"the backup folder of a work folder left over",
         [&](LinkedInstallTest &t) {
             QDir().mkpath(t.work());
             link(t.outside, t.work() + QStringLiteral("/backup"));
         },
         {}},
        {"the image folder",
         [&](LinkedInstallTest &t) { link(t.outside, t.install + QStringLiteral("/BIN")); },
         [&](const LinkedInstallTest &) {
             return QStringLiteral("Copying file BIN/DRAVON_534.bin failed:\n")
                 + refusedLink.arg(QStringLiteral("BIN")) + aborted;
         }},
        {"an unpacked file, planted while the pack is unpacked",
         [](LinkedInstallTest &) {},
         [&](const LinkedInstallTest &t) {
             return QStringLiteral("Extracting file Tips.txt failed:\n")
                 + refusedLink.arg(t.work() + QStringLiteral("/unpacked/Tips.txt")) + aborted;
         },
         [&](LinkedInstallTest &t, const QString &change) {
             if (change == QLatin1String("extract Tips.txt"))
                 link(t.outside + QStringLiteral("/kept.txt"),
                      t.work() + QStringLiteral("/unpacked/Tips.txt"));
         }},
        {"a file it replaces",
         [&](LinkedInstallTest &t) {
             QFile::remove(t.install + QStringLiteral("/Tips.txt"));
             link(t.outside + QStringLiteral("/kept.txt"), t.install + QStringLiteral("/Tips.txt"));
         },
         [&](const LinkedInstallTest &) {
             return QStringLiteral("Copying file Tips.txt failed:\n")
                 + refusedLink.arg(QStringLiteral("Tips.txt")) + aborted;
         }},
    };
    const std::vector<Case> later = plantedAtLaterSteps();
    cases.insert(cases.end(), later.begin(), later.end());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeOldProgram();
        writeOutside();
        planted.clear();
        c.plant(*this);
        const QMap<QString, QString> before = programFiles();
        const QMap<QString, QString> outsideBefore = stampedSnapshot(outside);

        const ServicePack::Outcome outcome = run([&](const QString &change, QString *) {
            if (c.during)
                c.during(*this, change);
            return true;
        });

        EXPECT_EQ(stampedSnapshot(outside), outsideBefore);
        if (c.check)
            c.check(*this);
        if (!c.text) {
            EXPECT_TRUE(outcome.success) << outcome.text.toStdString();
            EXPECT_FALSE(workStands());
            continue;
        }
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.text, c.text(*this));
        // A link planted in the program folder before the backups are kept stays as it is: the
        // install changes nothing there before.
        QMap<QString, QString> expected = before;
        if (planted.startsWith(install + QLatin1Char('/')) && !planted.startsWith(work()))
            expected.insert(QDir(install).relativeFilePath(planted),
                            QStringLiteral("<link to %1/kept.txt>").arg(outside));
        EXPECT_EQ(programFiles(), expected);
        EXPECT_EQ(FileBytes::read(install + QStringLiteral("/tavrel")), "old main program");
    }
}

// A link swapped in for the copy of the installed messages database between its making and the
// merge into it, a symbolic or a hard one, leading to a database outside (a messages database or
// another): the merge writes into the copy it made and holds, never into what the link leads
// to, and the install refuses the link by the name it stands at, with every file as before.
TEST_F(LinkedInstallTest, ALinkSwappedInBeforeTheMergeLeadsItNowhere)
{
    const QString database = outside + QStringLiteral("/theirs.mdb");
    const QString messages = QStringLiteral(
        "CREATE TABLE Translate (NrCrt INTEGER PRIMARY KEY, Lang1 TEXT, Lang2 TEXT, Lang3 TEXT, "
        "Lang4 TEXT, Lang5 TEXT, Lang6 TEXT, FormNameID INTEGER)");
    struct Case {
        const char *name;
        QStringList statements; // of the database outside
        bool hard;
    };
    const QStringList theirMessages = {
        messages,
        QStringLiteral("CREATE TABLE FormTable (FormID INTEGER PRIMARY KEY, Description TEXT)"),
        QStringLiteral("INSERT INTO FormTable VALUES (1, 'General')"),
        QStringLiteral("INSERT INTO Translate VALUES (10, 'Open', NULL, NULL, NULL, NULL, NULL, "
                       "1)")};
    const QStringList another = {QStringLiteral("CREATE TABLE Accounts (Id INTEGER, Name TEXT)"),
                                 QStringLiteral("INSERT INTO Accounts VALUES (1, 'theirs')")};
    const Case cases[] = {
        {"a symbolic link to a messages database", theirMessages, false},
        {"a hard link to a messages database", theirMessages, true},
        {"a symbolic link to another database", another, false},
        {"a hard link to another database", another, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeOldProgram();
        writeOutside();
        ASSERT_TRUE(TestMessages::exec(database, c.statements));
        const QByteArray theirBytes = FileBytes::read(database);
        const QMap<QString, QString> outsideBefore = snapshot(outside);
        const QMap<QString, QString> before = programFiles();
        QString swapped;
        const ServicePack::Outcome outcome = run([&](const QString &change, QString *) {
            if (change != QLatin1String("write the merged MessageTL.mdb"))
                return true;
            const QDir staged(work() + QStringLiteral("/staged"));
            const QStringList made = staged.entryList({QStringLiteral("MessageTL.mdb*")},
                                                      QDir::Files | QDir::System);
            EXPECT_EQ(made.size(), 1);
            swapped = staged.filePath(made.value(0));
            EXPECT_TRUE(QFile::remove(swapped));
            if (c.hard) {
                EXPECT_EQ(::link(QFile::encodeName(database).constData(),
                                 QFile::encodeName(swapped).constData()),
                          0);
            } else {
                EXPECT_TRUE(QFile::link(database, swapped));
            }
            return true;
        });

        ASSERT_FALSE(swapped.isEmpty());
        EXPECT_EQ(FileBytes::read(database), theirBytes);
        EXPECT_EQ(snapshot(outside), outsideBefore);
        EXPECT_FALSE(outcome.success);
        const QString found =
            c.hard ? QStringLiteral("%1 has another name (a hard link). The installer writes "
                                    "through no link: remove it and try again.")
                         .arg(swapped)
                   : refusedLink.arg(swapped);
        EXPECT_EQ(outcome.text,
                  QStringLiteral("Upgrading file MessageTL.mdb failed:\n") + found + aborted);
        EXPECT_EQ(programFiles(), before);
        EXPECT_FALSE(workStands());
    }
}

// A link put in place of the image folder after it was checked, just before the image goes into
// it: the image goes nowhere else, and the install is not reported as done.
TEST_F(LinkedInstallTest, AnImageFolderSwappedForALinkBeforeItsImageIsRefused)
{
    writeOutside();
    const QMap<QString, QString> outsideBefore = snapshot(outside);
    const QString images = install + QStringLiteral("/BIN");

    const ServicePack::Outcome outcome = run([&](const QString &change, QString *) {
        if (change == QLatin1String("replace BIN/DRAVON_534.bin")) {
            EXPECT_TRUE(QDir(images).removeRecursively());
            EXPECT_TRUE(QFile::link(outside, images));
        }
        return true;
    });

    EXPECT_FALSE(outcome.success);
    EXPECT_TRUE(outcome.text.startsWith(QStringLiteral("Copying file DRAVON_534.bin failed:\n")
                                        + refusedLink.arg(QStringLiteral("BIN"))))
        << outcome.text.toStdString();
    EXPECT_EQ(snapshot(outside), outsideBefore);
}

// A work folder left without a journal (a run killed while it unpacked or kept its backups, or
// after its end) is removed by the next start, with the links in it, none of them followed. A
// link in the work folder's place is left alone; so is, in a work folder without its record,
// whatever the installer does not make before its record (a backup folder among them).
TEST_F(LinkedInstallTest, TheNextStartRemovesALeftWorkFolderFollowingNoLink)
{
    struct Case {
        const char *name;
        std::function<void(LinkedInstallTest &)> leave;
        bool removed;
    };
    const auto link = [](const QString &target, const QString &at) {
        ASSERT_TRUE(QFile::link(target, at)) << at.toStdString();
    };
    const std::vector<Case> cases = {
        {"unpacked files and a link among them",
         [&](LinkedInstallTest &t) {
             QDir().mkpath(t.work() + QStringLiteral("/unpacked"));
             ASSERT_TRUE(FileBytes::write(t.work() + QStringLiteral("/unpacked/tavrel"), "new"));
             link(t.outside + QStringLiteral("/kept.txt"),
                  t.work() + QStringLiteral("/unpacked/Tips.txt"));
         },
         true},
        {"a linked folder",
         [&](LinkedInstallTest &t) {
             QDir().mkpath(t.work());
             link(t.outside, t.work() + QStringLiteral("/staged"));
         },
         true},
        {"backups without their record or journal",
         [&](LinkedInstallTest &t) {
             QDir().mkpath(t.work() + QStringLiteral("/backup"));
             ASSERT_TRUE(FileBytes::write(t.work() + QStringLiteral("/backup/0"), "old"));
             link(t.outside, t.work() + QStringLiteral("/staged"));
         },
         false},
        {"a link at the work folder's name",
         [&](LinkedInstallTest &t) { link(t.outside, t.work()); },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeOldProgram();
        writeOutside();
        const QMap<QString, QString> oldProgram = programFiles();
        const QMap<QString, QString> outsideBefore = snapshot(outside);
        c.leave(*this);

        EXPECT_FALSE(ServicePack::PutBackInterruptedInstall().has_value());

        EXPECT_EQ(snapshot(outside), outsideBefore);
        EXPECT_EQ(programFiles(), oldProgram);
        EXPECT_EQ(workStands(), !c.removed);
        if (c.removed || QFileInfo(work()).isSymLink())
            continue;
        // Only the link went; the backup folder stays, and the install names it.
        EXPECT_EQ(QDir(work()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("backup")});
        EXPECT_EQ(FileBytes::read(work() + QStringLiteral("/backup/0")), "old");
        const ServicePack::Outcome refused = run();
        EXPECT_FALSE(refused.success);
        EXPECT_TRUE(refused.text.contains(
            QStringLiteral("holds what the installer did not make (backup)")))
            << refused.text.toStdString();
        EXPECT_EQ(programFiles(), oldProgram);
        QDir(work()).removeRecursively();
    }
}

// A pack without an image puts the program folder's own image into the image folder; read
// through no link, so that a link put at its name just before gives the image folder nothing of
// what it leads to.
TEST_F(LinkedInstallTest, TheProgramsOwnImageIsCopiedThroughNoLink)
{
    packFiles.removeIf([](const CabinetFiles::File &file) {
        return file.first == QLatin1String("DRAVON_534.bin");
    });
    ASSERT_TRUE(makePack());
    const QString copied = install + QStringLiteral("/BIN/DRAVON_534.bin");
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "a link planted" : "the image itself");
        writeOldProgram();
        writeOutside();
        const QMap<QString, QString> outsideBefore = stampedSnapshot(outside);

        const ServicePack::Outcome outcome = run([&](const QString &change, QString *) {
            if (linked && change == QLatin1String("copy DRAVON_534.bin"))
                linkToOutside(install + QStringLiteral("/DRAVON_534.bin"));
            return true;
        });

        EXPECT_EQ(stampedSnapshot(outside), outsideBefore);
        if (!linked) {
            EXPECT_TRUE(outcome.success) << outcome.text.toStdString();
            EXPECT_EQ(FileBytes::read(copied), "old image");
            continue;
        }
        EXPECT_EQ(outcome.text, QStringLiteral("Copying file DRAVON_534.bin failed:\n")
                                    + refusedLink.arg(QStringLiteral("DRAVON_534.bin")) + aborted);
        EXPECT_FALSE(QFileInfo::exists(copied));
        EXPECT_EQ(FileBytes::read(install + QStringLiteral("/tavrel")), "old main program");
    }
}

// A journal that only a link at the work folder's or the backup folder's name leads to was not
// written by the installer: no start puts it back or speaks of it, neither the installer's nor
// the main program's, and nothing it names or leads to is touched. A link in the work folder
// goes with it; one at its name stays, for the install to refuse.
TEST_F(LinkedInstallTest, AJournalOnlyALinkLeadsToIsNoneOfTheInstallers)
{
    struct Case {
        const char *name;
        std::function<void(LinkedInstallTest &)> plant;
        bool workStays;
    };
    const Case cases[] = {
        {"a link at the work folder",
         [](LinkedInstallTest &t) {
             t.plantJournal(t.outside + QStringLiteral("/backup"));
             ASSERT_TRUE(QFile::link(t.outside, t.work()));
         },
         true},
        {"a link at the backup folder",
         [](LinkedInstallTest &t) {
             t.plantJournal(t.outside);
             ASSERT_TRUE(QDir().mkpath(t.work()));
             ASSERT_TRUE(QFile::link(t.outside, t.work() + QStringLiteral("/backup")));
         },
         false},
    };
    qputenv("TAVREL_HOME", QFile::encodeName(install));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeOldProgram();
        writeOutside();
        c.plant(*this);
        const QMap<QString, QString> program = programFiles();
        const QMap<QString, QString> outsideBefore = stampedSnapshot(outside);

        EXPECT_FALSE(InstallJournal::exists(install));
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            ScopedPrompter prompts;
            modGeneral::WarnOfInterruptedInstall();
            EXPECT_FALSE(ServicePack::PutBackInterruptedInstall().has_value());
            prompts.verifyDone();
        }

        EXPECT_EQ(stampedSnapshot(outside), outsideBefore);
        EXPECT_EQ(programFiles(), program);
        EXPECT_EQ(workStands(), c.workStays);
        QFile::remove(work());
    }
    // The journal of an install cut off in the installer's own folders is told at start. Written
    // by an earlier installer, without a marker, it does not show the main program, which stands
    // otherwise than its backup, as that install's: it is told so, and nothing is put back.
    plantJournal(work() + QStringLiteral("/backup"));
    ScopedPrompter prompts;
    prompts.expectMessage(
        QStringLiteral("The folder %1 holds the journal of an installation into %2, and its "
                       "marker %2/SpTavrel.install is missing.\n"
                       "Not every file stands as that installation left it or as it was before "
                       "it, so the installer puts nothing back and changes nothing:\n"
                       "These files stand otherwise, or the installer cannot tell:\n"
                       "       - tavrel\n"
                       "(The journal, written by an earlier installer, does not tell the files "
                       "that installation brought.)\n"
                       "To keep the files as they stand, move the folder %1 away and start the "
                       "installer again: it then installs the service pack whole.")
            .arg(work(), install),
        MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    modGeneral::WarnOfInterruptedInstall();
    prompts.verifyDone();
}

} // namespace
