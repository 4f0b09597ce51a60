// The rich-text box, on the screen (RichTextBox) and off it (RichTextDocument): whole text,
// selection by character index, selected RTF, search, indents, formats, undo and the clipboard.
#include "platform/rtf/forms/rich_text_box.h"
#include "platform/rtf/rich_text_document.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

// The word "bold" sits in a \b group, so in "plain bold end" characters 6 to 9 are bold. The font
// is Arial, and \fs20 in half-points gives size 10 (checked in TellsMixedFormats).
const QString BoldWord = QStringLiteral(
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 plain {\\b bold} end\\par}");

// QTextCursor::charFormat reports the character before the position, so position 7 tests character
// 6, the "b" of "bold". The const_cast is needed because QTextCursor takes a non-const document;
// the cursor only reads.
bool boldAt(const QTextDocument &doc, int position)
{
    QTextCursor at(const_cast<QTextDocument *>(&doc));
    at.setPosition(position);
    return at.charFormat().fontWeight() == QFont::Bold;
}

} // namespace

TEST(RichTextDocument, TakesRichTextThroughTheCodecAndOtherTextAsPlainText)
{
    RichTextDocument box;
    box.setTextRTF(BoldWord);
    EXPECT_EQ(box.Text(), QStringLiteral("plain bold end"));
    EXPECT_TRUE(boldAt(box.document(), 7));
    EXPECT_TRUE(box.TextRTF().startsWith(QStringLiteral("{\\rtf1")));

    // Text that is not RTF goes in as plain text: braces stay and "\r\n" becomes one line break.
    box.setTextRTF(QStringLiteral("Bearing {replaced}\r\nsecond line"));
    EXPECT_EQ(box.Text(), QStringLiteral("Bearing {replaced}\nsecond line"));
    box.setText(QStringLiteral("just text"));
    EXPECT_EQ(box.Text(), QStringLiteral("just text"));
}

TEST(RichTextDocument, SelectsByCharacterIndexAndReplacesTheSelection)
{
    RichTextDocument box;
    box.setText(QStringLiteral("Date: [Date] end"));
    box.setSelStart(6);
    box.setSelLength(6);
    EXPECT_EQ(box.SelStart(), 6);
    EXPECT_EQ(box.SelLength(), 6);
    EXPECT_EQ(box.SelText(), QStringLiteral("[Date]"));
    // Replacing the six characters of "[Date]" with nine gives 6 + 9 + 4 = 19 characters, the
    // length the clamped positions below come to.
    box.setSelText(QStringLiteral("12 May 24"));
    EXPECT_EQ(box.Text(), QStringLiteral("Date: 12 May 24 end"));

    // Positions past either end are held within the text.
    box.setSelStart(500);
    EXPECT_EQ(box.SelStart(), 19);
    box.setSelStart(-3);
    // A negative start is held at 0, so a length of 1000 is cut to the whole 19 characters.
    box.setSelLength(1000);
    EXPECT_EQ(box.SelLength(), 19);
}

TEST(RichTextDocument, MovesRichTextWithItsFormatsThroughTheSelection)
{
    RichTextDocument source;
    source.setTextRTF(BoldWord);
    source.setSelStart(6);
    source.setSelLength(4);
    const QString selected = source.SelRTF();
    EXPECT_TRUE(RtfReader::isRtf(selected));

    RichTextDocument target;
    target.setText(QStringLiteral("a  b"));
    target.setSelStart(2);
    // The selection is empty at index 2, between the two spaces, so the bold word is inserted
    // there, giving "a bold b" with index 2 bold.
    target.setSelRTF(selected);
    EXPECT_EQ(target.Text(), QStringLiteral("a bold b"));
    EXPECT_TRUE(boldAt(target.document(), 3));
    EXPECT_FALSE(boldAt(target.document(), 1));
    // Plain text given as the selection's RTF arrives as plain text.
    target.setSelStart(0);
    target.setSelRTF(QStringLiteral("x"));
    EXPECT_EQ(target.Text(), QStringLiteral("xa bold b"));
}

TEST(RichTextDocument, FindsWithoutRegardToCaseFromAPosition)
{
    RichTextDocument box;
    box.setText(QStringLiteral("[mnam] and [MNam] and ["));
    EXPECT_EQ(box.Find(QStringLiteral("[MNAM]")), 0);
    EXPECT_EQ(box.SelLength(), 6);
    // The search starts at index 1, so it skips the hit at 0 and finds "[MNam]" at 11. The last
    // "[" is at 22, the final character of the 23.
    EXPECT_EQ(box.Find(QStringLiteral("[MNAM]"), 1), 11);
    EXPECT_EQ(box.SelStart(), 11);
    EXPECT_EQ(box.Find(QStringLiteral("["), 12), 22);
    EXPECT_EQ(box.Find(QStringLiteral("[NOTE]")), -1);
    EXPECT_EQ(box.SelStart(), 22);   // no hit leaves the selection
}

TEST(RichTextDocument, SetsTheIndentsOfTheSelectedParagraphs)
{
    RichTextDocument box;
    box.setText(QStringLiteral("one\ntwo\nthree"));
    box.setSelStart(1);
    // Indices 1 to 6 cover part of "one" and "two", so both paragraphs change and "three" keeps a
    // zero margin. The results fit one pixel per 15 twips: 1440 gives 96 and 720 gives 48.
    box.setSelLength(5);
    box.setSelIndent(1440);
    box.setSelRightIndent(720);
    const QTextBlock one = box.document().begin();
    EXPECT_EQ(one.blockFormat().leftMargin(), 96);
    EXPECT_EQ(one.next().blockFormat().rightMargin(), 48);
    EXPECT_EQ(one.next().next().blockFormat().leftMargin(), 0);
}

TEST(RichTextBox, TellsMixedFormatsAndTogglesBullets)
{
    RichTextBox box;
    box.setTextRTF(BoldWord);
    box.setSelStart(0);
    // "plain bold" mixes plain and bold characters, so the optional bold field stays empty rather
    // than false.
    box.setSelLength(10);
    EXPECT_FALSE(box.selectionFormat().bold.has_value());   // part bold
    box.setSelStart(6);
    box.setSelLength(4);
    EXPECT_EQ(box.selectionFormat().bold, true);
    EXPECT_EQ(box.selectionFormat().fontName, QStringLiteral("Arial"));
    EXPECT_EQ(box.selectionFormat().fontSize, 10);

    // The selection lies in the first paragraph, so the bullet list appears on
    // document()->begin(). Turning it off also sets the text indent back to 0.
    box.setSelBullet(true);
    EXPECT_TRUE(box.selectionFormat().bulleted);
    EXPECT_TRUE(box.document()->begin().textList());
    box.setSelBullet(false);
    EXPECT_FALSE(box.document()->begin().textList());
    EXPECT_EQ(box.document()->begin().blockFormat().textIndent(), 0);
}

TEST(RichTextBox, UndoesAFormatChangeAndReportsItAsAChange)
{
    RichTextBox box;
    box.setText(QStringLiteral("word"));
    // setText leaves no undo step, so the one found after the merge comes from the format change.
    EXPECT_FALSE(box.document()->isUndoAvailable());
    int changes = 0;
    QObject::connect(&box, &RichTextBox::Change, [&changes] { ++changes; });
    box.setSelStart(0);
    box.setSelLength(4);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    box.mergeSelectionFormat(bold);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(box.selectionFormat().bold, true);
    EXPECT_TRUE(box.document()->isUndoAvailable());
    box.undo();
    EXPECT_EQ(box.selectionFormat().bold, false);
}

TEST(RichTextBox, CopiesAndPastesRichTextThroughTheCodec)
{
    RichTextBox source;
    source.setTextRTF(BoldWord);
    source.setSelStart(6);
    source.setSelLength(4);
    source.copy();
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    // The copy holds RTF under "text/rtf" beside the plain text "bold". The paste takes the RTF,
    // so the "b" of "xbold" arrives bold.
    EXPECT_TRUE(RtfReader::isRtf(QString::fromLatin1(copied->data(QStringLiteral("text/rtf")))));
    EXPECT_EQ(copied->text(), QStringLiteral("bold"));

    RichTextBox target;
    target.setText(QStringLiteral("x"));
    target.moveCursor(QTextCursor::End);
    ASSERT_TRUE(target.canPasteClipboard());
    target.paste();
    EXPECT_EQ(target.Text(), QStringLiteral("xbold"));
    EXPECT_TRUE(boldAt(*target.document(), 2));
}

TEST(RichTextBox, PastesNoHtmlSoNothingPastedIsFetched)
{
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral("<p>see <img src=\"file:///etc/hostname\"> this</p>"));
    data->setText(QStringLiteral("see this"));
    QApplication::clipboard()->setMimeData(data);
    RichTextBox box;
    // The clipboard holds HTML with an image tag and plain text. Only the plain text is pasted, so
    // no image object character lands in the document.
    box.paste();
    EXPECT_EQ(box.Text(), QStringLiteral("see this"));
    EXPECT_FALSE(box.document()->toRawText().contains(QChar::ObjectReplacementCharacter));
}

TEST(RichTextBox, PastesAPictureAndWritesItAsPartOfTheDocument)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QApplication::clipboard()->setImage(picture);
    RichTextBox box;
    box.paste();
    EXPECT_TRUE(box.document()->toRawText().contains(QChar::ObjectReplacementCharacter));
    // The pasted picture sits in the document as an object character and is written into the RTF
    // as PNG data.
    EXPECT_TRUE(box.TextRTF().contains(QStringLiteral("\\pngblip")));
}
