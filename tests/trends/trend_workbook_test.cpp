// The spreadsheet book of a trend: where the path, the tables and the pictures land, and the
// written file as a spreadsheet program reads it back.
#include "trends/trend_workbook.h"

#include "support/locale_guard.h"
#include "support/qstring_printer.h"
#include "trends/xlsx_contents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

// A trend of `overall` overall records (one a day from 2025-12-09 06:00, values 1.5, 2.5, ...;
// "Ok"), their bearing-condition values (0.1, 0.2, ...; "Warning") and `envelope` envelope
// records (from 2025-12-09 12:00, values 1.25, 2.5, ...; "Danger").
struct WorkbookTrend {
    // Each vector starts with one default record at index 0, and refresh leaves it out of the
    // counts. The records built below therefore sit from index 1 on, which is why the tests change
    // bearing[1] for the first record.
    QVector<TrendRecord> overall{1}, bearing{1}, envelope{1};
    Trends::TrendWorkbookData data;

    // The direction id names the sheet: the default 57 gives "Trend 57".
    WorkbookTrend(int overallCount, int envelopeCount, qint32 directionId = 57)
    {
        for (int i = 1; i <= overallCount; ++i) {
            // The date is a day number plus a fraction of a day: 46000 is 09-Dec-25 in the
            // expected cells and .25 adds 06:00. So record 12 falls on 46011.25, 20-Dec-25 06:00
            // AM, its value 12 + 0.5 is written "12.50" and its bearing value 12 / 10 is written
            // "1.20".
            overall.append(record(46000 + i - 1 + 0.25, float(i) + 0.5f, "Ok"));
            bearing.append(record(46000 + i - 1 + 0.25, float(i) / 10, "Warning"));
        }
        // Envelope records fall at noon (.5) with values 1.25 apart, so the third is 3.75 on
        // 11-Dec-25 12:00 PM.
        for (int i = 1; i <= envelopeCount; ++i)
            envelope.append(record(46000 + i - 1 + 0.5, float(i) * 1.25f, "Danger"));
        data.directionId = directionId;
        data.plant = "Plant 1";
        data.machine = "Fan 2";
        data.point = "Motor DE";
        data.direction = "Horizontal";
        data.unitText = "mm/s";
        data.detectorText = "RMS";
        data.envelopeUnit = "gE";
        refresh();
    }

    // data holds pointers to the three vectors and counts that leave out index 0, so this must run
    // again after records are added. The pointers refer into this object, so data is only usable
    // while it lives; a temporary's data lasts just to the end of the full expression that uses
    // it.
    void refresh()
    {
        data.overall = &overall;
        data.overallCount = qint32(overall.size()) - 1;
        data.bearing = &bearing;
        data.bearingCount = qint32(bearing.size()) - 1;
        data.envelope = &envelope;
        data.envelopeCount = qint32(envelope.size()) - 1;
    }

    static TrendRecord record(double date, float value, const QString &alarm)
    {
        TrendRecord r;
        r.MeasDate = date;
        r.Value = value;
        r.AlarmText = alarm;
        return r;
    }
};

// Pictures told apart by their width: 10 pixels per measure number.
QImage measurePicture(quint8 measure)
{
    // The width carries the measure number at 10 pixels each: measure 3 gives a 30-pixel picture,
    // which the tests turn back into 3 by dividing the width by 10.
    QImage image(10 * measure, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The row and column (from 0) of a cell reference such as "K20".
std::pair<int, int> workbookCell(const QString &ref)
{
    // Only single-letter columns are read: "K20" gives row 19 and column 'K' - 'A' = 10.
    return {ref.mid(1).toInt() - 1, ref[0].unicode() - 'A'};
}

QString workbookCellText(const QList<QStringList> &rows, const QString &ref)
{
    const auto [row, column] = workbookCell(ref);
    // value() yields an empty string past the end of a row or of the rows, so a cell never written
    // reads the same as a blank one.
    return rows.value(row).value(column);
}

using WorkbookCells = std::vector<std::pair<const char *, QString>>;

struct WorkbookLayoutCase {
    const char *name;
    int overall, envelope;
    // Used only when there are overall records, since bearing[1] exists only then.
    float bearingOfFirst;            // the first bearing-condition value (the others as above)
    WorkbookCells cells;                     // cells and their texts; "" a blank cell
    std::vector<std::pair<const char *, int>> pictures;   // picture cell and measure
};

// The path's line ends close its row, as in a paste: a cell holding them would show blank at
// the usual row height, its text scrolled above.
const QString WorkbookPath = QStringLiteral("Plant 1\\Fan 2\\Motor DE\\Horizontal");

// The cases expect the path in A1, the overall table from row 10 with a blank row after it, then
// the envelope table. Pictures of measures 1 and 2 come only with overall records and measure 3
// only with envelope records, in column K of rows 1, 10 and 20. With no overall records the
// envelope records take row 10 with no heading; with no envelope records the envelope heading
// still follows.
const WorkbookLayoutCase workbookLayoutCases[] = {
    {"TwelveOverallRecordsAndThreeEnvelopes", 12, 3, 0.1f,
     {{"A1", WorkbookPath}, {"B1", ""}, {"A2", ""}, {"A9", ""},
      {"A10", "Nos"}, {"B10", "Measuring date"}, {"C10", "mm/s RMS"}, {"D10", "Alarm status"},
      {"E10", "BC"}, {"F10", "Alarm status"}, {"G10", ""},
      {"A11", "1"}, {"B11", "09-Dec-25 06:00 AM"}, {"C11", "1.50"}, {"D11", "Ok"},
      {"E11", "0.10"}, {"F11", "Warning"},
      {"A22", "12"}, {"B22", "20-Dec-25 06:00 AM"}, {"C22", "12.50"}, {"E22", "1.20"},
      {"A23", ""}, {"B23", ""},
      {"A24", "Nos"}, {"B24", "Measuring date"}, {"C24", "Envelope (gE)"},
      {"D24", "Alarm status"}, {"E24", ""},
      {"A25", "1"}, {"B25", "09-Dec-25 12:00 PM"}, {"C25", "1.25"}, {"D25", "Danger"},
      {"E25", ""},
      {"A27", "3"}, {"C27", "3.75"}, {"A28", ""}},
     {{"K1", 1}, {"K10", 2}, {"K20", 3}}},
    {"NoOverallRecordsGiveTheEnvelopeLinesWithoutHeading", 0, 2, 0,
     {{"A1", WorkbookPath}, {"A10", "1"}, {"B10", "09-Dec-25 12:00 PM"}, {"C10", "1.25"},
      {"D10", "Danger"}, {"A11", "2"}, {"C11", "2.50"}, {"A12", ""}},
     {{"K20", 3}}},
    {"ANegativeBearingValueIsWrittenWithItsSign", 1, 0, -1,
     {{"E11", "-1.00"}, {"F11", "Warning"}, {"A12", ""},
      {"A13", "Nos"}, {"C13", "Envelope (gE)"}, {"A14", ""}},
     {{"K1", 1}, {"K10", 2}}},
};

// Lets gtest print a case by its name instead of by the bytes of the struct.
void PrintTo(const WorkbookLayoutCase &c, std::ostream *os) { *os << c.name; }

class TrendWorkbookLayout : public EnglishLocaleTest,
                            public testing::WithParamInterface<WorkbookLayoutCase> {};

} // namespace

TEST_P(TrendWorkbookLayout, CellsAndPictures)
{
    const WorkbookLayoutCase &c = GetParam();
    WorkbookTrend trend(c.overall, c.envelope);
    // Keeps bearing[1] from being written when the vector holds only its index-0 record.
    if (c.overall > 0)
        trend.bearing[1].Value = c.bearingOfFirst;
    const Trends::TrendWorkbook book = Trends::BuildTrendWorkbook(trend.data, measurePicture);

    EXPECT_EQ(book.sheetName, "Trend 57");
    for (const auto &[ref, text] : c.cells)
        EXPECT_EQ(workbookCellText(book.rows, ref), text) << ref;

    // Both lists are compared in order, so the pictures must come out in the order of the case's
    // list, each as its (row, column) and measure.
    std::vector<std::pair<std::pair<int, int>, int>> expected, placed;
    for (const auto &[ref, measure] : c.pictures)
        expected.push_back({workbookCell(ref), measure});
    for (const Trends::WorkbookPicture &picture : book.pictures)
        placed.push_back({{picture.row, picture.column},
                          QImage::fromData(picture.png, "PNG").width() / 10});
    EXPECT_EQ(placed, expected);
}

// The case name becomes the test's name, so each name must keep to letters, digits and
// underscores, as gtest requires of test names.
INSTANTIATE_TEST_SUITE_P(Cases, TrendWorkbookLayout, testing::ValuesIn(workbookLayoutCases),
                         [](const testing::TestParamInfo<WorkbookLayoutCase> &info) {
                             return std::string(info.param.name);
                         });

// The table text is what a paste would split: tab-separated fields, CR LF after every line.
TEST(TrendWorkbookText, TabsBetweenFieldsAndALineEndAfterEachLine)
{
    // The expected date and number texts assume this English locale.
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};
    WorkbookTrend trend(1, 1);
    // Every line, the last included, ends in CR LF, and an empty line separates the overall table
    // from the envelope table.
    EXPECT_EQ(Trends::WorkbookTableText(trend.data),
              "Nos\tMeasuring date\tmm/s RMS\tAlarm status\tBC\tAlarm status\r\n"
              "1\t09-Dec-25 06:00 AM\t1.50\tOk\t0.10\tWarning\r\n"
              "\r\n"
              "Nos\tMeasuring date\tEnvelope (gE)\tAlarm status\r\n"
              "1\t09-Dec-25 12:00 PM\t1.25\tDanger\r\n");
    // Two line ends follow the path: the first closes its row, and the second makes the empty row
    // above the tables.
    EXPECT_EQ(Trends::WorkbookPathText(trend.data),
              "Plant 1\\Fan 2\\Motor DE\\Horizontal\r\n\r\n");
    // "\r\n\r\n" yields an empty row with one empty field, and the closing CR LF adds no trailing
    // empty row: three line ends, three rows.
    const QList<QStringList> pasted = Trends::SplitAsPasted("a\tb\r\n\r\nc\r\n");
    EXPECT_EQ(pasted, (QList<QStringList>{{"a", "b"}, {""}, {"c"}}));
}

namespace {

// A book written into a folder of its own.
class TrendWorkbookFile : public EnglishLocaleTest {
protected:
    // The fixture is made anew for each test, so each test writes into its own empty folder.
    QTemporaryDir folder;

    // Returns the path even when saving fails; the failure only marks the test, with the error
    // text.
    QString write(const Trends::TrendWorkbook &book, const QString &name = "book.xlsx")
    {
        const QString path = folder.filePath(name);
        QString error;
        EXPECT_TRUE(Trends::SaveTrendWorkbook(book, path, &error)) << error.toStdString();
        return path;
    }

    // The rows of a CSV file: fields between commas, quoted fields with doubled quotes and
    // line ends inside.
    static QList<QStringList> readCsv(const QString &text)
    {
        QList<QStringList> rows;
        QStringList row;
        QString field;
        bool quoted = false;
        // Outside quotes a comma ends a field, LF ends a row and CR is dropped. Inside quotes
        // every character is kept, CR included, and a doubled quote stands for one quote, so
        // `a,"b""c"` then LF gives the row a and b"c.
        for (int i = 0; i < text.size(); ++i) {
            const QChar ch = text[i];
            if (quoted) {
                if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else if (ch == '"') {
                    quoted = false;
                } else {
                    field += ch;
                }
            } else if (ch == '"') {
                quoted = true;
            } else if (ch == ',') {
                row << field;
                field.clear();
            } else if (ch == '\n') {
                row << field;
                rows << row;
                row.clear();
                field.clear();
            } else if (ch != '\r') {
                field += ch;
            }
        }
        // Keeps a last line that has no line end; text that ends in LF leaves field and row empty
        // and adds nothing.
        if (!field.isEmpty() || !row.isEmpty())
            rows << (row << field);
        return rows;
    }
};

} // namespace

TEST_F(TrendWorkbookFile, ASpreadsheetProgramReadsTheCellsAsText)
{
    WorkbookTrend trend(12, 3);
    // bearing[2] is the second record, so its value is expected in row 12 as "-1.00".
    trend.bearing[2].Value = -1;
    const QString book = write(Trends::BuildTrendWorkbook(trend.data, measurePicture));

    // A profile of its own, so that runs side by side do not share one.
    QTemporaryDir profile;
    const QString out = folder.filePath("csv");
    // The user installation setting takes a file URL, not a plain path.
    const QString profileUrl = QUrl::fromLocalFile(profile.path()).toString();
    // The conversion may take long, so the program gets up to 180 seconds instead of the default
    // 30.
    XlsxContents::run("soffice",
                      {"-env:UserInstallation=" + profileUrl, "--headless", "--convert-to",
                       "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", out, book},
                      180);
    // The converter names its output after the book, so book.xlsx gives book.csv in the output
    // folder.
    QFile csv(out + "/book.csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << "no CSV written";
    const QList<QStringList> rows = readCsv(QString::fromUtf8(csv.readAll()));

    // The values keep their two decimals, so they are text cells and not numbers.
    const WorkbookCells cells = {
        {"A1", "Plant 1\\Fan 2\\Motor DE\\Horizontal"}, {"A2", ""},
        {"A10", "Nos"}, {"C10", "mm/s RMS"}, {"E10", "BC"},
        {"A11", "1"}, {"B11", "09-Dec-25 06:00 AM"}, {"C11", "1.50"}, {"D11", "Ok"},
        {"E11", "0.10"}, {"E12", "-1.00"}, {"F12", "Warning"},
        {"C22", "12.50"}, {"A23", ""}, {"A24", "Nos"}, {"C24", "Envelope (gE)"},
        {"A27", "3"}, {"B27", "11-Dec-25 12:00 PM"}, {"C27", "3.75"}, {"D27", "Danger"}};
    for (const auto &[ref, text] : cells) {
        QString read = workbookCellText(rows, ref);
        // readCsv keeps CR inside quoted fields; it is dropped here so that only the cell's text
        // is compared.
        read.remove('\r');
        EXPECT_EQ(read, text) << ref;
    }
}

TEST_F(TrendWorkbookFile, ThePicturesAreAnchoredAtColumnKOfRows1And10And20)
{
    WorkbookTrend trend(2, 2);
    const QString book = write(Trends::BuildTrendWorkbook(trend.data, measurePicture));

    // Two overall and two envelope records call for all three pictures.
    EXPECT_EQ(XlsxContents::pictures(book).size(), 3);

    // Each picture anchor's "from" element holds its top-left cell as zero-based col and row
    // children. name() gives the local name, so a prefix on the tags does not matter.
    QXmlStreamReader xml(XlsxContents::member(book, "xl/drawings/drawing1.xml"));
    QList<std::pair<int, int>> anchors;   // column and row from 0 of each picture's corner
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("from"))
            continue;
        int column = -1, row = -1;
        // Reads the children of "from" up to its end tag, skipping offsets and any other child.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("col"))
                column = xml.readElementText().toInt();
            else if (xml.name() == QLatin1String("row"))
                row = xml.readElementText().toInt();
            else
                xml.skipCurrentElement();
        }
        anchors.append({column, row});
    }
    // A parse error would stop the loop early and leave anchors short.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Column K is 10 counted from 0, and rows 1, 10 and 20 are 0, 9 and 19.
    EXPECT_EQ(anchors, (QList<std::pair<int, int>>{{10, 0}, {10, 9}, {10, 19}}));
}

TEST_F(TrendWorkbookFile, TheTableColumnsAreWideEnoughForTheirTexts)
{
    WorkbookTrend trend(2, 1);
    const QString book = write(Trends::BuildTrendWorkbook(trend.data, measurePicture));
    const QString sheet = QString::fromUtf8(XlsxContents::member(book, "xl/worksheets/sheet1.xml"));
    // Column B holds "09-Dec-25 06:00 AM" (18 characters); a default column takes about 8.
    static const QRegularExpression dateColumn(R"re(<col min="2" max="2" width="([0-9.]+)")re");
    // The pattern needs the min, max and width attributes in that order.
    const QRegularExpressionMatch match = dateColumn.match(sheet);
    ASSERT_TRUE(match.hasMatch()) << sheet.toStdString();
    EXPECT_GE(match.captured(1).toDouble(), 18.0);
    // The path is 33 characters long; a column A whose width began with 3 would show it had been
    // sized to the path.
    EXPECT_FALSE(sheet.contains(R"(<col min="1" max="1" width="3)")) << "the path widened column A";
}

TEST_F(TrendWorkbookFile, ABookWrittenAgainReplacesTheOldOneWhole)
{
    // The first book has id 5 and three overall records, the second id 6 and one envelope record,
    // and both go under the default name book.xlsx.
    const QString path = write(Trends::BuildTrendWorkbook(WorkbookTrend(3, 0, 5).data, measurePicture));
    write(Trends::BuildTrendWorkbook(WorkbookTrend(0, 1, 6).data, measurePicture));
    const QString workbook = QString::fromUtf8(XlsxContents::member(path, "xl/workbook.xml"));
    EXPECT_TRUE(workbook.contains("name=\"Trend 6\"")) << workbook.toStdString();
    EXPECT_FALSE(workbook.contains("Trend 5"));
    // Only the one file may be left: no second book and no temporary file beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"book.xlsx"});
}

// A book that cannot be written is reported, and nothing is left behind: not under its name,
// not as a temporary file beside it.
TEST_F(TrendWorkbookFile, AFailedWriteLeavesNothingBehind)
{
    const Trends::TrendWorkbook book =
        Trends::BuildTrendWorkbook(WorkbookTrend(2, 1).data, measurePicture);
    QFile plain(folder.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A folder takes the name the third case's book would need.
    ASSERT_TRUE(QDir(folder.path()).mkdir("taken.xlsx"));

    struct FailureCase {
        const char *why;
        QString path;
    };
    const FailureCase cases[] = {
        {"the folder is a file", folder.filePath("plain/book.xlsx")},
        {"the folder is missing", folder.filePath("missing/book.xlsx")},
        {"a folder has the book's name", folder.filePath("taken.xlsx")},
    };
    for (const FailureCase &c : cases) {
        QString error;
        EXPECT_FALSE(Trends::SaveTrendWorkbook(book, c.path, &error)) << c.why;
        EXPECT_FALSE(error.isEmpty()) << c.why;
        // After each failure the folder holds only what the test made, and the folder named
        // taken.xlsx is still empty.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  (QStringList{"plain", "taken.xlsx"}))
            << c.why;
        EXPECT_TRUE(QDir(folder.filePath("taken.xlsx")).isEmpty()) << c.why;
    }
}
