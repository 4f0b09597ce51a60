/*
 * Turns the payload of a picture group into bytes a document can keep. PNG and JPEG files pass
 * through once their header shows a size within the bounds. A device-independent bitmap, given
 * directly or taken as the largest bitmap record of a Windows or enhanced metafile, gets a BMP
 * file header, is decoded by Qt's image reader under the bounds, and is saved again as PNG. decode
 * is the entry point, withinBounds is the one size test for both claimed and decoded sizes, and
 * resourceName derives a name from the bytes.
 */
#include "platform/rtf/rtf_pictures.h"

#include "platform/rtf/rtf_limits.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <cstdlib>

namespace RtfPictures {

namespace {

quint16 word16(const QByteArray &bytes, qsizetype at)
{
    // Callers check that the bytes reach past `at` before they read.
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 word32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

qint32 int32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}

// Reads a picture file from memory within the bounds; the size its header claims is checked
// before any pixel is decoded.
std::optional<QImage> readImage(const QByteArray &file, const char *format)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The limit is in megabytes: MaxPicturePixels at 4 bytes per pixel.
    reader.setAllocationLimit(int(RtfLimits::MaxPicturePixels * 4 / (1024 * 1024)));
    const QSize claimed = reader.size();
    // The claimed size is checked before read(), so a header that claims too much is refused
    // before any pixel memory is allocated.
    if (!claimed.isValid() || !withinBounds(claimed))
        return std::nullopt;
    QImage image;
    // The decoded image is checked again, because its size can differ from the header's claim.
    if (!reader.read(&image) || image.isNull() || !withinBounds(image.size()))
        return std::nullopt;
    return image;
}

// A decoded bitmap as PNG bytes, in one pixel format for each kind of picture, so that the
// same picture always gives the same bytes.
std::optional<Picture> asPng(const QImage &image)
{
    // Every picture is converted to one of two fixed formats, so equal pictures give equal PNG
    // bytes and thus the same resourceName.
    const QImage canonical =
        image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                      : QImage::Format_RGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!canonical.save(&buffer, "PNG"))
        return std::nullopt;
    return Picture{png, canonical.size()};
}

// A PNG or JPEG file is kept as it is, once its header shows a picture within the bounds.
std::optional<Picture> keptFile(const QByteArray &file, const char *format)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // canRead and size() look only at the header; the pixels are never decoded.
    if (!reader.canRead())
        return std::nullopt;
    const QSize size = reader.size();
    if (!size.isValid() || !withinBounds(size))
        return std::nullopt;
    return Picture{file, size};
}

} // namespace

QString resourceName(const QByteArray &bytes)
{
    // The name is the first 24 hex digits of the bytes' SHA-1.
    return QStringLiteral("rtfimage:")
           + QString::fromLatin1(
               QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(24));
}

bool withinBounds(const QSize &pixels)
{
    // The product is taken in 64 bits, so two sides at their bound cannot overflow.
    return pixels.width() >= 1 && pixels.height() >= 1
        && pixels.width() <= RtfLimits::MaxPictureSide && pixels.height() <= RtfLimits::MaxPictureSide
        && qint64(pixels.width()) * pixels.height() <= RtfLimits::MaxPicturePixels;
}

std::optional<QByteArray> bmpFromDib(const QByteArray &dib)
{
    // 12 bytes is the smallest header the code accepts.
    if (dib.size() < 12)
        return std::nullopt;
    const quint32 headerSize = word32(dib, 0);
    qint64 width = 0, height = 0;
    int bitCount = 0;
    quint32 compression = 0, coloursUsed = 0;
    int bytesPerColour = 4;
    if (headerSize == 12) {   // the old core header
        width = word16(dib, 4);
        height = word16(dib, 6);
        bitCount = word16(dib, 10);
        bytesPerColour = 3;
    } else if (headerSize >= 40 && headerSize <= 124 && dib.size() >= qsizetype(headerSize)) {
        width = int32(dib, 4);
        height = std::abs(qint64(int32(dib, 8)));
        bitCount = word16(dib, 14);
        compression = word32(dib, 16);
        coloursUsed = word32(dib, 32);
    } else {
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > RtfLimits::MaxPictureSide
        || height > RtfLimits::MaxPictureSide || width * height > RtfLimits::MaxPicturePixels)
        return std::nullopt;
    qint64 paletteBytes = 0;
    if (bitCount <= 8) {
        // The palette holds coloursUsed entries when that is 1–256, and 2^bitCount otherwise. For
        // example, an 8-bit bitmap with coloursUsed 0 has 256 × 4 = 1024 bytes, and a 1-bit core
        // bitmap has 2 × 3 = 6.
        const qint64 colours = coloursUsed != 0 && coloursUsed <= 256 ? coloursUsed : (1 << bitCount);
        paletteBytes = colours * bytesPerColour;
    } else if (headerSize == 40 && (compression == 3 || compression == 6)) {
        paletteBytes = compression == 3 ? 12 : 16;   // the colour masks that follow the header
    }
    // Pixels start after the 14-byte file header, the bitmap header and the palette: 14 + 40 +
    // 1024 = 1078 for an 8-bit bitmap with a 40-byte header.
    const qint64 offset = 14 + qint64(headerSize) + paletteBytes;
    const qint64 fileSize = 14 + qint64(dib.size());
    // An offset past the end of the file is refused.
    if (offset > fileSize || fileSize > RtfLimits::MaxPictureBytes * 2)
        return std::nullopt;
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(fileSize), file.data() + 2);
    qToLittleEndian<quint32>(quint32(offset), file.data() + 10);
    file += dib;
    return file;
}

// Walks the records after the header and keeps the longest bitmap payload found in the four
// bitmap-drawing record kinds.
std::optional<QByteArray> dibFromWindowsMetafile(const QByteArray &metafile)
{
    qsizetype at = 0;
    if (metafile.size() >= 22 && word32(metafile, 0) == 0x9AC6CDD7u)
        at = 22;   // the placeable header
    if (metafile.size() < at + 18)
        return std::nullopt;
    const qsizetype headerWords = word16(metafile, at + 2);
    // The header length is given in 16-bit words, and the code always skips at least 9 words.
    at += std::max<qsizetype>(headerWords, 9) * 2;
    QByteArray best;
    while (at + 6 <= metafile.size()) {
        // Record sizes are in 16-bit words; a size below 6 bytes or a zero function ends the walk.
        const qint64 recordBytes = qint64(word32(metafile, at)) * 2;
        const quint16 function = word16(metafile, at + 4);
        if (recordBytes < 6 || function == 0)
            break;
        // The end is clamped to the file, so a cut-off last record still gives what it holds.
        const qint64 end = std::min<qint64>(at + recordBytes, metafile.size());
        qsizetype dibAt = -1;
        switch (function) {
        case 0x0F43: dibAt = at + 28; break;   // STRETCHDIB
        case 0x0B41: dibAt = at + 26; break;   // DIBSTRETCHBLT
        case 0x0940: dibAt = at + 22; break;   // DIBBITBLT
        case 0x0D33: dibAt = at + 24; break;   // SETDIBTODEV
        default: break;
        }
        // Each offset skips the fixed parameters of its record kind; a payload replaces the best
        // one only when it is longer.
        if (dibAt > 0 && end - dibAt > best.size())
            best = metafile.mid(dibAt, end - dibAt);
        // A record that runs past the file ends the walk after its bitmap has been weighed.
        if (recordBytes > metafile.size() - at)
            break;
        at += qsizetype(recordBytes);
    }
    if (best.size() < 12)
        return std::nullopt;
    return best;
}

// Walks records of type and byte size, each of which must fit in what remains, and keeps the
// largest bitmap header plus pixels as one DIB.
std::optional<QByteArray> dibFromEnhancedMetafile(const QByteArray &metafile)
{
    qsizetype at = 0;
    QByteArray best;
    while (at + 8 <= metafile.size()) {
        const quint32 type = word32(metafile, at);
        const qint64 size = word32(metafile, at + 4);
        if (size < 8 || size > metafile.size() - at)
            break;
        // SETDIBITSTODEVICE and STRETCHDIBITS name their bitmap header and pixels alike.
        if ((type == 80 || type == 81) && size >= 64) {
            const qint64 bmiAt = word32(metafile, at + 48), bmiSize = word32(metafile, at + 52);
            const qint64 bitsAt = word32(metafile, at + 56), bitsSize = word32(metafile, at + 60);
            // Both offsets are relative to the record, and both parts must lie within it; a header
            // of at least 12 bytes followed by its pixels makes a DIB that bmpFromDib can take.
            if (bmiAt + bmiSize <= size && bitsAt + bitsSize <= size && bmiSize >= 12
                && bmiSize + bitsSize > best.size())
                best = metafile.mid(at + bmiAt, bmiSize) + metafile.mid(at + bitsAt, bitsSize);
        }
        if (type == 14)   // EOF
            break;
        at += qsizetype(size);
    }
    if (best.isEmpty())
        return std::nullopt;
    return best;
}

std::optional<Picture> decode(Kind kind, const QByteArray &payload)
{
    // An empty or oversized payload is refused before any parsing.
    if (payload.isEmpty() || payload.size() > RtfLimits::MaxPictureBytes)
        return std::nullopt;
    std::optional<QByteArray> dib;
    switch (kind) {
    case Kind::Png: return keptFile(payload, "PNG");
    case Kind::Jpeg: return keptFile(payload, "JPEG");
    case Kind::Dib: dib = payload; break;
    case Kind::WindowsMetafile: dib = dibFromWindowsMetafile(payload); break;
    case Kind::EnhancedMetafile: dib = dibFromEnhancedMetafile(payload); break;
    case Kind::Unknown: return std::nullopt;
    }
    // A metafile without a bitmap record gives no picture.
    if (!dib)
        return std::nullopt;
    const std::optional<QByteArray> bmp = bmpFromDib(*dib);
    if (!bmp)
        return std::nullopt;
    const std::optional<QImage> image = readImage(*bmp, "BMP");
    if (!image)
        return std::nullopt;
    return asPng(*image);
}

} // namespace RtfPictures
