// The bounds within which rich text from outside is read: past them the rest is dropped, so a
// damaged or hostile document costs bounded time and memory.
#pragma once

#include <QtGlobal>

namespace RtfLimits {

// Characters of input read; the rest of a longer document is dropped.
constexpr qsizetype MaxInput = qsizetype(32) * 1024 * 1024;
// Groups nested deeper are skipped with everything in them.
constexpr int MaxGroupDepth = 200;
// The stored bytes of one picture, and of all pictures of one document.
constexpr qsizetype MaxPictureBytes = qsizetype(16) * 1024 * 1024;
constexpr qsizetype MaxPictureBytesPerDocument = qsizetype(64) * 1024 * 1024;
// The pixels of one picture: a side of at most this many, and at most this many in all.
constexpr int MaxPictureSide = 16384;
constexpr qint64 MaxPicturePixels = qint64(32) * 1024 * 1024;
// Columns of a table; cells beyond them join the last one.
constexpr int MaxTableColumns = 64;
// Tab stops of one paragraph; list levels.
constexpr int MaxTabStops = 64;
constexpr int MaxListLevels = 9;
// Indents, spacing, line heights and tab stops, in twips either way: beyond 22 inches they are
// damage, not layout.
constexpr int MaxParagraphTwips = 31680;
// Characters of a font's name.
constexpr qsizetype MaxFontName = 256;

} // namespace RtfLimits
