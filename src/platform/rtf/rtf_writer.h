// Writes a QTextDocument as rich text (RTF): the stand-in of the rich-text control's writer.
#pragma once

#include <QString>

class QTextDocument;

class RtfWriter {
public:
    // The document as RTF: 7-bit text (every other character as "\u"), the same document
    // always giving the same text, and read back by RtfReader as the same document. Fonts,
    // sizes, bold, italic, underline, strike-through, colours, super- and subscript,
    // alignment, indents, spacing, tab stops, page breaks, lists, tables and pictures are kept.
    static QString write(const QTextDocument &document);
};
