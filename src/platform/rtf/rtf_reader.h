// Reads rich text (RTF) into a QTextDocument: the stand-in of the rich-text control's reader.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

class QTextDocument;

struct RtfReadResult {
    // False when the text went past the reader's bounds (size, nesting, pictures) and was
    // read only in part.
    bool complete = true;
};

class RtfReader {
public:
    // Whether a text is rich text: it starts, after blanks and line ends, with "{\rtf".
    static bool isRtf(QStringView text);
    static bool isRtf(const QByteArray &bytes);

    // Replaces the content of `document` with the rich text. Characters of the text below 256
    // stand for the bytes of the document (8-bit text is read in the document's code pages);
    // characters above stand for themselves. Nothing that the text names is opened, run or
    // fetched: fields give their shown result, objects their picture.
    static RtfReadResult read(QStringView rtf, QTextDocument &document);
    static RtfReadResult read(const QByteArray &rtf, QTextDocument &document);
};
