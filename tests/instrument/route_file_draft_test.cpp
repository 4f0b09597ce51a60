// The route file in the making: made exclusively beside the route file's name, put in place
// only as the file made here, replacing a link at the name rather than writing through it, and
// the working files of killed unloads removed by the next one, nothing else.
#include "instrument/route_file.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class RouteFileDraftTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QTemporaryDir outside;
    QString path(const QString &name) const { return dir.filePath(name); }

    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // A file outside the folder, that nothing here may change.
    QString outsideFile()
    {
        const QString file = outside.filePath(QStringLiteral("kept.txt"));
        EXPECT_TRUE(FileBytes::write(file, "not a route file"));
        return file;
    }
};

} // namespace

TEST_F(RouteFileDraftTest, TheWorkingFileIsMadeBesideTheNameUnderANameOfItsOwn)
{
    const QString file = path("Monday.DRR");
    const auto first = modTransferFile::CreateRouteFile(file);
    const auto second = modTransferFile::CreateRouteFile(file);
    ASSERT_TRUE(first && second);
    const QRegularExpression name(QStringLiteral("^Monday\\.DRR\\.[A-Za-z0-9]{12}\\.tmp$"));
    EXPECT_TRUE(name.match(QFileInfo(first->path()).fileName()).hasMatch()) << first->path().toStdString();
    EXPECT_EQ(QFileInfo(first->path()).absolutePath(), dir.path());
    EXPECT_NE(first->path(), second->path()) << "a live draft is no leftover of the next one";
    EXPECT_TRUE(QFileInfo::exists(first->path()));
    EXPECT_FALSE(QFileInfo::exists(file));
}

// What killed unloads left beside a route file goes at the next unload: regular files named as
// working files of route files. Anything else stays: other names, links and folders of that
// name, and a file another program still works on.
TEST_F(RouteFileDraftTest, TheNextUnloadRemovesTheLeftoversOfKilledOnesAndNothingElse)
{
    enum Kind { Regular, Link, Folder, HeldOpen };
    const QString target = outsideFile();
    const struct {
        const char *name;
        Kind kind;
        bool removed;
    } cases[] = {
        {"Monday.DRR.Ab3dE5gH7jK9.tmp", Regular, true},
        {"tuesday.drr.ABCDEFGHIJKL.tmp", Regular, true},
        {"Monday.DRR.abcdefghijk.tmp", Regular, false},
        {"Monday.DRR.abcdefghijklm.tmp", Regular, false},
        {"Monday.DRR.abc-efghijkl.tmp", Regular, false},
        {"notes.txt.abcdefghijkl.tmp", Regular, false},
        {"Monday.DRR.abcdefghijkl.tmp.bak", Regular, false},
        {"Monday.DRR", Regular, false},
        {"Monday.DRR.LinkLinkLink.tmp", Link, false},
        {"Monday.DRR.FolderFolder.tmp", Folder, false},
        {"Monday.DRR.HeldHeldHeld.tmp", HeldOpen, false},
    };
    QProcess holder;
    for (const auto &c : cases) {
        const QString at = path(QString::fromLatin1(c.name));
        switch (c.kind) {
        case Regular:
            ASSERT_TRUE(FileBytes::write(at, "left"));
            break;
        case Link:
            ASSERT_TRUE(QFile::link(target, at));
            break;
        case Folder:
            ASSERT_TRUE(QDir().mkdir(at));
            break;
        case HeldOpen:
            ASSERT_TRUE(FileBytes::write(at, "in use"));
            holder.setStandardInputFile(at);
            holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
            ASSERT_TRUE(holder.waitForStarted());
            break;
        }
    }
    const auto draft = modTransferFile::CreateRouteFile(path("Monday.DRR"));
    ASSERT_TRUE(draft);
    const QStringList left = entries();
    for (const auto &c : cases)
        EXPECT_NE(left.contains(QString::fromLatin1(c.name)), c.removed) << c.name;
    EXPECT_EQ(FileBytes::read(target), "not a route file");
    holder.kill();
    holder.waitForFinished();
}

// A link planted at the route file's name is replaced by the route file; the file it points to
// stays as it was.
TEST_F(RouteFileDraftTest, ALinkAtTheRouteFilesNameIsReplacedNotWrittenThrough)
{
    const QString target = outsideFile();
    const QString file = path("Monday.DRR");
    ASSERT_TRUE(QFile::link(target, file));
    const auto draft = modTransferFile::CreateRouteFile(file);
    ASSERT_TRUE(draft);
    QString error;
    ASSERT_EQ(draft->putInPlace(&error), Platform::Replacement::Replaced) << error.toStdString();
    EXPECT_FALSE(QFileInfo(file).isSymLink());
    EXPECT_TRUE(RouteFile::Read(file).opened);
    EXPECT_EQ(FileBytes::read(target), "not a route file");
}

// The working file's name taken by another file or a link after it was made: the draft neither
// fills nor puts in place what it did not make, and removes nothing of it.
TEST_F(RouteFileDraftTest, AWorkingFileReplacedBehindItsBackIsNeitherFilledNorPutInPlace)
{
    const QString target = outsideFile();
    const QString file = path("Monday.DRR");
    ASSERT_TRUE(FileBytes::write(file, "earlier"));
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "a file");
        QString planted;
        {
            const auto draft = modTransferFile::CreateRouteFile(file);
            ASSERT_TRUE(draft);
            planted = draft->path();
            ASSERT_TRUE(QFile::remove(planted));
            ASSERT_TRUE(link ? QFile::link(target, planted) : FileBytes::write(planted, "another's"));
            QString error;
            EXPECT_FALSE(draft->open(&error));
            EXPECT_TRUE(error.contains("replaced")) << error.toStdString();
            EXPECT_EQ(draft->putInPlace(&error), Platform::Replacement::NotReplaced);
            EXPECT_EQ(FileBytes::read(file), "earlier");
        }
        EXPECT_EQ(FileBytes::read(target), "not a route file");
        EXPECT_TRUE(QFileInfo(planted).isSymLink() || QFileInfo::exists(planted));
        QFile::remove(planted);
    }
}
