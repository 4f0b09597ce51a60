/*
 * Recognises rich text by its opening and reads it into a QTextDocument in two steps: the parser
 * builds a model, and the builder writes that model into the document. Byte input is widened as
 * Latin-1, so each byte becomes one character below 256.
 */
#include "platform/rtf/rtf_reader.h"

#include "platform/rtf/rtf_document_builder.h"
#include "platform/rtf/rtf_parser.h"

#include <QTextDocument>

bool RtfReader::isRtf(QStringView text)
{
    qsizetype at = 0;
    while (at < text.size() && (text[at] == QLatin1Char(' ') || text[at] == QLatin1Char('\r')
                                || text[at] == QLatin1Char('\n') || text[at] == QLatin1Char('\t')))
        ++at;
    return text.mid(at).startsWith(QLatin1String("{\\rtf"));
}

bool RtfReader::isRtf(const QByteArray &bytes)
{
    // Only the first 64 bytes are looked at.
    return isRtf(QString::fromLatin1(bytes.left(64)));
}

RtfReadResult RtfReader::read(QStringView rtf, QTextDocument &document)
{
    bool complete = true;
    const RtfModel::Document model = RtfParser::parse(rtf, &complete);
    const bool undo = document.isUndoRedoEnabled();
    // Undo is switched off while the document is rebuilt, so the rebuild leaves no undo steps, and
    // is then restored.
    document.setUndoRedoEnabled(false);
    RtfDocumentBuilder::build(model, document);
    document.setUndoRedoEnabled(undo);
    return RtfReadResult{complete};
}

RtfReadResult RtfReader::read(const QByteArray &rtf, QTextDocument &document)
{
    return read(QString::fromLatin1(rtf), document);
}
