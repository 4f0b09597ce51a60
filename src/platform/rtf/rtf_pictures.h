// The pictures of rich text: what the picture groups hold (PNG and JPEG files, device-
// independent bitmaps, and the bitmaps inside Windows metafiles) turned into PNG or JPEG bytes
// that the document keeps.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

namespace RtfPictures {

struct Picture {
    QByteArray bytes;   // a PNG or JPEG file
    QSize pixels;
};

// The kinds of payload the reader meets.
enum class Kind { Png, Jpeg, Dib, WindowsMetafile, EnhancedMetafile, Unknown };

// The picture a payload holds, or nullopt when it holds none within the bounds: a metafile
// that only draws, a damaged file, a picture too large.
std::optional<Picture> decode(Kind kind, const QByteArray &payload);

// A device-independent bitmap (a bitmap header, colours and pixels) as a BMP file.
std::optional<QByteArray> bmpFromDib(const QByteArray &dib);

// The largest bitmap a Windows metafile or an enhanced metafile draws, as a DIB.
std::optional<QByteArray> dibFromWindowsMetafile(const QByteArray &metafile);
std::optional<QByteArray> dibFromEnhancedMetafile(const QByteArray &metafile);

// The name under which a document keeps a picture's bytes: the same bytes, the same name.
QString resourceName(const QByteArray &bytes);

// Whether a picture of this size lies within the bounds.
bool withinBounds(const QSize &pixels);

} // namespace RtfPictures
