// The rich-text box: a text editor over QTextEdit with the members a rich-text control offers
// (the whole text as RTF or plain text, the selection by character index, its RTF, search,
// indents, formats, undo) and a clipboard that carries RTF through the codec.
#pragma once

#include "platform/rtf/rich_text.h"

#include <QTextEdit>

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget *parent = nullptr);

    // The whole text as RTF; set, RTF is read through the codec and other text is taken as
    // plain text. Setting it starts the undo history afresh.
    QString TextRTF() const;
    RtfReadResult setTextRTF(const QString &text);
    QString Text() const;
    void setText(const QString &text);

    // The selection by character index: start and length, its plain text and its RTF.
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
    // Indents of the selected paragraphs, in twips.
    void setSelIndent(double twips);
    void setSelRightIndent(double twips);

    // Formats of the selection (mixed properties are nullopt) and their changes; without a
    // selection a change applies to what is typed next.
    RichText::SelectionFormat selectionFormat() const;
    void mergeSelectionFormat(const QTextCharFormat &format);
    void setSelAlignment(Qt::Alignment alignment);
    void setSelBullet(bool on);

    // Replaces the selection with a picture.
    void insertPicture(const QImage &picture);
    // Writes the whole document as an RTF file; false, with the reason in `error` when one is
    // given, when the file cannot be written. A failed write leaves an old file as it was.
    [[nodiscard]] bool SaveFile(const QString &path, QString *error = nullptr) const;
    // Whether the clipboard holds something the box takes (RTF, a picture or text).
    bool canPasteClipboard() const;

signals:
    // The text or a format changed, by the user or by a command.
    void Change();
    // The selection or the caret moved.
    void SelChange();
    // A mouse button went down on the box, at a point of the screen.
    void MouseDown(Qt::MouseButton button, const QPoint &globalPos);

protected:
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};
