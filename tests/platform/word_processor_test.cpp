// Documents handed to the word processor: unique files in a folder of the user's own.
#include "platform/system/word_processor.h"
#include "support/qstring_printer.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

TEST(WordProcessor, TheDocumentFolderIsPrivateToTheUser)
{
    const QString folder = WordProcessor::documentFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QFileInfo(folder).permissions()
                  & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions{});
}

TEST(WordProcessor, OpensThroughTheInstalledOpener)
{
    QList<QUrl> opened;
    WordProcessor::setOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    EXPECT_TRUE(WordProcessor::open("/tmp/x.rtf"));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile("/tmp/x.rtf")});
    WordProcessor::setOpener({});
}

TEST(WordProcessor, DocumentsLiveInTheUserDataFolderNotTheSessionsRuntimeFolder)
{
    // The application that opens a document may save it in place: the runtime folder is emptied
    // at logout, the user data folder is not.
    const QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    ASSERT_FALSE(data.isEmpty());
    ASSERT_FALSE(runtime.isEmpty());
    EXPECT_EQ(WordProcessor::documentFolder(), data + "/Tavrel/Documents");
    EXPECT_TRUE(QDir(runtime).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        << "nothing of the document folder in the runtime folder";
}
