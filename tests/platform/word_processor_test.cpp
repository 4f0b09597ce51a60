// Documents handed to the word processor: unique files in a folder of the user's own.
#include "platform/system/word_processor.h"
#include "support/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

TEST(WordProcessor, EachDocumentGetsAFileOfItsOwnInAPrivateFolder)
{
    const QString first = WordProcessor::writeDocument("{\\rtf1 one}", "rtf");
    const QString second = WordProcessor::writeDocument("{\\rtf1 two}", "rtf");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.endsWith(".rtf"));
    EXPECT_EQ(QFileInfo(first).absolutePath(), WordProcessor::documentFolder());
    EXPECT_EQ(QFileInfo(WordProcessor::documentFolder()).permissions()
                  & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions{});
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "{\\rtf1 one}");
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

    const QString written = WordProcessor::writeDocument("{\\rtf1 one}", "rtf");
    EXPECT_TRUE(written.startsWith(data + "/Tavrel/Documents/")) << written.toStdString();
    EXPECT_FALSE(written.startsWith(runtime + "/")) << written.toStdString();
    EXPECT_TRUE(QDir(runtime).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        << "nothing of the document in the runtime folder";
}
