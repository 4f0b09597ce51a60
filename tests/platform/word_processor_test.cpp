// Documents handed to the word processor: unique files in a folder of the user's own.
#include "platform/system/word_processor.h"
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

TEST(WordProcessor, AKeptDocumentMovesToTheUserDataFolderWithoutReplacingAnother)
{
    const QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    ASSERT_FALSE(data.isEmpty());
    EXPECT_EQ(WordProcessor::keptFolder(), data + "/Tavrel/Documents");

    const QString first = WordProcessor::writeDocument("{\\rtf1 one}", "rtf");
    QString error;
    const QString kept = WordProcessor::keepDocument(first, &error);
    EXPECT_EQ(kept, WordProcessor::keptFolder() + "/" + QFileInfo(first).fileName()) << error.toStdString();
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_EQ(QFileInfo(WordProcessor::keptFolder()).permissions()
                  & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions{});

    // A document whose name a kept one has already gets a name of its own.
    const QString twin = WordProcessor::documentFolder() + "/" + QFileInfo(kept).fileName();
    QFile file(twin);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1 two}");
    file.close();
    const QString second = WordProcessor::keepDocument(twin, &error);
    ASSERT_FALSE(second.isEmpty()) << error.toStdString();
    EXPECT_NE(second, kept);
    EXPECT_TRUE(second.endsWith(".rtf"));
    EXPECT_EQ(QFileInfo(second).absolutePath(), WordProcessor::keptFolder());
    EXPECT_FALSE(QFile::exists(twin));
    for (const auto &[path, content] : {std::pair{kept, "{\\rtf1 one}"}, {second, "{\\rtf1 two}"}}) {
        QFile read(path);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        EXPECT_EQ(read.readAll(), content);
    }

    // Nothing there to keep: no path, and a reason.
    error.clear();
    EXPECT_TRUE(WordProcessor::keepDocument(WordProcessor::documentFolder() + "/gone.rtf", &error)
                    .isEmpty());
    EXPECT_FALSE(error.isEmpty());
}
