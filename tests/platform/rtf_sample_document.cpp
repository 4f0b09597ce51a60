/*
 * Builds one rich-text document through QTextCursor edits, plus the two encoded pictures it
 * embeds, so the codec's tests can compare what survives a round trip. everything() moves a single
 * cursor forward block by block: a centred title, then a justified paragraph with mixed character
 * formats, a block with tab stops, a page-break block, two lists, a table and finally the
 * pictures. The anonymous helpers render a small image, encode it to bytes and make a character
 * format holding only a family and a size. pngPicture and jpegPicture produce the bytes the
 * document registers as image resources, so tests can get the picture data apart from the
 * document.
 */
#include "rtf_sample_document.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace RtfSample {

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    // QImage::save writes to a QIODevice, so the encoded bytes are collected through a QBuffer
    // opened for writing over the array.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage drawing(int width, int height, QColor colour)
{
    // A white field with a coloured rectangle at (2, 2) of half the width and height, 20×15 for
    // the 40×30 PNG, so the picture is not one flat colour.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(2, 2, width / 2, height / 2, colour);
    return image;
}

QTextCharFormat font(const QString &family, double points)
{
    // Only family and point size are set, so each caller adds weight, style, colour or alignment
    // on top of a fresh copy.
    QTextCharFormat format;
    format.setFontFamilies(QStringList{family});
    format.setFontPointSize(points);
    return format;
}

} // namespace

// The PNG is a red 40×30 drawing and the JPEG a blue 32×24 one, so the two pictures differ in size
// as well as format.
QByteArray pngPicture() { return encoded(drawing(40, 30, Qt::red), "PNG"); }
QByteArray jpegPicture() { return encoded(drawing(32, 24, Qt::blue), "JPEG"); }

std::unique_ptr<QTextDocument> everything()
{
    auto doc = std::make_unique<QTextDocument>();
    // The 10-point default font applies to any text that carries no size of its own.
    doc->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor c(doc.get());

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The empty document already holds one block, so the title's block gets its format through
    // setBlockFormat; every later block comes from insertBlock.
    c.setBlockFormat(centred);
    QTextCharFormat title = font(QStringLiteral("Arial"), 16);
    title.setFontWeight(QFont::Bold);
    title.setForeground(QColor(0, 0, 255));
    // The title holds braces and backslashes, which are RTF's own control characters, so a writer
    // has to escape them for the text to come back whole.
    c.insertText(QStringLiteral("Pump 7 {report} \\ C:\\Data"), title);

    QTextBlockFormat indented;
    indented.setAlignment(Qt::AlignJustify);
    indented.setLeftMargin(48);
    indented.setRightMargin(24);
    // A negative first-line indent against a left margin of 48 gives a hanging first line: it
    // starts at 36 while the following lines start at 48.
    indented.setTextIndent(-12);
    indented.setTopMargin(8);
    indented.setBottomMargin(4);
    c.insertBlock(indented, font(QStringLiteral("Times New Roman"), 11));
    c.insertText(QStringLiteral("Plain, "), font(QStringLiteral("Times New Roman"), 11));
    QTextCharFormat styled = font(QStringLiteral("Courier New"), 9);
    styled.setFontItalic(true);
    styled.setFontUnderline(true);
    c.insertText(QStringLiteral("italic underlined"), styled);
    QTextCharFormat struck = font(QStringLiteral("Times New Roman"), 11);
    struck.setFontStrikeOut(true);
    struck.setBackground(QColor(255, 255, 128));
    c.insertText(QStringLiteral(" struck"), struck);
    QTextCharFormat up = font(QStringLiteral("Times New Roman"), 11);
    up.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("2"), up);
    QTextCharFormat down = font(QStringLiteral("Times New Roman"), 11);
    down.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    c.insertText(QStringLiteral("x"), down);
    // U+2028 is Qt's line separator, so "second line" breaks onto a new line yet stays in the same
    // paragraph, followed by a tab character.
    c.insertText(QString(QChar(0x2028)) + QStringLiteral("second line\tafter a tab"),
                 font(QStringLiteral("Times New Roman"), 11));

    QTextBlockFormat tabs;
    tabs.setAlignment(Qt::AlignRight);
    // One left-aligned stop at 96 and one right-aligned stop at 192; together with the 150 percent
    // proportional line height, these are block properties the codec has to carry.
    tabs.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab),
                          QTextOption::Tab(192, QTextOption::RightTab)});
    tabs.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    c.insertBlock(tabs, font(QStringLiteral("Arial"), 10));
    // Cyrillic, Greek and Japanese text, an emoji outside the basic plane (a surrogate pair in
    // QString) and a no-break space U+00A0 before "end".
    c.insertText(QStringLiteral("Приём\tΣ 20 °C\t振動 😀 nbsp") + QChar(0x00A0) + QStringLiteral("end"),
                 font(QStringLiteral("Arial"), 10));

    QTextBlockFormat pageBreak;
    // PageBreak_AlwaysBefore starts this block on a new page.
    pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(pageBreak, font(QStringLiteral("Arial"), 10));
    QTextCharFormat red = font(QStringLiteral("Arial"), 10);
    red.setForeground(QColor(255, 0, 0));
    c.insertText(QStringLiteral("After the page break"), red);

    // A plain block comes first, so createList turns only this new block, and not the red text,
    // into the list's first item.
    c.insertBlock(QTextBlockFormat(), font(QStringLiteral("Arial"), 10));
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    c.createList(bullets);
    c.insertText(QStringLiteral("First bullet"), font(QStringLiteral("Arial"), 10));
    // insertBlock() with no arguments copies the current block's format, list membership included,
    // so the second bullet joins the same list.
    c.insertBlock();
    c.insertText(QStringLiteral("Second bullet"), font(QStringLiteral("Arial"), 10));

    c.insertBlock(QTextBlockFormat(), font(QStringLiteral("Arial"), 10));
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    numbers.setIndent(1);
    c.createList(numbers);
    c.insertText(QStringLiteral("Step one"), font(QStringLiteral("Arial"), 10));
    // Passing an empty block format takes the new block out of the numbered list; createList then
    // makes it the only item of a lower-alpha list at indent 2, the second level.
    c.insertBlock(QTextBlockFormat(), font(QStringLiteral("Arial"), 10));
    QTextListFormat inner;
    inner.setStyle(QTextListFormat::ListLowerAlpha);
    inner.setIndent(2);
    c.createList(inner);
    c.insertText(QStringLiteral("Step one a"), font(QStringLiteral("Arial"), 10));

    c.insertBlock(QTextBlockFormat(), font(QStringLiteral("Arial"), 10));
    // The caption sits in a plain block, and insertTable places the table after it.
    c.insertText(QStringLiteral("A table:"), font(QStringLiteral("Arial"), 10));
    QTextTableFormat tableFormat;
    // Fixed widths of 96, 144 and 72 for the three columns, in that order.
    tableFormat.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 96),
                                           QTextLength(QTextLength::FixedLength, 144),
                                           QTextLength(QTextLength::FixedLength, 72)});
    QTextTable *table = c.insertTable(3, 3, tableFormat);
    table->mergeCells(0, 0, 1, 2);   // a heading across two columns
    table->mergeCells(1, 2, 2, 1);   // a cell down two rows
    // nullptr marks the positions covered by merges, (0,1) under the heading and (2,2) under the
    // cell spanning down from (1,2), which get no text.
    const char *texts[3][3] = {{"Heading", nullptr, "Unit"},
                               {"Overall", "4.5", "mm/s"},
                               {"Envelope", "0.8", nullptr}};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            const QTextTableCell cell = table->cellAt(r, col);
            // cellAt on a covered position returns the spanning cell, whose row or column then
            // differs; (0,1), for example, reports column 0, so no merged cell is written twice.
            if (!texts[r][col] || cell.row() != r || cell.column() != col)
                continue;
            QTextCursor in = cell.firstCursorPosition();
            QTextCharFormat cellFormat = font(QStringLiteral("Arial"), 9);
            if (r == 0)
                cellFormat.setFontWeight(QFont::Bold);
            in.insertText(QString::fromUtf8(texts[r][col]), cellFormat);
        }
    QTextTableCell unit = table->cellAt(0, 2);   // a filled cell, as report headings are
    QTextCharFormat fill = unit.format();
    // FillColour comes from the header, so tests can compare the read-back cell background to it.
    fill.setBackground(FillColour);
    unit.setFormat(fill);
    // A block inserted at the end of cell (1,0) leaves "Overall" and "two lines" as two paragraphs
    // in one cell.
    QTextCursor lines = table->cellAt(1, 0).lastCursorPosition();
    lines.insertBlock();
    lines.insertText(QStringLiteral("two lines"), font(QStringLiteral("Arial"), 9));

    // insertTable left c inside the table's first cell, so a fresh cursor moved to End is needed
    // to write after the table.
    c = QTextCursor(doc.get());
    c.movePosition(QTextCursor::End);
    c.setBlockCharFormat(font(QStringLiteral("Arial"), 10));
    // The pictures are registered under the names the image formats below use, so the document
    // resolves them from its own resources and not from files.
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture.png")),
                     pngPicture());
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture.jpg")),
                     jpegPicture());
    c.insertText(QStringLiteral("Pictures: "), font(QStringLiteral("Arial"), 10));
    QTextImageFormat png;
    png.setName(QStringLiteral("picture.png"));
    // The PNG is shown at 80×60, twice its 40×30 pixels, while the JPEG has no size set and keeps
    // its own.
    png.setWidth(80);
    png.setHeight(60);
    c.insertImage(png);
    QTextImageFormat jpeg;
    jpeg.setName(QStringLiteral("picture.jpg"));
    c.insertImage(jpeg);
    c.insertBlock(QTextBlockFormat(), font(QStringLiteral("Arial"), 10));
    c.insertText(QStringLiteral("The end."), font(QStringLiteral("Arial"), 10));
    return doc;
}

} // namespace RtfSample
