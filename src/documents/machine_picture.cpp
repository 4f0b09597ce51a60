/*
 * Loads pictures for display and moves a machine's picture bytes in and out of
 * Machine.MachPicture. A file and the bytes of the column take the same path. readPicture checks
 * the size the header claims against the bounds and decodes under an allocation limit.
 * scaledForDisplay then returns small pictures unchanged and redraws large ones at a fixed width
 * in twips. Reading a machine returns that image with the stored byte count; saving writes the
 * file's bytes unchanged.
 */
#include "documents/machine_picture.h"

#include "shared/busy_pointer.h"
#include "platform/sql/connection.h"
#include "platform/windows/twips.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <limits>
#include <stdexcept>

namespace modDatabase {

namespace {

bool withinBounds(double width, double height)
{
    // At the edge, 16384 by 4096 is exactly MaxPicturePixels (67108864) and passes; 16384 by 4097
    // fails.
    return width >= 1 && height >= 1 && width <= MaxPictureSide && height <= MaxPictureSide
        && width * height <= double(MaxPicturePixels);
}

QImage scaledForDisplay(QImage picture)
{
    if (picture.isNull() || !withinBounds(picture.width(), picture.height()))
        return {};
    const double widthTwips = Twips::fromPixelsX(picture.width());
    const double heightTwips = Twips::fromPixelsY(picture.height());
    // Compared in square twips at the screen's resolution: at 15 twips a pixel, 800 by 600 pixels
    // is 12000 by 9000 twips, 108000000, and is shown as it is.
    if (widthTwips * heightTwips <= PictureAreaLimitTwips)
        return picture;
    // The whole picture stretched into 8640 twips across, its proportions kept: a tall picture
    // is enlarged by this as well, and one too tall for the bounds is none.
    const double proportion = widthTwips / heightTwips;
    // At 15 twips a pixel, 1600 by 1200 pixels is 24000 by 18000 twips; proportion 4/3 gives 6480
    // twips of height, drawn as 576 by 432 pixels.
    const double heightTwipsShown = ScaledPictureWidthTwips / proportion;
    if (!withinBounds(ScaledPictureWidthTwips / Twips::perPixelX(),
                      heightTwipsShown / Twips::perPixelY()))
        return {};
    const int width = Twips::pixelsX(ScaledPictureWidthTwips);
    const int height = Twips::pixelsY(heightTwipsShown);
    if (width <= 0 || height <= 0)
        return {};
    QImage scaled(width, height, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, width, height), picture);
    return scaled;
}

QImage readPicture(QImageReader &reader)
{
    // A damaged file may claim a huge size: the size its header gives is checked before any
    // pixel is decoded, and the decoder may allocate no more than the bounds allow.
    reader.setAllocationLimit(int(MaxPicturePixels * 4 / (1024 * 1024)));
    const QSize claimed = reader.size();
    // A reader that cannot tell the size gives an invalid QSize, which passes here; the allocation
    // limit then bounds the decode.
    if (claimed.isValid() && !withinBounds(claimed.width(), claimed.height()))
        return {};
    QImage picture;
    if (!reader.read(&picture))
        return {};
    return picture;
}

} // namespace

QImage LoadPictureScaled(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return scaledForDisplay(readPicture(reader));
}

QImage PictureFromBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return scaledForDisplay(readPicture(reader));
}

std::optional<MachinePicture> ReadMachinePicture(Connection &connection, std::int32_t machineId)
{
    if (machineId == 0)
        return MachinePicture{};
    BusyPointer busy;
    const auto result = connection.query(
        QStringLiteral(" SELECT  MachPicture  FROM Machine  WHERE Machine.MachineID = ?"),
        {machineId});
    if (!result)
        return std::nullopt;
    if (result->isEmpty())
        return MachinePicture{};
    // The count is of the stored bytes, also when they do not decode to a picture.
    const QByteArray bytes = result->value(0, 0).toByteArray();
    return MachinePicture{PictureFromBytes(bytes), std::int32_t(bytes.size())};
}

QImage GetMachinePicture(Connection &connection, std::int32_t machineId, std::int32_t &size)
{
    if (machineId == 0)
        return {};
    std::optional<MachinePicture> read = ReadMachinePicture(connection, machineId);
    if (!read)
        return {};
    size = read->size;
    return read->image;
}

std::int32_t SaveMachinePicture(Connection &connection, std::int32_t machineId,
                                const QString &path)
{
    QByteArray bytes;
    if (!path.isEmpty()) {
        QFile file(path);
        // A file longer than the int32 range is not read, so it clears the picture like an empty
        // path.
        if (file.open(QIODevice::ReadOnly)
            && file.size() <= std::numeric_limits<std::int32_t>::max())
            bytes = file.readAll();
    }
    // No bytes clear the picture: a zero-length value, never a Null that some engines refuse.
    const QVariant value = bytes.isEmpty() ? QVariant(QByteArray("")) : QVariant(bytes);
    if (!connection.exec(QStringLiteral("UPDATE Machine SET MachPicture = ? WHERE MachineID = ?"),
                         {value, machineId}))
        throw std::runtime_error(connection.lastError().toStdString());
    return std::int32_t(bytes.size());
}

} // namespace modDatabase
