// The installer's own files: what it unpacks is written through the handle it made, a file with
// another name (a hard link to a file outside) where it expects one of its own is refused with
// nothing changed, and a link planted where it makes a folder is refused with every file put back
// and said so.
#include "service_pack_fixture.h"

#include "installer/install_journal.h"
#include "support/file_bytes.h"
#include "support/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// While set, a file opened for writing by its name through the C library (as the cabinet
// library's own file functions open the files they write) first gets a link to this file in its
// place: the worst moment a process swapping links in at fresh names could pick.
std::atomic<const char *> swapInLinkTo = nullptr;

} // namespace

extern "C" FILE *fopen(const char *path, const char *mode)
{
    using Open = FILE *(*)(const char *, const char *);
    static const auto realOpen = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "fopen"));
    if (const char *target = swapInLinkTo.load(); target && std::strchr(mode, 'w')) {
        ::unlink(path);
        if (::symlink(target, path) != 0)
            std::perror("symlink");
    }
    return realOpen(path, mode);
}

namespace {

const QString abortedLine = QStringLiteral("\nInstallation aborted!");

QString hardLinkRefused(const QString &shown)
{
    return QStringLiteral("%1 has another name (a hard link). The installer writes through no "
                          "link: remove it and try again.")
        .arg(shown);
}

class OwnFilesTest : public ServicePackInstallTest {
public:
    void SetUp() override
    {
        ServicePackInstallTest::SetUp();
        ASSERT_TRUE(makePack());
    }

    QString kept() const { return outside + QStringLiteral("/kept.txt"); }

    // Puts a hard link to the private file outside at `path`, in place of what stands there.
    void hardLinkToOutside(const QString &path) const
    {
        QFile::remove(path);
        ASSERT_EQ(::link(QFile::encodeName(kept()).constData(), QFile::encodeName(path).constData()),
                  0)
            << path.toStdString();
    }

    // The private file outside: its bytes, mode, and access and modification times (a new name
    // for it changes its change time, which is not the installer's doing).
    QString outsideFile() const
    {
        QString stamp = stampedSnapshot(outside).value(QStringLiteral("kept.txt"));
        return stamp.remove(QRegularExpression(QStringLiteral(" ctime \\S+$")));
    }
};

// A link swapped in at the name of an unpacked file just as the cabinet library would open it
// for writing: the install writes nothing into what it leads to, and goes on whole.
TEST_F(OwnFilesTest, UnpackingWritesThroughTheInstallersOwnHandle)
{
    writeOutside();
    const QString before = outsideFile();
    const QByteArray target = QFile::encodeName(kept());

    const ServicePack::Outcome outcome = run([&](const QString &change, QString *) {
        swapInLinkTo = change.startsWith(QLatin1String("extract ")) ? target.constData() : nullptr;
        return true;
    });
    swapInLinkTo = nullptr;

    EXPECT_EQ(outsideFile(), before);
    EXPECT_EQ(FileBytes::read(kept()), "someone else's");
    EXPECT_TRUE(outcome.success) << outcome.text.toStdString();
    EXPECT_EQ(FileBytes::read(install + QStringLiteral("/Tips.txt")), "new tips");
    EXPECT_FALSE(workStands());
}

// A hard link to a private file outside, planted at a file the installer unpacked or made ready
// just before the step that uses it: the install is refused there with every file as before, and
// the outside file keeps its bytes, its mode and its times.
TEST_F(OwnFilesTest, AFileWithAnotherNameIsRefusedWithNothingChanged)
{
    struct Case {
        const char *name;
        QString step;
        QString at;    // in the work folder
        QString text;  // the outcome's text, %1 for the work folder
    };
    const QString messages = QStringLiteral("MessageTL.mdb");
    const QString image = QStringLiteral("DRAVON_534.bin");
    const QString merged = QStringLiteral("<merged>");
    const std::vector<Case> cases = {
        {"an unpacked file before it is unpacked", QStringLiteral("extract Tips.txt"),
         QStringLiteral("unpacked/Tips.txt"),
         QStringLiteral("Extracting file Tips.txt failed:\n%1")},
        {"the unpacked program before it replaces its file", QStringLiteral("replace tavrel"),
         QStringLiteral("unpacked/tavrel"), QStringLiteral("Copying file tavrel failed:\n%1")},
        {"a later unpacked file, some files replaced", QStringLiteral("replace libnew.so"),
         QStringLiteral("unpacked/libnew.so"),
         QStringLiteral("Copying file libnew.so failed:\n%1")},
        {"the unpacked image before its copy", QStringLiteral("copy ") + image,
         QStringLiteral("unpacked/") + image, QStringLiteral("Copying file DRAVON_534.bin failed:\n%1")},
        {"the image made ready before it goes into the image folder",
         QStringLiteral("replace BIN/") + image, QStringLiteral("staged/") + image,
         QStringLiteral("Copying file DRAVON_534.bin failed:\n%1")},
        {"the unpacked messages database before the merge", QStringLiteral("merge ") + messages,
         QStringLiteral("unpacked/") + messages,
         QStringLiteral("Upgrading file MessageTL.mdb failed:\n%1")},
        {"the merged messages database before it replaces the installed one",
         QStringLiteral("replace ") + messages, merged,
         QStringLiteral("Upgrading file MessageTL.mdb failed:\n%1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeOldProgram();
        writeOutside();
        const QMap<QString, QString> before = programFiles();
        QString planted;
        QString outsideBefore;
        const ServicePack::Outcome outcome = run([&](const QString &change, QString *) {
            if (change != c.step)
                return true;
            planted = work() + QLatin1Char('/') + c.at;
            if (c.at == merged) {
                const QDir staged(work() + QStringLiteral("/staged"));
                const QStringList made =
                    staged.entryList({messages + QLatin1Char('*')}, QDir::Files | QDir::System);
                EXPECT_EQ(made.size(), 1);
                planted = staged.filePath(made.value(0));
            }
            hardLinkToOutside(planted);
            outsideBefore = outsideFile();
            return true;
        });

        ASSERT_FALSE(planted.isEmpty());
        EXPECT_EQ(outsideFile(), outsideBefore);
        EXPECT_EQ(FileBytes::read(kept()), "someone else's");
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.text, c.text.arg(hardLinkRefused(planted)) + abortedLine);
        EXPECT_EQ(programFiles(), before);
        EXPECT_FALSE(InstallJournal::exists(install));
        EXPECT_FALSE(workStands());
    }
}

// A link planted at the image folder just before the installer makes it: the image goes nowhere
// through it, every file is put back and the text says so with the reason; the link stays for
// the user, later starts go on as usual, and the install runs whole once it is gone.
TEST_F(OwnFilesTest, ALinkAtTheImageFolderItMakesIsRefusedAndAllIsPutBack)
{
    writeOutside();
    const QMap<QString, QString> before = programFiles();
    const QMap<QString, QString> outsideBefore = stampedSnapshot(outside);
    const QString images = install + QStringLiteral("/BIN");
    ASSERT_FALSE(QFileInfo::exists(images));

    const ServicePack::Outcome outcome = run([&](const QString &change, QString *) {
        if (change == QLatin1String("make the folder BIN")) {
            EXPECT_TRUE(QFile::link(outside, images));
        }
        return true;
    });

    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.text,
              QStringLiteral("Copying file DRAVON_534.bin failed:\nBIN is a link. The installer "
                             "writes through no link: remove it and try again.")
                  + abortedLine);
    EXPECT_EQ(stampedSnapshot(outside), outsideBefore);
    QMap<QString, QString> linked = before;
    linked.insert(QStringLiteral("BIN"), QStringLiteral("<link to %1>").arg(outside));
    EXPECT_EQ(programFiles(), linked);
    EXPECT_FALSE(InstallJournal::exists(install));
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        EXPECT_FALSE(ServicePack::PutBackInterruptedInstall().has_value());
    }
    EXPECT_EQ(programFiles(), linked);

    ASSERT_TRUE(QFile::remove(images));
    const ServicePack::Outcome again = run();
    EXPECT_TRUE(again.success) << again.text.toStdString();
    EXPECT_EQ(FileBytes::read(images + QStringLiteral("/DRAVON_534.bin")), "new image");
}

// A file the install replaces that has another name (a hard link to a private file outside in
// its place): refused before any file is replaced, naming it; nothing in the program folder
// changes, and the outside file keeps its bytes, its mode, its times and its other name.
TEST_F(OwnFilesTest, AFileToReplaceWithAnotherNameIsRefusedBeforeAnyFileChanges)
{
    for (const QString &relative :
         {QStringLiteral("tavrel"), QStringLiteral("Tips.txt"), QStringLiteral("MessageTL.mdb"),
          QStringLiteral("BIN/DRAVON_534.bin")}) {
        SCOPED_TRACE(relative.toStdString());
        writeOldProgram();
        writeOutside();
        ASSERT_TRUE(QDir(install).mkpath(QStringLiteral("BIN")));
        const QString target = install + QLatin1Char('/') + relative;
        hardLinkToOutside(target);
        // Bytes and modes: the checks before the install read the program's files.
        const QMap<QString, QString> before = snapshot(install);
        const QString outsideBefore = outsideFile();

        const ServicePack::Outcome outcome = run();

        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.text, QStringLiteral("Copying file %1 failed:\n%2")
                                        .arg(relative, hardLinkRefused(relative))
                                    + abortedLine);
        EXPECT_EQ(snapshot(install), before);
        EXPECT_EQ(outsideFile(), outsideBefore);
        EXPECT_EQ(FileBytes::read(kept()), "someone else's");
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(kept()).constData(), &info), 0);
        EXPECT_EQ(info.st_nlink, 2u);
        EXPECT_FALSE(workStands());
    }
}

// What is put at a file unpacked or made ready once it is there, before the backups are kept (a
// link, a pipe, a file with another name): the install is refused naming the file by its path in
// the work folder and what stands there, with nothing changed.
TEST_F(OwnFilesTest, WhatIsPutAtAFileMadeReadyBeforeTheBackupsIsNamed)
{
    struct Case {
        const char *name;
        QString at; // in the work folder
        QString file;
        std::function<void(const QString &path)> plant;
        QString refusal; // %1 for the path
    };
    const QString linkText =
        QStringLiteral("%1 is a link. The installer writes through no link: remove it and try "
                       "again.");
    const auto link = [this](const QString &path) { linkToOutside(path); };
    const auto pipe = [](const QString &path) {
        QFile::remove(path);
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    };
    const auto hardLink = [this](const QString &path) { hardLinkToOutside(path); };
    const std::vector<Case> cases = {
        {"a link at an unpacked file", QStringLiteral("unpacked/Tips.txt"),
         QStringLiteral("Tips.txt"), link, linkText},
        {"a pipe at an unpacked file", QStringLiteral("unpacked/Tips.txt"),
         QStringLiteral("Tips.txt"), pipe,
         QStringLiteral("%1 is a named pipe, not a file. The installer opens no such thing: "
                        "remove it and try again.")},
        {"a file with another name at an unpacked file", QStringLiteral("unpacked/tavrel"),
         QStringLiteral("tavrel"), hardLink, hardLinkRefused(QStringLiteral("%1"))},
        {"a link at the image made ready", QStringLiteral("staged/DRAVON_534.bin"),
         QStringLiteral("BIN/DRAVON_534.bin"), link, linkText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeOldProgram();
        writeOutside();
        const QMap<QString, QString> before = programFiles();
        const QString outsideBefore = outsideFile();
        const QString planted = work() + QLatin1Char('/') + c.at;
        const ServicePack::Outcome outcome = run([&](const QString &change, QString *) {
            if (change == QLatin1String("make the backup folder"))
                c.plant(planted);
            return true;
        });

        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.text, QStringLiteral("Copying file %1 failed:\n").arg(c.file)
                                    + c.refusal.arg(planted) + abortedLine);
        EXPECT_EQ(programFiles(), before);
        EXPECT_EQ(FileBytes::read(kept()), "someone else's");
        EXPECT_FALSE(workStands());
    }
}

} // namespace
