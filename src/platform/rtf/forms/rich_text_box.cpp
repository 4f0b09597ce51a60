/*
 * Wraps QTextEdit around a SafeTextDocument and maps the rich-text control's properties onto the
 * RichText helpers, which do the RTF reading, writing, selecting and formatting on a QTextCursor.
 * Most setters copy the edit's cursor, change the copy through a helper and set it back, so the
 * caret and selection follow. Copies put the selection on the clipboard as RTF under three format
 * names, plus plain text. Pastes take RTF first, then a picture, then text. Document changes and
 * caret moves are relayed as Change and SelChange.
 */
#include "platform/rtf/forms/rich_text_box.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QSaveFile>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// The clipboard formats of rich text, as other programs name them.
const QStringList RtfFormats = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                QStringLiteral("text/richtext")};

QString rtfOf(const QMimeData *source)
{
    // The first of these formats that is present wins, and its bytes are read as Latin-1.
    for (const QString &format : RtfFormats)
        if (source->hasFormat(format))
            return QString::fromLatin1(source->data(format));
    return {};
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    // The box is the document's parent, so the document lives as long as the box.
    auto *document = new RichText::SafeTextDocument(this);
    setDocument(document);
    setFont(RichText::defaultFont());
    // The Tab key inserts a tab into the text instead of moving focus.
    setTabChangesFocus(false);
    connect(document, &QTextDocument::contentsChanged, this, &RichTextBox::Change);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::SelChange);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::SelChange);
}

QString RichTextBox::TextRTF() const { return RichText::rtf(*document()); }

RtfReadResult RichTextBox::setTextRTF(const QString &text)
{
    return RichText::setRtf(*document(), text);
}

QString RichTextBox::Text() const { return document()->toPlainText(); }

// Goes through setRtf like setTextRTF, so RTF passed here is still read as RTF. The read result is
// dropped.
void RichTextBox::setText(const QString &text) { RichText::setRtf(*document(), text); }

int RichTextBox::SelStart() const { return textCursor().selectionStart(); }

void RichTextBox::setSelStart(int start)
{
    QTextCursor cursor = textCursor();
    // Collapses the selection to a caret at `start`, clamped to the text.
    RichText::select(cursor, start, 0);
    setTextCursor(cursor);
}

int RichTextBox::SelLength() const
{
    return textCursor().selectionEnd() - textCursor().selectionStart();
}

void RichTextBox::setSelLength(int length)
{
    QTextCursor cursor = textCursor();
    // Keeps the selection's start and sets its end from there, so setSelStart followed by
    // setSelLength selects a range.
    RichText::select(cursor, cursor.selectionStart(), length);
    setTextCursor(cursor);
}

QString RichTextBox::SelText() const
{
    QString text = textCursor().selectedText();
    // selectedText marks paragraph breaks with U+2029 and line breaks with U+2028; both become \n.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void RichTextBox::setSelText(const QString &text)
{
    QTextCursor cursor = textCursor();
    RichText::insertPlainText(cursor, text);
    setTextCursor(cursor);
}

QString RichTextBox::SelRTF() const { return RichText::selectedRtf(textCursor()); }

RtfReadResult RichTextBox::setSelRTF(const QString &text)
{
    QTextCursor cursor = textCursor();
    const RtfReadResult result = RichText::insertRtf(cursor, text);
    setTextCursor(cursor);
    return result;
}

int RichTextBox::Find(const QString &text, int start)
{
    QTextCursor cursor = textCursor();
    const int found = RichText::find(cursor, text, start);
    // On a miss the caret and selection stay where they were.
    if (found >= 0)
        setTextCursor(cursor);
    return found;
}

void RichTextBox::setSelIndent(double twips)
{
    QTextCursor cursor = textCursor();
    // The copy shares the box's document, so the indent changes there without setting the cursor
    // back. setSelRightIndent and setSelBullet work the same way.
    RichText::setLeftIndent(cursor, twips);
}

void RichTextBox::setSelRightIndent(double twips)
{
    QTextCursor cursor = textCursor();
    RichText::setRightIndent(cursor, twips);
}

RichText::SelectionFormat RichTextBox::selectionFormat() const
{
    return RichText::selectionFormat(textCursor());
}

void RichTextBox::mergeSelectionFormat(const QTextCharFormat &format)
{
    // Applies to the selection, or, with none, to the text typed next.
    mergeCurrentCharFormat(format);
}

void RichTextBox::setSelAlignment(Qt::Alignment alignment) { setAlignment(alignment); }

void RichTextBox::setSelBullet(bool on)
{
    QTextCursor cursor = textCursor();
    RichText::setBullets(cursor, on);
}

void RichTextBox::insertPicture(const QImage &picture)
{
    QTextCursor cursor = textCursor();
    RichText::insertPicture(cursor, picture);
    setTextCursor(cursor);
}

bool RichTextBox::SaveFile(const QString &path, QString *error) const
{
    // Written beside the file and put in its place only when whole: a failed write leaves the
    // old file as it was. The flush comes first because a commit does not see a write that
    // fails while it empties the buffer (a full disk) and would put a cut file in place.
    QSaveFile file(path);
    const QByteArray bytes = TextRTF().toLatin1();
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
        && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool RichTextBox::canPasteClipboard() const
{
    const QMimeData *source = QApplication::clipboard()->mimeData();
    // The clipboard's mime data can be null, which counts as nothing to paste.
    return source && canInsertFromMimeData(source);
}

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    // Qt takes ownership of the returned data.
    auto *data = new QMimeData;
    const QTextCursor cursor = textCursor();
    const QByteArray rtf = RichText::selectedRtf(cursor).toLatin1();
    // The same RTF bytes go under every name, so a program reading any one of them finds the text.
    // Plain text goes alongside.
    for (const QString &format : RtfFormats)
        data->setData(format, rtf);
    data->setText(SelText());
    return data;
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return !rtfOf(source).isEmpty() || source->hasImage() || source->hasText();
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    // RTF goes through the codec only, and HTML is never taken: nothing pasted can make the
    // box open a file or an address.
    QTextCursor cursor = textCursor();
    const QString rtf = rtfOf(source);
    // Data under an RTF format that the reader does not recognise falls through to a picture or
    // plain text.
    if (RtfReader::isRtf(rtf))
        RichText::insertRtf(cursor, rtf);
    else if (source->hasImage())
        RichText::insertPicture(cursor, qvariant_cast<QImage>(source->imageData()));
    else if (source->hasText())
        RichText::insertPlainText(cursor, source->text());
    setTextCursor(cursor);
    ensureCursorVisible();
}

void RichTextBox::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(event->button(), event->globalPosition().toPoint());
    // A right press is not passed on, so the caret and selection stay put for the menu that the
    // window shows.
    if (event->button() != Qt::RightButton)
        QTextEdit::mousePressEvent(event);
}

void RichTextBox::contextMenuEvent(QContextMenuEvent *event)
{
    // The window that holds the box shows its own menu on MouseDown.
    event->accept();
}
