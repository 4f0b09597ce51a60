// Links planted on the install's way (at its work folder, at the backup folder in it, at the
// image folder it fills, at a file it replaces) are refused with a message: nothing is emptied,
// written or put back through them, and the program folder stays as it was.
#include "service_pack_fixture.h"

#include "support/file_bytes.h"
#include "support/qstring_printer.h"

#include <QDir>
#include <QFile>

namespace {

const QString refusedLink =
    QStringLiteral("%1 is a link. The installer writes through no link: remove it and try again.");

class LinkedInstallTest : public ServicePackInstallTest {
public:
    void SetUp() override
    {
        ServicePackInstallTest::SetUp();
        ASSERT_TRUE(makePack());
    }
};

TEST_F(LinkedInstallTest, NoLinkOnTheWayIsFollowed)
{
    struct Case {
        const char *name;
        std::function<void(LinkedInstallTest &)> plant;
        std::function<QString(const LinkedInstallTest &)> text; // empty: the install succeeds
        // Plants while the install runs, before the change it is told.
        std::function<void(LinkedInstallTest &, const QString &change)> during = {};
    };
    const auto link = [](const QString &target, const QString &at) {
        ASSERT_TRUE(QFile::link(target, at)) << at.toStdString();
    };
    const QString aborted = QStringLiteral("\nInstallation aborted!");
    const std::vector<Case> cases = {
        {"the work folder",
         [&](LinkedInstallTest &t) { link(t.outside, t.work()); },
         [&](const LinkedInstallTest &t) { return refusedLink.arg(t.work()) + aborted; }},
        {"the work folder, with a journal behind it",
         [&](LinkedInstallTest &t) {
             t.plantJournal(t.outside + QStringLiteral("/backup"));
             link(t.outside, t.work());
         },
         [&](const LinkedInstallTest &t) {
             return QStringLiteral("An installation interrupted earlier could not be put back:\n")
                 + refusedLink.arg(t.work()) + aborted;
         }},
        {"the backup folder, with a journal behind it",
         [&](LinkedInstallTest &t) {
             t.plantJournal(t.outside);
             QDir().mkpath(t.work());
             link(t.outside, t.work() + QStringLiteral("/backup"));
         },
         [&](const LinkedInstallTest &t) {
             return QStringLiteral("An installation interrupted earlier could not be put back:\n")
                 + refusedLink.arg(t.work() + QStringLiteral("/backup")) + aborted;
         }},
        {"a journal that names a file outside",
         [&](LinkedInstallTest &t) {
             t.plantJournal(t.work() + QStringLiteral("/backup"),
                            QStringLiteral("../outside/kept.txt"));
         },
         [&](const LinkedInstallTest &t) {
             return QStringLiteral("An installation interrupted earlier could not be put back:\n"
                                   "%1/backup/journal is damaged.")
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
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeOldProgram();
        writeOutside();
        c.plant(*this);
        const QMap<QString, QString> before = programFiles();
        const QMap<QString, QString> outsideBefore = snapshot(outside);

        const ServicePack::Outcome outcome = run([&](const QString &change, QString *) {
            if (c.during)
                c.during(*this, change);
            return true;
        });

        EXPECT_EQ(snapshot(outside), outsideBefore);
        if (!c.text) {
            EXPECT_TRUE(outcome.success) << outcome.text.toStdString();
            EXPECT_FALSE(QFileInfo::exists(work()));
            continue;
        }
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.text, c.text(*this));
        EXPECT_EQ(programFiles(), before);
        EXPECT_EQ(FileBytes::read(install + QStringLiteral("/tavrel")), "old main program");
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
// link in the work folder's place is left alone.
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
        {"backups without their journal, and a linked folder",
         [&](LinkedInstallTest &t) {
             QDir().mkpath(t.work() + QStringLiteral("/backup"));
             ASSERT_TRUE(FileBytes::write(t.work() + QStringLiteral("/backup/0"), "old"));
             link(t.outside, t.work() + QStringLiteral("/staged"));
         },
         true},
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
    }
}

} // namespace
