// What the rich-text box does to a document and its selection, in one place for the box on the
// screen (RichTextBox) and the off-screen box of the report builders (RichTextDocument).
#pragma once

#include "platform/rtf/rtf_reader.h"

#include <QColor>
#include <QString>
#include <QTextDocument>
#include <optional>

class QImage;
class QTextCursor;

namespace RichText {

// A document that loads nothing it does not hold: no file and no address that a text names
// is ever opened.
class SafeTextDocument : public QTextDocument {
public:
    explicit SafeTextDocument(QObject *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// The font a new rich-text box writes with.
QFont defaultFont();

// The whole document as RTF.
QString rtf(const QTextDocument &document);

// Replaces the whole document: rich text through the reader, any other text as plain text.
// The undo history starts afresh.
RtfReadResult setRtf(QTextDocument &document, const QString &text);

// The selection as an RTF document of its own.
QString selectedRtf(const QTextCursor &cursor);

// Replaces the selection with rich text, or with plain text when the text is none; the cursor
// then stands after what was inserted.
RtfReadResult insertRtf(QTextCursor &cursor, const QString &text);

// Replaces the selection with plain text in the format at the cursor; CR LF, CR and LF end
// paragraphs.
void insertPlainText(QTextCursor &cursor, const QString &text);

// Replaces the selection with a picture, kept in the document as PNG.
void insertPicture(QTextCursor &cursor, const QImage &picture);

// Selects `length` characters from `start`, both held within the document.
void select(QTextCursor &cursor, int start, int length);

// Searches from `start` for the text without regard to case; selects the hit and returns its
// position, or -1 (and leaves the selection) when there is none.
int find(QTextCursor &cursor, const QString &text, int start);

// Sets the left or right indent of the selected paragraphs, in twips.
void setLeftIndent(QTextCursor &cursor, double twips);
void setRightIndent(QTextCursor &cursor, double twips);

// The formats of the selection (or of the caret): a value when the whole selection shares
// it, nullopt when it is mixed.
struct SelectionFormat {
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<bool> strikeOut;
    std::optional<QString> fontName;
    std::optional<double> fontSize;
    std::optional<QColor> colour;
    std::optional<Qt::Alignment> alignment;
    bool bulleted = false;   // every selected paragraph is a list item
};
SelectionFormat selectionFormat(const QTextCursor &cursor);

// Makes the selected paragraphs list items with bullets, or takes them out of their lists
// with no hanging indent left.
void setBullets(QTextCursor &cursor, bool on);

} // namespace RichText
