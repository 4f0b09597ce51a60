#include "documents/machine_picture.h"
#include "machine_database.h"
#include "platform/windows/twips.h"
#include "support/qstring_printer.h"

#include <QDataStream>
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

// A 64-byte BMP of any size: run-length coded 8-bit pixels whose data is only the end mark, so
// that a reader fills the whole size from next to nothing.
QByteArray tinyBmp(qint32 width, qint32 height)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(64) << quint32(0) << quint32(14 + 40 + 8);   // size, reserved, pixel offset
    out << quint32(40) << width << height << quint16(1) << quint16(8)   // header, planes, bits
        << quint32(1) << quint32(2) << quint32(0) << quint32(0)   // RLE8, data size, resolution
        << quint32(2) << quint32(0);                               // two colours
    out << quint32(0x000000) << quint32(0xFFFFFF) << quint8(0) << quint8(1);
    return bytes;
}

} // namespace

TEST(PictureFromBytes, APictureTooLargeToShowCountsAsNone)
{
    ASSERT_EQ(tinyBmp(20, 40000).size(), 64);
    struct Case {
        qint32 width, height;
        QSize shown;   // invalid: no picture
    };
    const Case cases[] = {
        {200, 300, QSize(200, 300)},
        // Scaled to six inches across it would be 576 x 1152000 pixels, 2.6 GB.
        {20, 40000, QSize()},
        {20, 1000000, QSize()},
        // More pixels than the decoder may allocate.
        {30000, 30000, QSize()},
        {20000, 2, QSize()},
    };
    for (const Case &c : cases) {
        const QImage shown = modDatabase::PictureFromBytes(tinyBmp(c.width, c.height));
        EXPECT_EQ(shown.isNull() ? QSize() : shown.size(), c.shown) << c.width << "x" << c.height;
    }
}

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
    EXPECT_GT(SaveMachinePicture(*db, machineId, pictureFile("pump.bmp", 40, 30)), 0);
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
    EXPECT_GT(SaveMachinePicture(*db, machineId, pictureFile("pump.bmp", 40, 30)), 0);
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

// A read that fails is told from a machine without a picture; the older call leaves the size.
TEST_F(MachineDatabase, AFailedPictureReadIsToldFromNoPicture)
{
    EXPECT_GT(SaveMachinePicture(*db, machineId, pictureFile("pump.bmp", 40, 30)), 0);
    const auto read = modDatabase::ReadMachinePicture(*db, machineId);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->image.size(), QSize(40, 30));
    const auto none = modDatabase::ReadMachinePicture(*db, machineId + 1);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->image.isNull());
    EXPECT_EQ(none->size, 0);

    ASSERT_TRUE(db->exec("DROP TABLE Machine"));
    EXPECT_FALSE(modDatabase::ReadMachinePicture(*db, machineId));
    std::int32_t size = 77;
    EXPECT_TRUE(GetMachinePicture(*db, machineId, size).isNull());
    EXPECT_EQ(size, 77);
}
