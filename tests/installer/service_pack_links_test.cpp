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
        outside = root + QStringLiteral("/outside");
    }

    // A folder outside the program folder with a file of its own, and nothing else.
    void writeOutside() const
    {
        QDir(outside).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(outside));
        ASSERT_TRUE(FileBytes::write(outside + QStringLiteral("/kept.txt"), "someone else's"));
    }

    // A journal and its backup as an interrupted install would leave them, in `folder`: put
    // back, it would replace the main program.
    void plantJournal(const QString &folder, const QString &file = QStringLiteral("tavrel")) const
    {
        QDir().mkpath(folder);
        ASSERT_TRUE(FileBytes::write(folder + QStringLiteral("/0"), "planted program"));
        ASSERT_TRUE(FileBytes::write(
            folder + QStringLiteral("/journal"),
            QStringLiteral(R"({"targets": [{"file": "%1", "backup": "0"}], "newFolders": []})")
                .arg(file)
                .toUtf8()));
    }

    QString work() const { return install + QStringLiteral("/SpTavrel"); }

    QString outside;
};

TEST_F(LinkedInstallTest, NoLinkOnTheWayIsFollowed)
{
    struct Case {
        const char *name;
        std::function<void(LinkedInstallTest &)> plant;
        std::function<QString(const LinkedInstallTest &)> text; // empty: the install succeeds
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

        const ServicePack::Outcome outcome = run();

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

} // namespace
