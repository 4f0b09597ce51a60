// The off-screen rich-text box: a document with a selection and the members the report
// builders and the notes store call on a rich-text box, without a window.
#pragma once

#include "platform/rtf/rich_text.h"

#include <QTextCursor>

class QImage;

class RichTextDocument {
public:
    RichTextDocument();
    ~RichTextDocument();
    RichTextDocument(const RichTextDocument &) = delete;
    RichTextDocument &operator=(const RichTextDocument &) = delete;

    QTextDocument &document() { return doc; }
    const QTextDocument &document() const { return doc; }

    // The whole document as RTF; set, RTF is read through the codec and other text is taken
    // as plain text.
    QString TextRTF() const;
    RtfReadResult setTextRTF(const QString &text);
    // The plain text, paragraphs ended by "\n"; set, the document holds only that text.
    QString Text() const;
    void setText(const QString &text);

    // The selection: its start and length in characters, its plain text and its RTF. Setting
    // the start collapses the selection there; setting the length extends it from the start.
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString &text);
    QString SelRTF() const;
    RtfReadResult setSelRTF(const QString &text);

    // Searches from `start` without regard to case, selects the hit and returns its position,
    // or -1.
    int Find(const QString &text, int start = 0);
    // The left and right indents of the selected paragraphs, in twips.
    void setSelIndent(double twips);
    void setSelRightIndent(double twips);
    // Replaces the selection with a picture.
    void insertPicture(const QImage &picture);

private:
    RichText::SafeTextDocument doc;
    QTextCursor cursor;
};
