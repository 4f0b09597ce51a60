// Documents handed to the word processor: unique files in a folder of the user's own.
#include "platform/word_processor.h"
#include "support/qstring_printer.h"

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
