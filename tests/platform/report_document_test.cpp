// The report document: what the reports add, how it is laid out, and its RTF and PDF exports.
#include "platform/print/report_document.h"
#include "platform/print/report_rendering.h"
#include "platform/rtf/rich_text.h"
#include "support/qstring_printer.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextTable>

namespace {

// Builds a report with every kind of block: a centred blue title, a paragraph in the default font,
// a rich-text block, and a two-column table with a shaded header and one right-aligned red cell.
ReportDocument sample()
{
    ReportDocument report;
    report.StartDoc();
    // Code 7 is Centre, as reportAlignOfCode shows below, and the title paragraph carries it
    // inside its font.
    report.setTextAlign(7);
    report.font().name = "Arial Narrow";
    report.font().size = 20;
    report.font().colour = QColor(0, 0, 255);
    report.addParagraph("TRANSFER REPORT");
    // Resetting the font gives the second paragraph the default font while the title keeps its
    // own, so each paragraph holds the font current when it was added.
    report.font() = ReportFont{};
    report.addParagraph("Plant\\Fan\\Motor");
    report.addRichText("{\\rtf1\\ansi {\\b Header design}\\par}");
    const double w = report.printableWidth();
    // Column widths use the unit of printableWidth, here half each; the colour shades the header
    // row.
    ReportTable &table = report.addTable({0.5 * w, 0.5 * w}, {"Nos", "Value"}, QColor(200, 200, 250));
    table.cell(0, 0).text = "1";
    table.cell(0, 1) = ReportCell{"4.2 mm/s", ReportAlign::Right, QColor(Qt::red)};
    return report;
}

} // namespace

TEST(ReportDocument, KeepsWhatIsAddedInOrderWithTheFontOfTheMoment)
{
    const ReportDocument report = sample();
    // Four blocks: the two paragraphs, the rich text and the table.
    ASSERT_EQ(report.blocks().size(), 4);
    const auto &title = std::get<ReportParagraph>(report.blocks()[0]);
    EXPECT_EQ(title.font, (ReportFont{"Arial Narrow", 20, QColor(0, 0, 255), ReportAlign::Centre}));
    EXPECT_EQ(std::get<ReportParagraph>(report.blocks()[1]).font, ReportFont{});
    const auto &table = std::get<ReportTable>(report.blocks()[3]);
    EXPECT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows[0].size(), 2);
    // plainText joins blocks with newlines and table cells with tabs, and the rich text adds only
    // its words.
    EXPECT_EQ(report.plainText(),
              "TRANSFER REPORT\nPlant\\Fan\\Motor\nHeader design\nNos\tValue\n1\t4.2 mm/s");
}

TEST(ReportDocument, AlignmentCodesAndColumnFormats)
{
    EXPECT_EQ(reportAlignOfCode(6), ReportAlign::Left);
    EXPECT_EQ(reportAlignOfCode(7), ReportAlign::Centre);
    EXPECT_EQ(reportAlignOfCode(8), ReportAlign::Right);
    EXPECT_EQ(reportAlignOfCode(2), ReportAlign::Right);
    EXPECT_EQ(reportAlignOfCode(99), ReportAlign::Left);
    // Widths come from the '|'-separated format: a leading '+' is dropped, and a field that is no
    // number gives 0.
    EXPECT_EQ(ReportTable::widthsOfFormat("+630.5|4500|x"), (QList<double>{630.5, 4500, 0}));
    EXPECT_EQ(ReportTable::widthsOfFormat("100"), QList<double>{100});
}

TEST(ReportDocument, StartingAgainEmptiesTheDocumentAndResetsTheFont)
{
    ReportDocument report = sample();
    report.font().size = 30;
    // StartDoc also clears the ended state, so a document can be built again after EndDoc.
    report.StartDoc();
    EXPECT_TRUE(report.blocks().isEmpty());
    EXPECT_EQ(report.font(), ReportFont{});
    EXPECT_FALSE(report.isEnded());
}

TEST(ReportDocument, AWideTableIsScaledToThePrintableWidth)
{
    // The transfer report asks for 1.62 times the printable width.
    const QList<double> asked{0.07, 0.5, 0.2, 0.15, 0.2, 0.15, 0.2, 0.15};
    QList<double> twips;
    for (double share : asked)
        twips.append(share * 9000);
    // Every width is scaled by the same factor, 9000 / 14580 here, so the ratios stay and the
    // total becomes the printable width.
    const QList<double> fitted = ReportRendering::fittedWidths(twips, 9000);
    double total = 0;
    for (int i = 0; i < fitted.size(); ++i) {
        total += fitted[i];
        EXPECT_NEAR(fitted[i] / fitted[0], asked[i] / asked[0], 1e-9);
    }
    EXPECT_NEAR(total, 9000, 1e-6);
    // Widths whose total of 3000 is within the 9000 available are not stretched.
    EXPECT_EQ(ReportRendering::fittedWidths({1000, 2000}, 9000), (QList<double>{1000, 2000}));
}

TEST(ReportDocument, AHeaderWordWiderThanItsNarrowedColumnIsPrintedSmallerNotBroken)
{
    struct Sizes {
        double header, body, other;
    };
    // Renders a two-column table whose first column takes widthShare of the printable width, then
    // returns the point sizes of the first header cell, the first body cell and the second header
    // cell.
    const auto render = [](double widthShare, const QString &heading) {
        ReportDocument report;
        report.StartDoc();
        const double w = report.printableWidth();
        ReportTable &table = report.addTable({widthShare * w, (1 - widthShare) * w}, {heading, "Envelope"});
        table.font.size = 10;
        table.cell(0, 0).text = "1";
        QTextDocument doc;
        ReportRendering::render(report, doc);
        for (QTextFrame *frame : doc.rootFrame()->childFrames())
            if (auto *grid = qobject_cast<QTextTable *>(frame))
                return Sizes{grid->cellAt(0, 0).firstCursorPosition().charFormat().fontPointSize(),
                             grid->cellAt(1, 0).firstCursorPosition().charFormat().fontPointSize(),
                             grid->cellAt(0, 1).firstCursorPosition().charFormat().fontPointSize()};
        // Zeros mark a render that produced no table.
        return Sizes{0, 0, 0};
    };
    // Words that fit keep the table's size; a column too narrow for "condition" shrinks the
    // header only, and just enough.
    EXPECT_DOUBLE_EQ(render(0.5, "Bearing condition").header, 10);
    const Sizes narrow = render(0.08, "Bearing condition");
    EXPECT_LT(narrow.header, 10);
    EXPECT_GE(narrow.header, 5);
    EXPECT_DOUBLE_EQ(narrow.body, 10);
    // Each header cell for itself: the wide column's header keeps its size.
    EXPECT_DOUBLE_EQ(render(0.08, "Bearing condition").other, 10);
    // Never below half the size, however narrow the column.
    EXPECT_DOUBLE_EQ(render(0.03, "Bearing condition").header, 5);
}

TEST(ReportDocument, RendersTheTableWithItsHeaderShadingAndCellColours)
{
    QTextDocument doc;
    ReportRendering::render(sample(), doc);
    QTextTable *table = nullptr;
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable *>(frame);
    ASSERT_NE(table, nullptr);
    // Two rows: the header and the one body row.
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->format().headerRowCount(), 1);
    EXPECT_EQ(table->cellAt(0, 0).format().background().color(), QColor(200, 200, 250));
    EXPECT_EQ(table->cellAt(1, 1).format().background().color(), QColor(Qt::red));
    // The cell's Right alignment reaches the block format of its text.
    EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().blockFormat().alignment() & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_TRUE(doc.toPlainText().startsWith("TRANSFER REPORT\nPlant\\Fan\\Motor\nHeader design"));
}

TEST(ReportDocument, EndingWritesTheExportFileAsRtfThatReadsBack)
{
    QTemporaryDir folder;
    ReportDocument report = sample();
    report.setExportFile(folder.filePath("Report.rtf"));
    // Reading the written file back through RichText checks that it parses as RTF, not only that
    // it exists.
    ASSERT_TRUE(report.EndDoc());
    QFile file(report.exportFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument back;
    RichText::setRtf(back, QString::fromLatin1(file.readAll()));
    EXPECT_TRUE(back.toPlainText().contains("TRANSFER REPORT"));
    EXPECT_TRUE(back.toPlainText().contains("4.2 mm/s"));

    // An export into a folder that does not exist makes EndDoc fail, with a message in lastError.
    report.setExportFile(folder.filePath("missing/Report.rtf"));
    EXPECT_FALSE(report.EndDoc());
    EXPECT_FALSE(report.lastError().isEmpty());
}

TEST(ReportDocument, PrintedToPdfItsTextReadsBack)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // Without pdftotext on the PATH this test fails rather than being skipped.
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is missing";
    QTemporaryDir folder;
    const QString pdf = folder.filePath("report.pdf");
    QString error;
    ASSERT_TRUE(ReportRendering::writePdf(sample(), pdf, &error)) << error.toStdString();
    QProcess reader;
    // -layout keeps the page layout, and "-" sends the text to standard output, which is read
    // below.
    reader.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(reader.waitForFinished(30000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_TRUE(text.contains("TRANSFER REPORT")) << text.toStdString();
    EXPECT_TRUE(text.contains("Header design")) << text.toStdString();
    EXPECT_TRUE(text.contains("4.2 mm/s")) << text.toStdString();

    // A PDF in a missing folder is refused with a false result.
    EXPECT_FALSE(ReportRendering::writePdf(sample(), folder.filePath("no/such/r.pdf"), &error));
}
