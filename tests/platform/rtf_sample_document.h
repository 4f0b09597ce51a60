// A document with every feature the rich-text codec keeps, built through the editing API as
// the editor builds its documents, for the codec's tests.
#pragma once

#include <QColor>
#include <QTextDocument>
#include <memory>

namespace RtfSample {

// Fonts, sizes, bold, italic, underline, strike-through, colours, super- and subscript,
// alignment, indents, spacing, tab stops, a line break, a page break, a bullet list, a
// numbered list of two levels, a table with merged cells and a filled cell, a PNG and a JPEG picture, and text
// beyond Latin-1 (Cyrillic, Greek, Japanese, a character outside the basic plane) and RTF's
// own characters.
std::unique_ptr<QTextDocument> everything();

// The fill of the table's cell "Unit".
inline const QColor FillColour{200, 220, 255};

// The picture files it holds.
QByteArray pngPicture();
QByteArray jpegPicture();

} // namespace RtfSample
