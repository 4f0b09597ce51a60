// Rich text as other programs write it: code pages, Unicode, skipped groups, fields, both list
// forms, tables, pictures in their several forms, and damaged or hostile input.
#include "platform/rtf/rtf_limits.h"
#include "platform/rtf/rtf_reader.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Reads `rtf` into a fresh document and returns toRawText, which keeps U+2028 from \line, U+00A0
// from \~ and the tab as they are, where toPlainText would replace the separators and the no-break
// space; the expectations below rely on those characters.
QString plain(const QString &rtf)
{
    QTextDocument doc;
    RtfReader::read(rtf, doc);
    return doc.toRawText();
}

// One expectation for expectTexts: the rich text as Latin-1 bytes and the exact raw text it must
// read as.
struct TextCase {
    const char *rtf;
    QString text;
};

// Each rich text, given as Latin-1 bytes, reads as its text.
void expectTexts(std::initializer_list<TextCase> cases)
{
    // Each case reads into a document of its own, and a failing case prints its source so it can
    // be told apart from the others in the list.
    for (const TextCase &c : cases)
        EXPECT_EQ(plain(QString::fromLatin1(c.rtf)), c.text) << c.rtf;
}

// Collects the image format of every picture fragment in document order; begin() and next() walk
// every block of the document, the blocks inside table cells included.
QList<QTextImageFormat> pictures(const QTextDocument &doc)
{
    QList<QTextImageFormat> found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                found.append(it.fragment().charFormat().toImageFormat());
    return found;
}

// Decodes the bytes stored as an image resource under the format's name; when no such resource
// exists the byte array is empty, the image stays null and its size is 0 x 0, so a size check
// against a real picture fails.
QImage pictureOf(const QTextDocument &doc, const QTextImageFormat &format)
{
    QImage image;
    image.loadFromData(doc.resource(QTextDocument::ImageResource, QUrl(format.name())).toByteArray());
    return image;
}

// A 2 x 2 bitmap of 24 bits, red, green, blue and white, as a DIB (header, no colours, rows
// from the bottom, each padded to four bytes).
QByteArray dib()
{
    // The 40-byte header holds, little-endian, its own size, a width and height of 2 as signed
    // values, one plane and 24 bits per pixel; every other field stays zero.
    QByteArray header(40, '\0');
    qToLittleEndian<quint32>(40, header.data());
    qToLittleEndian<qint32>(2, header.data() + 4);
    qToLittleEndian<qint32>(2, header.data() + 8);
    qToLittleEndian<quint16>(1, header.data() + 12);
    qToLittleEndian<quint16>(24, header.data() + 14);
    // bottom row: blue, white; top row: red, green (bytes are blue, green, red)
    const QByteArray pixels = QByteArray::fromHex("ff0000ffffff0000" "0000ff00ff000000");
    // Each row is 2 pixels of 3 bytes, 6 bytes padded to 8, so the pixel data is 16 bytes and the
    // whole DIB 40 + 16 = 56.
    return header + pixels;
}

// A Windows metafile that draws the DIB with STRETCHDIB, as older documents hold pictures.
QByteArray metafileWithDib()
{
    const QByteArray bitmap = dib();
    QByteArray record(28, '\0');
    // The record's length is counted in 16-bit words and includes the record's own 28 bytes: with
    // the 56-byte DIB, (28 + 56) / 2 = 42.
    const quint32 words = quint32((28 + bitmap.size()) / 2);
    qToLittleEndian<quint32>(words, record.data());
    qToLittleEndian<quint16>(0x0F43, record.data() + 4);
    record += bitmap;
    QByteArray header(18, '\0');
    qToLittleEndian<quint16>(1, header.data());
    qToLittleEndian<quint16>(9, header.data() + 2);
    qToLittleEndian<quint16>(0x0300, header.data() + 4);
    QByteArray end(6, '\0');
    qToLittleEndian<quint32>(3, end.data());
    // Header, drawing record and closing record go in this order; the reader has to find the DIB
    // inside the drawing record for the 2 x 2 picture that the picture test expects.
    return header + record + end;
}

// The character format of the first character of `text` in the document.
QTextCharFormat formatIn(const QTextDocument &doc, const QString &text)
{
    QTextCursor at(doc.find(text));
    EXPECT_FALSE(at.isNull()) << text.toStdString();
    // A cursor's charFormat is that of the character before its position, so one past the match's
    // start gives the format of the match's first character, not of the text before it.
    at.setPosition(at.selectionStart() + 1);
    return at.charFormat();
}

// Lower-case hex digits of the bytes, the form in which \pict groups carry their data.
QString hex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex()); }

// A green PNG of the given size, encoded in memory; the picture tests use it as it is and, with
// its header altered, as a picture over the size limit.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(RtfReader, TellsRichTextFromPlainText)
{
    EXPECT_TRUE(RtfReader::isRtf(QStringLiteral("{\\rtf1 x}")));
    // Blanks and line breaks before the opening brace still count as rich text, but any other text
    // before it does not, even when \rtf1 follows later.
    EXPECT_TRUE(RtfReader::isRtf(QStringLiteral("\r\n {\\rtf1 x}")));
    EXPECT_FALSE(RtfReader::isRtf(QStringLiteral("Bearing replaced {\\rtf1}")));
    EXPECT_FALSE(RtfReader::isRtf(QString()));
    EXPECT_TRUE(RtfReader::isRtf(QByteArray("{\\rtf1\\ansi hello}")));
}

TEST(RtfReader, ReadsTextInTheCodePagesOfTheDocumentAndItsFonts)
{
    // Each \'hh byte is decoded in the code page in force: \ansicpg sets the document's, and a
    // font's \fcharset replaces it while that font is selected, so in the third case \f1 (charset
    // 204) gives Cyrillic and \f0 returns to 1252, where \'c4 is Ä. Raw high bytes come in as
    // Latin-1 characters through fromLatin1, and a byte the code page leaves undefined reads as
    // U+FFFD.
    expectTexts({
        {"{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}", QStringLiteral("café €")},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}", QStringLiteral("Привет")},
        {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}"
         "\\f1 \\'c4\\'e0 \\f0 \\'c4}",
         QStringLiteral("Да Ä")},
        {"{\\rtf1\\ansi\\ansicpg1253 \\'d3\\'e5}", QStringLiteral("Σε")},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'82\\'a0\\'82\\'a2}",
         QStringLiteral("あい")},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\'d5\\'f1\\'b6\\'af}",
         QStringLiteral("振动")},
        {"{\\rtf1\\ansi\\ansicpg1250 \\'8a\\'e8}", QStringLiteral("Šč")},
        {"{\\rtf1\\ansi 8-bit text \xe9t\xe9}", QStringLiteral("8-bit text été")},
        // Hebrew and Vietnamese letters that end a run, which a combining mark could follow.
        {"{\\rtf1\\ansi{\\fonttbl{\\f6\\fcharset177 David;}}\\f6\\'e0\\par}", QStringLiteral("א")},
        {"{\\rtf1\\ansi{\\fonttbl{\\f6\\fcharset177 David;}}\\f6 \\'f9\\'ec\\'e5\\'ed{\\b \\'e0}}",
         QStringLiteral("שלוםא")},
        {"{\\rtf1\\ansi\\ansicpg1258 Vi\\'ea\\'f2t Vi\\'ea}", QStringLiteral("Vi\u1EC7t Vi\u00EA")},
        {"{\\rtf1\\ansi\\ansicpg1255 \\'e0\\'ff\\'e1}", QStringLiteral("א\uFFFDב")},
    });
}

TEST(RtfReader, ReadsUnicodeAndSkipsItsFallbackCharacters)
{
    expectTexts({
        {"{\\rtf1\\uc1 \\u1055?\\u1088?}", QStringLiteral("Пр")},
        {"{\\rtf1\\uc1 \\u-3913?}", QString(QChar(char16_t(0xF0B7)))},
        {"{\\rtf1\\uc2 \\u8364\\'80\\'80x}", QStringLiteral("€x")},
        {"{\\rtf1\\uc0 \\u8364 x}", QStringLiteral("€x")},
        {"{\\rtf1 \\u-10179?\\u-8704?}", QStringLiteral("😀")},
        {"{\\rtf1 {\\uc3 \\u937 ab}c}", QStringLiteral("Ωc")},
        {"{\\rtf1 a\\tab b\\line c\\~d\\emdash\\bullet\\{\\}\\\\}",
         QStringLiteral("a\tb\u2028c\u00A0d\u2014\u2022{}\\")},
    });
}

TEST(RtfReader, SkipsGroupsThatHoldNoShownTextAndKeepsTheResultOfFields)
{
    // \info, \stylesheet, \header, \footer, \footnote, \v text and any {\* ...} group are dropped
    // with their text; a field keeps only its \fldrslt and an object only its \result, so no
    // instruction text or path shows. \bin4 takes exactly four raw bytes, here '{', '}', '\' and
    // 'x', which leaves "before after".
    expectTexts({
        {"{\\rtf1{\\info{\\title Secret}{\\author Someone}}Shown}", QStringLiteral("Shown")},
        {"{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\*\\generator Writer;}A}", QStringLiteral("A")},
        {"{\\rtf1{\\*\\unknowndestination hidden {nested}}B}", QStringLiteral("B")},
        {"{\\rtf1{\\header Page header}{\\footer Page footer}C}", QStringLiteral("C")},
        {"{\\rtf1 see {\\field{\\*\\fldinst{HYPERLINK \"file:///etc/passwd\"}}"
         "{\\fldrslt{\\ul the manual}}} now}",
         QStringLiteral("see the manual now")},
        {"{\\rtf1 {\\field{\\*\\fldinst { INCLUDETEXT \"c:\\\\\\\\x.txt\" }}{\\fldrslt old}}}",
         QStringLiteral("old")},
        {"{\\rtf1 {\\object\\objemb{\\*\\objclass Excel.Sheet}{\\*\\objdata 01050000}"
         "{\\result shown result}}}",
         QStringLiteral("shown result")},
        {"{\\rtf1 visible{\\v hidden}{\\*\\bkmkstart x}text}", QStringLiteral("visibletext")},
        {"{\\rtf1 a{\\footnote note}b}", QStringLiteral("ab")},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}x}",
         QStringLiteral("x")},
        {"{\\rtf1 before\\bin4 {}\\x after}", QStringLiteral("before after")},
        {"{\\rtf1 a{\\nonesttables fallback\\par}b}", QStringLiteral("ab")},
        // Nothing after the document's closing brace is read, another document least of all.
        {"{\\rtf1 body\\par}{\\rtf1 second}trailing", QStringLiteral("body")},
        {"{\\rtf1 body}\r\n{\\rtf1\\ansicpg1251 \\'c4}\\par x", QStringLiteral("body")},
    });
}

TEST(RtfReader, ReadsCharacterAndParagraphFormats)
{
    QTextDocument doc;
    RtfReader::read(QStringLiteral(
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                        "{\\colortbl;\\red0\\green0\\blue255;\\red255\\green255\\blue0;}"
                        "\\pard\\qc\\li720\\ri360\\fi-180\\sb120\\sa60\\plain\\f1\\fs28\\b\\cf1 Title"
                        "\\par\\pard\\plain\\f0\\fs20 normal {\\i\\ul italic}{\\strike\\highlight2 mark}"
                        "\\par}"),
                    doc);
    // Two \par give two blocks, with no empty block after the last \par.
    ASSERT_EQ(doc.blockCount(), 2);
    const QTextBlock title = doc.begin();
    EXPECT_EQ(title.text(), QStringLiteral("Title"));
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // 720 twips read as 48, so each unit here is 15 twips: \ri360 gives 24, \fi-180 gives -12 and
    // \sb120 gives 8. \fs counts half points, so \fs28 is 14 points.
    EXPECT_EQ(title.blockFormat().leftMargin(), 48);
    EXPECT_EQ(title.blockFormat().rightMargin(), 24);
    EXPECT_EQ(title.blockFormat().textIndent(), -12);
    EXPECT_EQ(title.blockFormat().topMargin(), 8);
    const QTextCharFormat titleFormat = title.begin().fragment().charFormat();
    EXPECT_EQ(titleFormat.fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    EXPECT_EQ(titleFormat.fontPointSize(), 14);
    EXPECT_EQ(titleFormat.fontWeight(), QFont::Bold);
    // \cf1 is entry 1 of the colour table, because entry 0 is the empty one before the table's
    // first ';'.
    EXPECT_EQ(titleFormat.foreground().color(), QColor(0, 0, 255));

    QTextCursor italic = doc.find(QStringLiteral("italic"));
    EXPECT_TRUE(italic.charFormat().fontItalic());
    EXPECT_TRUE(italic.charFormat().fontUnderline());
    EXPECT_EQ(italic.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_EQ(italic.charFormat().fontPointSize(), 10);
    QTextCursor mark = doc.find(QStringLiteral("mark"));
    EXPECT_TRUE(mark.charFormat().fontStrikeOut());
    // \highlight2 takes entry 2 of the colour table, yellow, as the background.
    EXPECT_EQ(mark.charFormat().background().color(), QColor(255, 255, 0));
    // "normal" comes before the {\i ...} group, so italic reaches only that group's text.
    EXPECT_FALSE(doc.find(QStringLiteral("normal")).charFormat().fontItalic());
}

TEST(RtfReader, ReadsTheOldBulletFormAndWordsListForm)
{
    // The old form: {\pntext ...} holds the bullet as shown and is dropped, and the \pn group
    // gives the list, \pnlvlblt a disc and \pnlvlbody\pndec decimals. "two" has only a \pntext and
    // no \pard, so it stays in the list of "one"; the \pard before "plain" ends that list.
    QTextDocument legacy;
    RtfReader::read(QStringLiteral(
                        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                        "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
                        "\\fi-200\\li200 one\\par{\\pntext\\f1\\'b7\\tab}two\\par"
                        "\\pard plain\\par"
                        "{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}numbered\\par}"),
                    legacy);
    ASSERT_EQ(legacy.blockCount(), 4);
    const QTextBlock one = legacy.begin();
    EXPECT_EQ(one.text(), QStringLiteral("one"));
    ASSERT_TRUE(one.textList());
    EXPECT_EQ(one.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(one.next().textList(), one.textList());
    EXPECT_FALSE(one.next().next().textList());
    ASSERT_TRUE(legacy.lastBlock().textList());
    EXPECT_EQ(legacy.lastBlock().textList()->format().style(), QTextListFormat::ListDecimal);

    QTextDocument word;
    // Word's form: \ls picks an entry of \listoverridetable, which names a \listid in \listtable,
    // and \ilvl picks a level within that list. By the expectations below, \levelnfc23 reads as a
    // disc, 4 as lower-case letters and 0 as decimals. \listtext, like \pntext, is dropped.
    RtfReader::read(QStringLiteral(
                        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext"
                        "\\'01\\u-3913 ?;}\\f1}{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01.;}}\\listid7}"
                        "{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}\\listid9}}"
                        "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}"
                        "{\\listoverride\\listid9\\listoverridecount0\\ls2}}"
                        "\\pard{\\listtext\\'b7\\tab}\\ls1\\ilvl0 dot\\par"
                        "{\\listtext a.\\tab}\\ls1\\ilvl1 letter\\par"
                        "\\pard{\\listtext 1.\\tab}\\ls2 number\\par}"),
                    word);
    ASSERT_EQ(word.blockCount(), 3);
    const QTextBlock dot = word.begin();
    EXPECT_EQ(dot.text(), QStringLiteral("dot"));
    ASSERT_TRUE(dot.textList());
    EXPECT_EQ(dot.textList()->format().style(), QTextListFormat::ListDisc);
    ASSERT_TRUE(dot.next().textList());
    EXPECT_EQ(dot.next().textList()->format().style(), QTextListFormat::ListLowerAlpha);
    // The second level, \ilvl1, reads as indent 2, one more than its level number.
    EXPECT_EQ(dot.next().textList()->format().indent(), 2);
    ASSERT_TRUE(word.lastBlock().textList());
    EXPECT_EQ(word.lastBlock().textList()->format().style(), QTextListFormat::ListDecimal);
}

TEST(RtfReader, ReadsTablesWithTheirWidthsAndMergedCells)
{
    QTextDocument doc;
    // Each \cellx is the right edge of a cell; the edges 1500, 3000 and 4500 give three columns.
    // In row two the first cell ends at 3000 and so spans two columns, and its \clvmgf cell starts
    // a vertical merge that row three's \clvmrg carries on, a row span of 2. "B\par B2" makes one
    // cell of two paragraphs.
    RtfReader::read(QStringLiteral(
                        "{\\rtf1\\ansi Before\\par"
                        "\\trowd\\trgaph70\\cellx1500\\cellx3000\\cellx4500"
                        "\\pard\\intbl A\\cell B\\par B2\\cell C\\cell\\row"
                        "\\trowd\\cellx3000\\clvmgf\\cellx4500"
                        "\\pard\\intbl wide\\cell down\\cell\\row"
                        "\\trowd\\cellx1500\\cellx3000\\clvmrg\\cellx4500"
                        "\\pard\\intbl x\\cell y\\cell\\cell\\row"
                        "\\pard After\\par}"),
                    doc);
    const QTextBlock before = doc.begin();
    EXPECT_EQ(before.text(), QStringLiteral("Before"));
    // The table begins at the block after "Before".
    QTextTable *table = QTextCursor(before.next()).currentTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 3);
    // The first column is 1500 twips wide, 100 at 15 twips each.
    EXPECT_EQ(table->format().columnWidthConstraints()[0].rawValue(), 100);
    EXPECT_EQ(table->cellAt(1, 0).columnSpan(), 2);
    EXPECT_EQ(table->cellAt(1, 2).rowSpan(), 2);
    EXPECT_EQ(doc.findBlock(table->cellAt(0, 1).firstPosition()).text(), QStringLiteral("B"));
    EXPECT_EQ(doc.findBlock(table->cellAt(0, 1).lastPosition()).text(), QStringLiteral("B2"));
    EXPECT_EQ(doc.findBlock(table->cellAt(2, 1).firstPosition()).text(), QStringLiteral("y"));
    EXPECT_EQ(doc.lastBlock().text(), QStringLiteral("After"));
    EXPECT_FALSE(QTextCursor(doc.lastBlock()).currentTable());
}

TEST(RtfReader, ReadsPicturesInEachOfTheirForms)
{
    const QByteArray pngFile = png(6, 4);
    struct Case {
        QString group;
        QSize pixels;
        QSizeF shown;
    };
    // Each case gives the group, the pixel size of the stored picture and the size it is shown at.
    // \picwgoal180 and \pichgoal120 give 12 x 8; \picscalex200 and \picscaley50 turn 6 x 4 into 12
    // x 2; the \nonshppict fallback is dropped, so only one picture remains. 300 twips give 20 and
    // 30 twips give 2. With \bin and no goal the picture shows at its pixel size; fromLatin1 keeps
    // one character per byte, so the \bin count matches.
    const Case cases[] = {
        {QStringLiteral("{\\pict\\pngblip\\picw6\\pich4\\picwgoal180\\pichgoal120 ") + hex(pngFile)
             + QStringLiteral("}"),
         {6, 4}, {12, 8}},
        {QStringLiteral("{\\*\\shppict{\\pict\\pngblip\\picscalex200\\picscaley50 ") + hex(pngFile)
             + QStringLiteral("}}{\\nonshppict{\\pict\\wmetafile8 0100}}"),
         {6, 4}, {12, 2}},
        {QStringLiteral("{\\pict\\dibitmap0\\picwgoal300\\pichgoal300 ") + hex(dib())
             + QStringLiteral("}"),
         {2, 2}, {20, 20}},
        {QStringLiteral("{\\pict\\wmetafile8\\picw53\\pich53\\picwgoal30\\pichgoal30 ")
             + hex(metafileWithDib()) + QStringLiteral("}"),
         {2, 2}, {2, 2}},
        {QStringLiteral("{\\pict\\pngblip\\bin") + QString::number(pngFile.size()) + QLatin1Char(' ')
             + QString::fromLatin1(pngFile) + QStringLiteral("}"),
         {6, 4}, {6, 4}},
    };
    for (const Case &c : cases) {
        QTextDocument doc;
        RtfReader::read(QStringLiteral("{\\rtf1 a") + c.group + QStringLiteral("b}"), doc);
        const QList<QTextImageFormat> found = pictures(doc);
        ASSERT_EQ(found.size(), 1) << c.group.left(60).toStdString();
        EXPECT_EQ(pictureOf(doc, found[0]).size(), c.pixels) << c.group.left(60).toStdString();
        EXPECT_EQ(QSizeF(found[0].width(), found[0].height()), c.shown)
            << c.group.left(60).toStdString();
        // Each picture becomes a single U+FFFC object character between a and b.
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("a\uFFFCb"));
    }
    // Reads the DIB alone to check its colours: rows stored bottom up must come out with red and
    // green on top.
    const QImage fromDib = [] {
        QTextDocument doc;
        RtfReader::read(QStringLiteral("{\\rtf1{\\pict\\dibitmap0 ") + hex(dib()) + QStringLiteral("}}"),
                        doc);
        return pictureOf(doc, pictures(doc).value(0));
    }();
    // (0, 0) is the top-left pixel.
    EXPECT_EQ(fromDib.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(fromDib.pixelColor(1, 0), QColor(0, 255, 0));
    EXPECT_EQ(fromDib.pixelColor(0, 1), QColor(0, 0, 255));
}

TEST(RtfReader, DropsPicturesThatAreDamagedOrTooLarge)
{
    QByteArray huge = png(6, 4);
    // The header claims 100000 x 100000 pixels; the check comes before any pixel is decoded.
    qToBigEndian<quint32>(100000, huge.data() + 16);
    qToBigEndian<quint32>(100000, huge.data() + 20);
    QByteArray hugeDib = dib();
    // The DIB's width field at byte 4 now says 60000.
    qToLittleEndian<qint32>(60000, hugeDib.data() + 4);
    // Bytes that are not a PNG, the two oversized pictures, a cut-short metafile, and \emfblip and
    // \macpict data: each is dropped and leaves no object character.
    const QString groups[] = {
        QStringLiteral("{\\pict\\pngblip 0102030405}"),
        QStringLiteral("{\\pict\\pngblip ") + hex(huge) + QStringLiteral("}"),
        QStringLiteral("{\\pict\\dibitmap0 ") + hex(hugeDib) + QStringLiteral("}"),
        QStringLiteral("{\\pict\\wmetafile8 0100090000}"),
        QStringLiteral("{\\pict\\emfblip 01000000}"),
        QStringLiteral("{\\pict\\macpict 0000}"),
    };
    for (const QString &group : groups) {
        QTextDocument doc;
        RtfReader::read(QStringLiteral("{\\rtf1 a") + group + QStringLiteral("b}"), doc);
        EXPECT_TRUE(pictures(doc).isEmpty()) << group.left(40).toStdString();
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("ab"));
    }
}

TEST(RtfReader, ReadsDamagedTextAsFarAsItGoes)
{
    struct Case {
        QString rtf;
        QString text;
        bool complete;
    };
    // More opening braces than the reader's depth limit allows.
    const QString deep = QString(RtfLimits::MaxGroupDepth + 50, QLatin1Char('{'));
    const Case cases[] = {
        {QStringLiteral("{\\rtf1 unclosed {\\b bold"), QStringLiteral("unclosed bold"), true},
        {QStringLiteral("{\\rtf1 too many}}} closing"), QStringLiteral("too many"), true},
        {QStringLiteral("{\\rtf1 \\'zz\\'4 \\u \\fs-5 \\cf99 \\f77 ok}"),
         QStringLiteral("zz4 ok"), true},
        {QStringLiteral("{\\rtf1 a") + deep + QStringLiteral("lost") + QStringLiteral("}b}"),
         QStringLiteral("a"), false},
    };
    for (const Case &c : cases) {
        QTextDocument doc;
        const RtfReadResult result = RtfReader::read(c.rtf, doc);
        EXPECT_EQ(doc.toPlainText(), c.text) << c.rtf.left(60).toStdString();
        EXPECT_EQ(result.complete, c.complete) << c.rtf.left(60).toStdString();
    }

    // Cell edges that do not go right still give cells, each at least a little wide.
    QTextDocument doc;
    // \cellx-5 and then \cellx-10 move to the left, yet give two columns; the second \row, with no
    // \trowd of its own, still adds a row with the same cells.
    RtfReader::read(QStringLiteral("{\\rtf1 \\trowd\\cellx-5\\cellx-10 x\\cell\\row\\cell\\row}"), doc);
    QTextTable *table = QTextCursor(doc.begin().next()).currentTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(doc.findBlock(table->cellAt(0, 0).firstPosition()).text(), QStringLiteral("x"));
}

TEST(RtfReader, APageBreakStandsWhereItWasWritten)
{
    // Each paragraph read: its text, and whether a page break comes before it.
    struct Case {
        const char *rtf;
        QList<std::pair<QString, bool>> paragraphs;
    };
    // \page marks the next paragraph with a break before it. When \par follows at once, the break
    // goes with the empty paragraph that \par makes; after \par\page it goes on the next paragraph
    // and no empty one is made. The font's code page and the group formats carry on past the
    // break.
    const Case cases[] = {
        {"{\\rtf1 before\\page after\\par}",
         {{QStringLiteral("before"), false}, {QStringLiteral("after"), true}}},
        {"{\\rtf1 one\\page\\par two\\par}",
         {{QStringLiteral("one"), false}, {QString(), true}, {QStringLiteral("two"), false}}},
        {"{\\rtf1 first\\par\\page second\\par}",
         {{QStringLiteral("first"), false}, {QStringLiteral("second"), true}}},
        {"{\\rtf1{\\fonttbl{\\f1\\fcharset204 Arial Cyr;}}\\f1 \\'c4\\'e0\\page \\'cd\\'e5\\'f2\\par}",
         {{QStringLiteral("Да"), false}, {QStringLiteral("Нет"), true}}},
        {"{\\rtf1 {\\b bold}\\page{\\i italic} tail\\par}",
         {{QStringLiteral("bold"), false}, {QStringLiteral("italic tail"), true}}},
    };
    for (const Case &c : cases) {
        QTextDocument doc;
        RtfReader::read(QByteArray(c.rtf), doc);
        QList<std::pair<QString, bool>> found;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            found.append({b.text(), bool(b.blockFormat().pageBreakPolicy()
                                         & QTextFormat::PageBreak_AlwaysBefore)});
        EXPECT_EQ(found, c.paragraphs) << c.rtf;
    }
}

TEST(RtfReader, ReadsTheFillOfTableCells)
{
    QTextDocument doc;
    // A \clcbpat before a \cellx fills that cell with a colour-table entry, 1 red and 2 green; the
    // third cell has none. In row two, \clcbpat9 names no entry and \chcbpat1 shades characters.
    RtfReader::read(QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green200\\blue0;}"
                               "\\trowd\\clcbpat1\\cellx2000\\clcbpat2\\clvmgf\\cellx4000\\cellx6000"
                               "\\pard\\intbl red\\cell green\\cell none\\cell\\row"
                               "\\trowd\\clcbpat9\\cellx2000\\clcbpat2\\clvmrg\\cellx4000\\cellx6000"
                               "\\pard\\intbl{\\chcbpat1 shaded text}\\chcbpat1\\cell\\cell x\\cell\\row}"),
                    doc);
    // "red" first occurs as the text of cell (0, 0), so the cursor lies inside the table.
    QTextTable *table = doc.find(QStringLiteral("red")).currentTable();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rows(), 2);
    EXPECT_EQ(table->cellAt(0, 0).format().background(), QBrush(QColor(255, 0, 0)));
    EXPECT_EQ(table->cellAt(0, 1).format().background(), QBrush(QColor(0, 200, 0)));
    EXPECT_EQ(table->cellAt(0, 1).rowSpan(), 2);
    EXPECT_EQ(table->cellAt(0, 2).format().background().style(), Qt::NoBrush);
    EXPECT_EQ(doc.findBlock(table->cellAt(0, 0).firstPosition()).text(), QStringLiteral("red"));
    // A colour the table does not have fills nothing; shaded text and its paragraph mark
    // shade the text, not the cell.
    const QTextTableCell shaded = table->cellAt(1, 0);
    EXPECT_EQ(shaded.format().background().style(), Qt::NoBrush);
    EXPECT_EQ(formatIn(doc, QStringLiteral("shaded")).background().color(), QColor(255, 0, 0));
}
