// The picture of a machine: the unchanged bytes of the chosen file in Machine.MachPicture, and
// the loading of a picture for display, scaled down to a fixed width when it is very large.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>

class Connection;

namespace modDatabase {

// A picture whose width times height exceeds this many square twips is shown scaled ...
constexpr double PictureAreaLimitTwips = 12000.0 * 10000.0;
// ... to this width (6 inches), its height in proportion.
constexpr double ScaledPictureWidthTwips = 8640.0;

// Bounds of a picture, as stored and as shown: a side of at most this many pixels ...
constexpr int MaxPictureSide = 16384;
// ... and at most this many pixels in all (256 MB at four bytes a pixel), which is also the
// decoder's allocation limit. A picture past them, stored or scaled, counts as no picture.
constexpr qint64 MaxPicturePixels = qint64(64) * 1024 * 1024;

// The picture in a file for display, or a null image when the file cannot be loaded as one or
// is past the bounds. Sizes are compared in twips at the screen's resolution.
QImage LoadPictureScaled(const QString &path);

// The same for the bytes of a picture column (read from memory, no staging file needed).
QImage PictureFromBytes(const QByteArray &bytes);

// The displayable picture of a machine (null when it has none, or its bytes are no picture) and
// the number of bytes stored in size (0 when the machine's row is not found). Machine 0 reads
// nothing and leaves size as it was; so does a failed read.
QImage GetMachinePicture(Connection &connection, std::int32_t machineId, std::int32_t &size);

// A machine's picture as shown and the number of bytes stored for it.
struct MachinePicture {
    QImage image;
    std::int32_t size = 0;
};
// The same read, telling a failure (nullopt: the connection's lastError() says why) from a
// machine without a picture. Machine 0 and a machine without a row have none, 0 bytes.
[[nodiscard]] std::optional<MachinePicture> ReadMachinePicture(Connection &connection, std::int32_t machineId);

// Stores the bytes of a picture file as the machine's picture and returns their count; an empty
// path, or a file that cannot be read, clears the picture and returns 0. A machine without a
// row stores nothing, yet the file's length is returned. A write the engine refuses (a lock, a
// full disk) throws std::runtime_error with its reason; the stored picture is then as it was.
[[nodiscard]] std::int32_t SaveMachinePicture(Connection &connection, std::int32_t machineId,
                                const QString &path);

} // namespace modDatabase
