/*
 * Implements the off-screen box as one document and one cursor, whose selection is the box's
 * selection. Every member hands that cursor to the shared RichText functions, and the members that
 * replace the whole document put the cursor back at the start.
 */
#include "platform/rtf/rich_text_document.h"

#include <QImage>

// The off-screen box keeps no undo history. `doc` is declared before `cursor`, so the cursor is
// made on a document that already exists.
RichTextDocument::RichTextDocument() : cursor(&doc) { doc.setUndoRedoEnabled(false); }

RichTextDocument::~RichTextDocument() = default;

QString RichTextDocument::TextRTF() const { return RichText::rtf(doc); }

RtfReadResult RichTextDocument::setTextRTF(const QString &text)
{
    const RtfReadResult result = RichText::setRtf(doc, text);
    // The old selection referred to the replaced content; a fresh cursor puts the selection at
    // position 0.
    cursor = QTextCursor(&doc);
    return result;
}

QString RichTextDocument::Text() const { return doc.toPlainText(); }

void RichTextDocument::setText(const QString &text)
{
    doc.clear();
    cursor = QTextCursor(&doc);
    RichText::insertPlainText(cursor, text);
    cursor.movePosition(QTextCursor::Start);
}

int RichTextDocument::SelStart() const { return cursor.selectionStart(); }

void RichTextDocument::setSelStart(int start) { RichText::select(cursor, start, 0); }

int RichTextDocument::SelLength() const { return cursor.selectionEnd() - cursor.selectionStart(); }

void RichTextDocument::setSelLength(int length)
{
    RichText::select(cursor, cursor.selectionStart(), length);
}

QString RichTextDocument::SelText() const
{
    QString text = cursor.selectedText();
    // QTextCursor::selectedText marks paragraph and line breaks with U+2029 and U+2028; both
    // become "\n", so SelText ends lines the way Text does.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void RichTextDocument::setSelText(const QString &text) { RichText::insertPlainText(cursor, text); }

QString RichTextDocument::SelRTF() const { return RichText::selectedRtf(cursor); }

RtfReadResult RichTextDocument::setSelRTF(const QString &text)
{
    return RichText::insertRtf(cursor, text);
}

int RichTextDocument::Find(const QString &text, int start)
{
    return RichText::find(cursor, text, start);
}

void RichTextDocument::setSelIndent(double twips) { RichText::setLeftIndent(cursor, twips); }

void RichTextDocument::setSelRightIndent(double twips) { RichText::setRightIndent(cursor, twips); }

void RichTextDocument::insertPicture(const QImage &picture)
{
    RichText::insertPicture(cursor, picture);
}
