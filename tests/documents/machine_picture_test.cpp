#include "documents/machine_picture.h"
#include "machine_database.h"
#include "platform/twips.h"
#include "support/qstring_printer.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

using modDatabase::GetMachinePicture;
using modDatabase::LoadPictureScaled;
using modDatabase::SaveMachinePicture;

namespace {

QString pictureFile(const char *name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = TestEnvironment::programFolder() + '/' + QString::fromLatin1(name);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

QString textFile(const QByteArray &bytes)
{
    const QString path = TestEnvironment::programFolder() + QStringLiteral("/notes.txt");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(LoadPictureScaled, LargePicturesAreBroughtToSixInchesWide)
{
    // Sizes as the screen shows them: the area limit is in square twips.
    ASSERT_EQ(Twips::perPixelX(), 15) << "the offscreen screen has 96 dots to the inch";
    struct Case {
        const char *name;
        int width, height;        // pixels of the file
        int shownWidth, shownHeight;
    };
    const Case cases[] = {
        {"wide.bmp", 1024, 768, 576, 432},     // above the limit
        {"small.bmp", 800, 600, 800, 600},     // 12000 x 9000 twips: below it
        {"tall.bmp", 500, 2000, 576, 2304},    // a tall one is enlarged to the width
    };
    for (const Case &c : cases) {
        const QImage shown = LoadPictureScaled(pictureFile(c.name, c.width, c.height));
        EXPECT_EQ(shown.size(), QSize(c.shownWidth, c.shownHeight)) << c.name;
    }
}

TEST(LoadPictureScaled, AFileThatIsNoPictureGivesNone)
{
    EXPECT_TRUE(LoadPictureScaled(textFile("just text")).isNull());
    EXPECT_TRUE(LoadPictureScaled(TestEnvironment::programFolder() + "/missing.bmp").isNull());
    EXPECT_TRUE(LoadPictureScaled(QString()).isNull());
}

TEST_F(MachineDatabase, AStoredPictureKeepsTheFilesBytesAndReadsBack)
{
    const QString path = pictureFile("pump.bmp", 40, 30);
    const qint64 length = QFileInfo(path).size();
    EXPECT_EQ(SaveMachinePicture(*db, machineId, path), length);

    std::int32_t size = -1;
    const QImage picture = GetMachinePicture(*db, machineId, size);
    EXPECT_EQ(size, length);
    EXPECT_EQ(picture.size(), QSize(40, 30));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(column("MachPicture").toByteArray(), file.readAll());
}

TEST_F(MachineDatabase, ClearingAPictureLeavesNoneOfSizeZero)
{
    SaveMachinePicture(*db, machineId, pictureFile("pump.bmp", 40, 30));
    EXPECT_EQ(SaveMachinePicture(*db, machineId, QString()), 0);
    std::int32_t size = -1;
    EXPECT_TRUE(GetMachinePicture(*db, machineId, size).isNull());
    EXPECT_EQ(size, 0);
}

TEST_F(MachineDatabase, AFileThatIsNoPictureIsStoredButShowsNone)
{
    const QString path = textFile(QByteArray(500, 'x'));
    EXPECT_EQ(SaveMachinePicture(*db, machineId, path), 500);
    std::int32_t size = -1;
    EXPECT_TRUE(GetMachinePicture(*db, machineId, size).isNull());
    EXPECT_EQ(size, 500);
}

TEST_F(MachineDatabase, AnUnreadableFileClearsThePicture)
{
    SaveMachinePicture(*db, machineId, pictureFile("pump.bmp", 40, 30));
    EXPECT_EQ(SaveMachinePicture(*db, machineId, TestEnvironment::programFolder() + "/gone.bmp"),
              0);
    std::int32_t size = -1;
    GetMachinePicture(*db, machineId, size);
    EXPECT_EQ(size, 0);
}

TEST_F(MachineDatabase, MissingMachinesHaveNoPicture)
{
    std::int32_t size = -1;
    EXPECT_TRUE(GetMachinePicture(*db, machineId + 1, size).isNull());
    EXPECT_EQ(size, 0);
    size = 77;
    EXPECT_TRUE(GetMachinePicture(*db, 0, size).isNull());
    EXPECT_EQ(size, 77) << "machine 0 reads nothing";
}
