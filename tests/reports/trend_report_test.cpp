// The trend reports of a direction and of a manual-entry point, compared as documents.
#include "platform/print/report_document.h"
#include "platform/vb/vbformat.h"
#include "manualentry/me_trend_report.h"
#include "reports/report_header.h"
#include "reports/trend_report.h"
#include "shared/units.h"
#include "support/qstring_printer.h"

namespace {

// Builds a 1-based series: index 0 is left default, then one record per value, each dated one day
// after the last, starting at 45000.25. For example, {1.5, 2.25, 3} gives entries 1 to 3 dated
// 45000.25, 45001.25 and 45002.25, and every record carries the given colour and alarm text.
QVector<TrendRecord> records(const QList<float> &values, const QString &alarm = "Ok",
                             qint32 colour = 0x8000)
{
    QVector<TrendRecord> out(1);   // position 0 unused
    double date = 45000.25;
    for (float value : values)
        out.append(TrendRecord{date++, value, false, 0, colour, alarm, 0});
    return out;
}

// Collects a pointer to every block holding the alternative Block, in document order, and skips
// blocks of any other kind.
template <typename Block>
QList<const Block *> blocksOf(const ReportDocument &report)
{
    QList<const Block *> out;
    for (const ReportBlock &block : report.blocks())
        if (const auto *b = std::get_if<Block>(&block))
            out.append(b);
    return out;
}

// The three series share their dates day for day, so row n of the table lines up with entry n of
// each series. SetUp points the data at these members, so a test that reassigns a series before
// build() changes what the report reads.
class TrendReport : public testing::Test {
protected:
    QVector<TrendRecord> overall = records({1.5, 2.25, 3});
    QVector<TrendRecord> bearing = records({0, -1, 0.25}, "Warning");
    QVector<TrendRecord> envelope = records({0.5, 0.75});
    Reports::TrendReportData data;
    // One entry per picture request, in call order: the measure number, then the width and height
    // asked for.
    QList<std::tuple<int, double, double>> drawn;

    void SetUp() override
    {
        data.plant = "Mill";
        data.machine = "Fan";
        data.point = "Motor";
        data.direction = "H";
        data.overall = &overall;
        // The counts exclude the placeholder at index 0, so each vector holds one more entry than
        // its count.
        data.overallCount = 3;
        data.bearing = &bearing;
        data.bearingCount = 3;
        data.envelope = &envelope;
        data.envelopeCount = 2;
        data.overallMax = 3;
        data.unitText = "mm/s";
        data.detectorText = "RMS";
        // With aspect 4, the pictures other than the overall one are expected to be printable
        // width / 4 high.
        data.aspect = 4;
    }

    // The drawing callback logs each request and returns a blank 10x10 image, so the tests check
    // sizes and layout, not graph content. An empty header leaves the report its own title.
    ReportDocument build(const QString &header = {})
    {
        ReportDocument report;
        Reports::BuildTrendReport(report, header, data, [this](quint8 m, double w, double h) {
            drawn.append({m, w, h});
            QImage image(10, 10, QImage::Format_RGB32);
            image.fill(Qt::white);
            return image;
        });
        return report;
    }
};

} // namespace

TEST_F(TrendReport, TitlePathPicturesAndTable)
{
    const ReportDocument report = build();
    EXPECT_TRUE(report.isEnded());
    const auto paragraphs = blocksOf<ReportParagraph>(report);
    ASSERT_GE(paragraphs.size(), 3);
    EXPECT_EQ(paragraphs[0]->text, "TREND REPORT");
    EXPECT_EQ(paragraphs[0]->font,
              (ReportFont{"Arial Narrow", 20, QColor(0, 0, 255), ReportAlign::Centre}));
    // The path joins plant, machine, point and direction with backslashes.
    EXPECT_EQ(paragraphs[1]->text, "Mill\\Fan\\Motor\\H");
    EXPECT_EQ(paragraphs[1]->font, (ReportFont{"Arial", 10, Qt::black, ReportAlign::Centre}));

    // One picture per measure with data; only the overall one is at least 3600 twips high.
    const double w = report.printableWidth();
    ASSERT_EQ(drawn.size(), 3);
    // Measures are requested as 1, 2, 3: overall, then bearing, then envelope.
    EXPECT_EQ(drawn[0], std::make_tuple(1, w, 3600.0));
    EXPECT_EQ(drawn[1], std::make_tuple(2, w, w / 4));
    EXPECT_EQ(drawn[2], std::make_tuple(3, w, w / 4));

    const auto tables = blocksOf<ReportTable>(report);
    ASSERT_EQ(tables.size(), 1);
    const ReportTable &table = *tables[0];
    EXPECT_EQ(table.header, (QStringList{"Nos", "Measuring date", "mm/s RMS", "Alarm status",
                                         "BC (gBC)", "Alarm status", "Envelope (gEN)",
                                         "Alarm status"}));
    EXPECT_EQ(table.headerShade, QColor(200, 200, 250));
    double total = 0;
    for (double width : table.widths)
        total += width;
    // The column widths add up to 1.04 times the printable width, not to the printable width
    // itself.
    EXPECT_NEAR(total, 1.04 * w, 1e-6);
    ASSERT_EQ(table.rows.size(), 3);
    const auto texts = [&table](int row) {
        QStringList out;
        for (const ReportCell &cell : table.rows[row])
            out.append(cell.text);
        return out;
    };
    // Row 1 holds the number, the date and time, overall 1.5 through FormatValue with 3, and its
    // status. Bearing 0 prints as "0.000" with its "Warning" status, and envelope 0.5 prints as
    // "0.50".
    EXPECT_EQ(texts(0), (QStringList{"1",
                                     VB::formatDate(45000.25, "Medium Date") + " "
                                         + VB::formatDate(45000.25, "Medium Time"),
                                     ModShare::FormatValue(1.5, 3), "Ok", "0.000", "Warning",
                                     "0.50", "Ok"}));
    EXPECT_EQ(texts(1).mid(4), (QStringList{"(None)", "", "0.75", "Ok"}));   // BC below 0
    EXPECT_EQ(texts(2).mid(4), (QStringList{"0.250", "Warning", "(None)", ""}));   // no envelope
    // Colour 0x8000 puts 128 in the middle byte, which the Ok status shows as (0, 128, 0). The
    // bearing status cell gets no colour even though its record carries the same one.
    EXPECT_EQ(table.rows[0][3].colour, QColor(0, 128, 0));
    EXPECT_EQ(table.rows[0][5].colour, std::nullopt);
    EXPECT_EQ(table.rows[0][0].align, ReportAlign::Right);
    EXPECT_EQ(table.rows[0][1].align, ReportAlign::Left);
    EXPECT_EQ(table.rows[0][3].align, ReportAlign::Centre);
}

TEST_F(TrendReport, EnvelopeValuesStandInTheRowOfTheirOwnDate)
{
    // Four visits; the envelope was measured on the second and the fourth only, the fourth a
    // hair off in its stored date as a server's date type leaves it.
    overall = records({1, 2, 3, 4});
    bearing = records({0.1f, 0.2f, 0.3f, 0.4f});
    // The envelope keeps its own placeholder at index 0, then only two records. The first has the
    // exact date of the second visit; the second is 0.3 seconds after the fourth visit.
    envelope = QVector<TrendRecord>(1);
    envelope.append(TrendRecord{overall[2].MeasDate, 0.5f, false, 0, 0x8000, "Ok", 0});
    envelope.append(TrendRecord{overall[4].MeasDate + 0.3 / 86400, 0.75f, false, 0, 0xFF,
                                "Danger", 0});
    // The envelope count stays 2 while the other series have 4, so rows cannot be paired by index
    // and must be matched by date.
    data.overallCount = data.bearingCount = 4;
    data.envelopeCount = 2;
    const ReportDocument report = build();
    const ReportTable &table = *blocksOf<ReportTable>(report)[0];
    ASSERT_EQ(table.rows.size(), 4);
    const struct {
        QString date, bearing, envelope, envelopeStatus;
    } expected[] = {
        {VB::formatDate(45000.25, "Medium Date"), "0.100", "(None)", ""},
        {VB::formatDate(45001.25, "Medium Date"), "0.200", "0.50", "Ok"},
        {VB::formatDate(45002.25, "Medium Date"), "0.300", "(None)", ""},
        {VB::formatDate(45003.25, "Medium Date"), "0.400", "0.75", "Danger"},
    };
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const QList<ReportCell> &cells = table.rows[row];
        ASSERT_EQ(cells.size(), 8);
        // Only the start is compared, because the cell holds the date followed by the time.
        EXPECT_TRUE(cells[1].text.startsWith(expected[row].date));
        EXPECT_EQ(cells[4].text, expected[row].bearing);
        EXPECT_EQ(cells[6].text, expected[row].envelope);
        EXPECT_EQ(cells[7].text, expected[row].envelopeStatus);
    }
}

TEST_F(TrendReport, ADesignWithTextReplacesTheTitleAndEmptySeriesGiveNoPicture)
{
    // With every count at zero, no series has data: no picture is asked for, yet an empty table is
    // still added.
    data.overallCount = data.bearingCount = data.envelopeCount = 0;
    // Header text that is not blank takes the place of the built-in title and becomes the first
    // block.
    const ReportDocument report = build("{\\rtf1\\ansi Plant header\\par}");
    EXPECT_TRUE(drawn.isEmpty());
    ASSERT_TRUE(std::holds_alternative<ReportRichText>(report.blocks()[0]));
    EXPECT_TRUE(blocksOf<ReportTable>(report)[0]->rows.isEmpty());
    EXPECT_FALSE(report.plainText().contains("TREND REPORT"));
    // RTF holding only whitespace counts as blank, and so does an empty string.
    EXPECT_TRUE(Reports::IsBlank("{\\rtf1\\ansi    \\par}"));
    EXPECT_TRUE(Reports::IsBlank(""));
}

TEST(METrendReport, RangeLimitsGraphAndValuesNewestFirst)
{
    Reports::METrendReportData data;
    data.plant = "Mill";
    data.machine = "Fan";
    data.point = "Oil";
    data.trend.UnitStr = "°C";
    data.trend.RangeHI = 100;
    data.trend.RangeLO = 0;
    data.trend.limits.DangerHI = 90;
    data.trend.limits.AlertHI = 70.5f;
    // The values are listed newest first, and the table keeps that order. The codes pair up with
    // them: code 2 gives "Warning" in row 1 and code 3 gives "Danger" in row 3.
    data.trend.values = {{45002, 75, 3}, {45001, 40, 2}, {45000, 95, 1}};
    data.trend.codes = {2, 1, 3};
    data.count = 3;
    // Values are printed with this format and the unit appended, so 75 becomes "75.0 °C".
    data.valueFormat = "0.0";
    data.aspect = 2;
    ReportDocument report;
    int graphs = 0;
    // This drawing callback takes only a width and a height, and it must be called exactly once.
    Reports::BuildMETrendReport(report, {}, data, [&graphs](double, double) {
        ++graphs;
        return QImage(4, 4, QImage::Format_RGB32);
    });
    EXPECT_EQ(graphs, 1);
    QStringList lines;
    for (const auto *p : blocksOf<ReportParagraph>(report))
        lines.append(p->text);
    EXPECT_EQ(lines, (QStringList{"TREND REPORT", "Mill\\Fan\\Oil", "RangeHI: 100 °C",
                                  "RangeLO: 0 °C", "DangerHI: 90 °C",
                                  "AlertHI: " + Reports::LocaleNumber(70.5f) + " °C", "", ""}));
    const ReportTable &table = *blocksOf<ReportTable>(report)[0];
    EXPECT_EQ(table.header, (QStringList{"Nos", "Measuring date", "Value", "Alarm status"}));
    ASSERT_EQ(table.rows.size(), 3);
    EXPECT_EQ(table.rows[0][2].text, "75.0 °C");
    EXPECT_EQ(table.rows[0][3].text, "Warning");
    EXPECT_EQ(table.rows[2][3].text, "Danger");
    EXPECT_EQ(table.rows[2][3].colour, QColor(255, 0, 0));
    EXPECT_EQ(table.font.size, 9);
}
