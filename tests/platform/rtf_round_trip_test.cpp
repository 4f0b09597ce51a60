// The rich-text writer's output: 7-bit, the same for the same document, and read back by the
// reader as the same document with every feature in place.
#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"
#include "rtf_sample_document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The block whose text starts with `start`, searched through the whole document, tables too.
QTextBlock blockStarting(const QTextDocument &doc, const QString &start)
{
    // Returns the first block in document order whose text starts with `start`, table cells
    // included, or a default-constructed, invalid block when none does.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().startsWith(start))
            return b;
    return {};
}

QTextCharFormat formatAt(const QTextDocument &doc, const QString &text)
{
    // The first match is selected; the check reports a missing text by name.
    QTextCursor found = doc.find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor at(found);
    // charFormat gives the format of the character before the position, so one past the start
    // yields the match's first character.
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

QString family(const QTextCharFormat &format)
{
    // The first font family, or an empty string when none is set.
    return format.fontFamilies().toStringList().value(0);
}

// Every test starts from the same sample document, written once and read back into `read`.
class RtfRoundTrip : public testing::Test {
protected:
    void SetUp() override
    {
        original = RtfSample::everything();
        written = RtfWriter::write(*original);
        read.setUndoRedoEnabled(false);
        // A fatal failure in SetUp keeps the test body from running, so every test below may
        // assume a complete read.
        ASSERT_TRUE(RtfReader::read(written, read).complete);
    }

    std::unique_ptr<QTextDocument> original;
    QString written;
    QTextDocument read;
};

} // namespace

TEST_F(RtfRoundTrip, TheTextIsSevenBitAndTheSameEveryTime)
{
    // Every character of the output must be below 0x80; on a failure, indexOf reports the first
    // place that character occurs.
    for (const QChar c : written)
        ASSERT_LT(c.unicode(), 0x80) << "at " << written.indexOf(c);
    // Writing the same document a second time gives the same string.
    EXPECT_EQ(RtfWriter::write(*original), written);
    EXPECT_TRUE(written.startsWith(QStringLiteral("{\\rtf1\\ansi")));
    EXPECT_TRUE(written.endsWith(QLatin1Char('}')));
}

TEST_F(RtfRoundTrip, ReadBackAndWrittenAgainItIsUnchanged)
{
    // Reading the output and writing it again gives the writer's text back, and the plain text and
    // block count match the sample.
    EXPECT_EQ(RtfWriter::write(read), written);
    EXPECT_EQ(read.toPlainText(), original->toPlainText());
    EXPECT_EQ(read.blockCount(), original->blockCount());
}

TEST_F(RtfRoundTrip, CharacterFormatsComeBack)
{
    // formatAt checks the first character of each match; for " struck" that is the leading blank,
    // so the strike and the background must cover it too.
    const QTextCharFormat title = formatAt(read, QStringLiteral("Pump 7"));
    EXPECT_EQ(family(title), QStringLiteral("Arial"));
    EXPECT_EQ(title.fontPointSize(), 16);
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_EQ(title.foreground().color(), QColor(0, 0, 255));

    const QTextCharFormat styled = formatAt(read, QStringLiteral("italic underlined"));
    EXPECT_EQ(family(styled), QStringLiteral("Courier New"));
    EXPECT_EQ(styled.fontPointSize(), 9);
    EXPECT_TRUE(styled.fontItalic());
    EXPECT_TRUE(styled.fontUnderline());
    EXPECT_EQ(styled.fontWeight(), QFont::Normal);

    const QTextCharFormat struck = formatAt(read, QStringLiteral(" struck"));
    EXPECT_TRUE(struck.fontStrikeOut());
    EXPECT_EQ(struck.background().color(), QColor(255, 255, 128));
    EXPECT_EQ(formatAt(read, QStringLiteral("2x")).verticalAlignment(),
              QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatAt(read, QStringLiteral("x\u2028")).verticalAlignment(),
              QTextCharFormat::AlignSubScript);
    EXPECT_EQ(formatAt(read, QStringLiteral("After the page")).foreground().color(),
              QColor(255, 0, 0));
}

TEST_F(RtfRoundTrip, TextBeyondLatinAndRtfCharactersComeBack)
{
    // toRawText keeps the tab, U+2028 and U+00A0 as they are. Braces, backslashes and text outside
    // Latin-1 have to survive the 7-bit form.
    const QString text = read.toRawText();
    EXPECT_TRUE(text.contains(QStringLiteral("Pump 7 {report} \\ C:\\Data")));
    EXPECT_TRUE(text.contains(QStringLiteral("Приём\tΣ 20 °C\t振動 😀 nbsp\u00A0end")));
    EXPECT_TRUE(text.contains(QStringLiteral("underlined struck2x\u2028second line\tafter a tab")));
}

TEST_F(RtfRoundTrip, ParagraphFormatsComeBack)
{
    const QTextBlockFormat title = blockStarting(read, QStringLiteral("Pump 7")).blockFormat();
    EXPECT_EQ(title.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    const QTextBlockFormat indented = blockStarting(read, QStringLiteral("Plain")).blockFormat();
    EXPECT_EQ(indented.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // The same units as the reader's: 48, 24, -12, 8 and 4 are 720, 360, -180, 120 and 60 twips at
    // 15 twips each.
    EXPECT_EQ(indented.leftMargin(), 48);
    EXPECT_EQ(indented.rightMargin(), 24);
    EXPECT_EQ(indented.textIndent(), -12);
    EXPECT_EQ(indented.topMargin(), 8);
    EXPECT_EQ(indented.bottomMargin(), 4);

    const QTextBlockFormat tabs = blockStarting(read, QStringLiteral("Приём")).blockFormat();
    EXPECT_EQ(tabs.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    ASSERT_EQ(tabs.tabPositions().size(), 2);
    // 96 is a tab stop 1440 twips in.
    EXPECT_EQ(tabs.tabPositions()[0].position, 96);
    EXPECT_EQ(tabs.tabPositions()[1].type, QTextOption::RightTab);
    EXPECT_EQ(tabs.lineHeightType(), QTextBlockFormat::ProportionalHeight);
    // Proportional spacing at 150 percent.
    EXPECT_EQ(tabs.lineHeight(), 150);

    EXPECT_TRUE(blockStarting(read, QStringLiteral("After the page")).blockFormat().pageBreakPolicy()
                & QTextFormat::PageBreak_AlwaysBefore);
}

TEST_F(RtfRoundTrip, ListsComeBack)
{
    const QTextBlock first = blockStarting(read, QStringLiteral("First bullet"));
    const QTextBlock second = blockStarting(read, QStringLiteral("Second bullet"));
    ASSERT_TRUE(first.textList());
    EXPECT_EQ(first.textList(), second.textList());
    EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListDisc);

    // "Step one" also matches "Step one a"; blockStarting returns whichever comes first in the
    // document.
    const QTextBlock step = blockStarting(read, QStringLiteral("Step one"));
    const QTextBlock inner = blockStarting(read, QStringLiteral("Step one a"));
    ASSERT_TRUE(step.textList());
    ASSERT_TRUE(inner.textList());
    EXPECT_NE(step.textList(), first.textList());
    EXPECT_EQ(step.textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(inner.textList()->format().style(), QTextListFormat::ListLowerAlpha);
    // The inner list, on the second level, reads as indent 2.
    EXPECT_EQ(inner.textList()->format().indent(), 2);
    // A paragraph after the lists is in no list.
    EXPECT_FALSE(blockStarting(read, QStringLiteral("A table")).textList());
}

TEST_F(RtfRoundTrip, TablesComeBackWithTheirMergedCellsAndWidths)
{
    const QTextBlock heading = blockStarting(read, QStringLiteral("Heading"));
    QTextTable *table = QTextCursor(heading).currentTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 3);
    // The first cell spans two columns and cell (1, 2) spans two rows, so rows and columns stay 3
    // and 3.
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(table->cellAt(1, 2).rowSpan(), 2);
    // 144 is a width of 2160 twips at 15 twips each.
    EXPECT_EQ(table->format().columnWidthConstraints()[1].rawValue(), 144);
    const QTextTableCell overall = table->cellAt(1, 0);
    EXPECT_EQ(QTextCursor(read.findBlock(overall.firstPosition())).block().text(),
              QStringLiteral("Overall"));
    // The "Overall" cell holds two paragraphs, the last of them "two lines".
    EXPECT_EQ(read.findBlock(overall.lastPosition()).text(), QStringLiteral("two lines"));
    EXPECT_EQ(formatAt(read, QStringLiteral("Heading")).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(read, QStringLiteral("Envelope")).fontPointSize(), 9);

    // A filled cell goes out as a cell's fill, not as shaded characters.
    EXPECT_EQ(table->cellAt(0, 2).format().background(), QBrush(RtfSample::FillColour));
    EXPECT_EQ(formatAt(read, QStringLiteral("Unit")).background().style(), Qt::NoBrush);
    // The text between "{\colortbl" and the first '}' is split at ';'. Entry 0 is the empty one
    // before the first ';', so an index found here equals the number that \clcbpat uses.
    const QStringList colourTable =
        written.section(QStringLiteral("{\\colortbl"), 1).section(QLatin1Char('}'), 0, 0)
            .split(QLatin1Char(';'));
    const qsizetype fill = colourTable.indexOf(QStringLiteral("\\red200\\green220\\blue255"));
    // Index 0 is the empty entry, so a real colour's index must be 1 or more.
    ASSERT_GT(fill, 0);
    EXPECT_TRUE(written.contains(QStringLiteral("\\clcbpat%1\\clbrdrt").arg(fill)));
    // The fill is written as a cell fill only, never as character shading with that colour.
    EXPECT_FALSE(written.contains(QStringLiteral("\\chcbpat%1").arg(fill)));
}

TEST_F(RtfRoundTrip, PicturesComeBackWithTheirBytesAndSizes)
{
    QList<QTextImageFormat> images;
    for (QTextBlock b = read.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                images.append(it.fragment().charFormat().toImageFormat());
    // The sample holds exactly two pictures, in document order.
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0].width(), 80);
    EXPECT_EQ(images[0].height(), 60);
    EXPECT_EQ(images[1].width(), 32);
    EXPECT_EQ(read.resource(QTextDocument::ImageResource, QUrl(images[0].name())).toByteArray(),
              RtfSample::pngPicture());
    // A JPEG stays the JPEG it was: no second compression.
    EXPECT_EQ(read.resource(QTextDocument::ImageResource, QUrl(images[1].name())).toByteArray(),
              RtfSample::jpegPicture());
}

TEST(RtfWriter, AnEmptyDocumentReadsBackEmpty)
{
    QTextDocument empty;
    const QString rtf = RtfWriter::write(empty);
    QTextDocument read;
    RtfReader::read(rtf, read);
    // An empty QTextDocument has one empty block, and the document read from its output must have
    // one too.
    EXPECT_EQ(read.blockCount(), 1);
    EXPECT_TRUE(read.toPlainText().isEmpty());
    EXPECT_EQ(RtfWriter::write(read), rtf);
}

TEST(RtfWriter, EmptyParagraphsAndATrailingTableKeepTheirPlaces)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    // The first insertBlock leaves an empty paragraph ahead of "text", and two more empty ones
    // follow it.
    c.insertBlock();
    c.insertText(QStringLiteral("text"));
    c.insertBlock();
    c.insertBlock();
    // The table comes last; QTextDocument keeps a block after it, which the read-back document
    // must also have.
    c.insertTable(1, 2);
    const QString rtf = RtfWriter::write(doc);
    QTextDocument read;
    RtfReader::read(rtf, read);
    EXPECT_EQ(read.blockCount(), doc.blockCount());
    EXPECT_EQ(read.toPlainText(), doc.toPlainText());
    EXPECT_EQ(RtfWriter::write(read), rtf);
}

namespace {

// A document of one paragraph holding `text` in `format`.
std::unique_ptr<QTextDocument> oneRun(const QString &text, const QTextCharFormat &format,
                                      const QFont &defaultFont = QFont(QStringLiteral("Arial"), 10))
{
    // The default font is set before the text goes in; the run's own format takes effect only
    // where it sets something.
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(defaultFont);
    QTextCursor(doc.get()).insertText(text, format);
    return doc;
}

std::unique_ptr<QTextDocument> readRtf(const char *rtf)
{
    auto doc = std::make_unique<QTextDocument>();
    RtfReader::read(QByteArray(rtf), *doc);
    return doc;
}

std::unique_ptr<QTextDocument> pictureSized(double width, double height)
{
    auto doc = std::make_unique<QTextDocument>();
    // The picture's bytes are stored under "p.png", the name the image format uses, so the writer
    // can find them.
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p.png")),
                     RtfSample::pngPicture());
    QTextImageFormat image;
    image.setName(QStringLiteral("p.png"));
    image.setWidth(width);
    image.setHeight(height);
    QTextCursor c(doc.get());
    c.insertText(QStringLiteral("a"));
    c.insertImage(image);
    return doc;
}

QTextCharFormat withFamily(const QString &family)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{family});
    return format;
}

// A document of one paragraph "x" in the block format that `shape` gives, in a list when
// `listed`.
std::unique_ptr<QTextDocument> paragraphShaped(const std::function<void(QTextBlockFormat &)> &shape,
                                               bool listed = false)
{
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor c(doc.get());
    QTextBlockFormat format;
    // The format is applied to the block before createList, so the list item keeps the margins and
    // line heights that `shape` set.
    shape(format);
    c.setBlockFormat(format);
    if (listed)
        c.createList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("x"));
    return doc;
}

QTextCharFormat withPoints(double points)
{
    QTextCharFormat format;
    format.setFontPointSize(points);
    return format;
}

} // namespace

// What the writer wrote reads back to a document that it writes to the same text: a document
// goes through a save and a load unchanged from its first save on.
TEST(RtfWriter, IsStableOnItsOwnOutput)
{
    struct Case {
        const char *name;
        std::function<std::unique_ptr<QTextDocument>()> document;
    };
    const Case cases[] = {
        {"an empty group", [] { return readRtf("{\\rtf1 a{}b\\par{}}"); }},
        {"a picture whose file is missing, in a font of its own",
         [] {
             // No resource is added under "missing.png", so the writer has only the name and the
             // format.
             auto doc = std::make_unique<QTextDocument>();
             QTextImageFormat image;
             image.merge(withFamily(QStringLiteral("Courier New")));
             image.setName(QStringLiteral("missing.png"));
             QTextCursor c(doc.get());
             c.insertText(QStringLiteral("a"));
             c.insertImage(image);
             return doc;
         }},
        {"characters that are no text, in a font and colour of their own",
         [] {
             QTextCharFormat format = withFamily(QStringLiteral("Courier New"));
             format.setForeground(QColor(1, 2, 3));
             auto doc = oneRun(QStringLiteral("a"), QTextCharFormat());
             QTextCursor c(doc.get());
             c.movePosition(QTextCursor::End);
             // U+0001 and U+FFFC without an image format follow "a" in their own font and colour,
             // with a plain "b" after them.
             c.insertText(QStringLiteral("\x01\uFFFC"), format);
             c.insertText(QStringLiteral("b"), QTextCharFormat());
             return doc;
         }},
        {"only an empty group", [] { return readRtf("{\\rtf1{}}"); }},
        {"a table whose only cell spans columns wider together than a column can be",
         [] { return readRtf("{\\rtf1\\trowd\\cellx2000\\clmrg\\cellx4006000\\pard\\intbl a\\cell\\cell\\row}"); }},
        {"a table whose cells span columns that no row parts",
         [] {
             // Row one merges columns two and three and row two merges every column, so no row
             // separates the columns between the edges 1000 and 41000.
             return readRtf("{\\rtf1\\trowd\\cellx1000\\clmrg\\cellx40000\\cellx41000\\pard\\intbl a\\cell\\cell b\\cell\\row"
                            "\\trowd\\cellx1000\\clmrg\\cellx40000\\clmrg\\cellx41000\\pard\\intbl c\\cell\\cell\\cell\\row}");
         }},
        {"a picture narrower than a pixel", [] { return pictureSized(0.4, 30); }},
        {"a picture flatter than a pixel", [] { return pictureSized(30, 0.01); }},
        {"a picture past the largest side", [] { return pictureSized(100000, 30); }},
        {"a font name with a leading blank",
         [] { return oneRun(QStringLiteral("x"), withFamily(QStringLiteral(" Courier New"))); }},
        {"a font name and the same with blanks",
         [] {
             auto doc = oneRun(QStringLiteral("x"), withFamily(QStringLiteral("Courier New ")));
             QTextCursor c(doc.get());
             c.movePosition(QTextCursor::End);
             c.insertText(QStringLiteral("y"), withFamily(QStringLiteral("Courier New")));
             return doc;
         }},
        {"a font name of blanks and control characters",
         [] { return oneRun(QStringLiteral("x"), withFamily(QStringLiteral(" \t\r\n;"))); }},
        {"a default font name with a leading blank",
         [] { return oneRun(QStringLiteral("x"), QTextCharFormat(), QFont(QStringLiteral(" Arial"), 10)); }},
        {"a font name longer than a reader keeps",
         [] { return oneRun(QStringLiteral("x"), withFamily(QString(300, QLatin1Char('F')) + QStringLiteral("é"))); }},
        {"a size under a point", [] { return oneRun(QStringLiteral("x"), withPoints(0.4)); }},
        {"a size of a quarter point", [] { return oneRun(QStringLiteral("x"), withPoints(0.25)); }},
        {"a line height under a twip",
         [] { return paragraphShaped([](QTextBlockFormat &f) { f.setLineHeight(0.02, QTextBlockFormat::MinimumHeight); }); }},
        {"a fixed line height under a twip",
         [] { return paragraphShaped([](QTextBlockFormat &f) { f.setLineHeight(0.02, QTextBlockFormat::FixedHeight); }); }},
        {"a proportional line height that rounds to single spacing",
         [] { return paragraphShaped([](QTextBlockFormat &f) { f.setLineHeight(100.1, QTextBlockFormat::ProportionalHeight); }); }},
        {"a proportional line height that rounds to nothing",
         [] { return paragraphShaped([](QTextBlockFormat &f) { f.setLineHeight(0.1, QTextBlockFormat::ProportionalHeight); }); }},
        {"a line height past the largest",
         [] { return paragraphShaped([](QTextBlockFormat &f) { f.setLineHeight(5000, QTextBlockFormat::MinimumHeight); }); }},
        {"a negative space before and after",
         [] { return paragraphShaped([](QTextBlockFormat &f) { f.setTopMargin(-5); f.setBottomMargin(-7); }); }},
        {"margins and an indent past the widest",
         [] {
             return paragraphShaped([](QTextBlockFormat &f) {
                 f.setLeftMargin(5000);
                 f.setRightMargin(-5000);
                 f.setTextIndent(5000);
             });
         }},
        {"a tab stop before the margin and one past the widest",
         [] {
             return paragraphShaped([](QTextBlockFormat &f) {
                 f.setTabPositions({QTextOption::Tab(-10, QTextOption::LeftTab),
                                    QTextOption::Tab(5000, QTextOption::RightTab)});
             });
         }},
        {"more tab stops than a reader keeps",
         [] {
             return paragraphShaped([](QTextBlockFormat &f) {
                 QList<QTextOption::Tab> tabs;
                 // 70 left stops at 10, 20 and so on up to 700.
                 for (int i = 1; i <= 70; ++i)
                     tabs.append(QTextOption::Tab(i * 10, QTextOption::LeftTab));
                 f.setTabPositions(tabs);
             });
         }},
        {"a list item with a negative margin",
         [] { return paragraphShaped([](QTextBlockFormat &f) { f.setLeftMargin(-5); }, true); }},
        {"a list item with a margin past the widest",
         [] { return paragraphShaped([](QTextBlockFormat &f) { f.setLeftMargin(5000); }, true); }},
        {"a default size under a point",
         [] {
             QFont small(QStringLiteral("Arial"));
             small.setPointSizeF(0.5);
             return oneRun(QStringLiteral("x"), QTextCharFormat(), small);
         }},
    };
    for (const Case &c : cases) {
        // The first write need not match the document, only stay the same once it has been read
        // back.
        const std::unique_ptr<QTextDocument> document = c.document();
        const QString written = RtfWriter::write(*document);
        QTextDocument read;
        // The writer's own output must read completely before the second write is compared.
        ASSERT_TRUE(RtfReader::read(written, read).complete) << c.name;
        EXPECT_EQ(RtfWriter::write(read), written) << c.name;
    }
}
