/*
 * Tests ReportDesigns::defaultDesign, which returns the built-in RTF text for a design number or
 * nothing, and columnName, which maps a number to a column name. A table of cases checks each
 * design's opening (its font and colour tables), its closing, its paragraph count and a text that
 * identifies it. Further tests compare one header byte for byte and check the bracketed
 * placeholders and rule lines as they must appear.
 */
#include "database/connection/default_report_designs.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using ReportDesigns::defaultDesign;

// The three font tables the designs use. They differ only in the order and count of their Arial
// and MS Sans Serif entries, so each case must name the right one.
const QString kFontsA = QStringLiteral(
    "{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss Arial;}"
    "{\\f3\\fswiss MS Sans Serif;}{\\f4\\fswiss Arial;}}");
const QString kFontsB = QStringLiteral(
    "{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss MS Sans Serif;}{\\f3\\fswiss Arial;}{\\f4\\fswiss Arial;}}");
const QString kFontsC = QStringLiteral(
    "{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss Arial;}"
    "{\\f3\\fswiss Arial;}}");
// The colour tables hold black alone, or black followed by a second colour that "\cf1" selects.
const QString kBlackBlue =
    QStringLiteral("{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}");
const QString kBlack = QStringLiteral("{\\colortbl\\red0\\green0\\blue0;}");
const QString kBlackRed =
    QStringLiteral("{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}");

// fonts and colours point at the constants above; paragraphs is the number of "\par " occurrences,
// including the final one.
struct DesignCase {
    int number;
    const QString *fonts;
    const QString *colours;
    int paragraphs;
    const char *title;   // a text of the design that shows which one it is
};

// Numbers 7 and 9 are absent here, and the last test expects them to have no design.
const DesignCase kDesigns[] = {
    {1, &kFontsA, &kBlackBlue, 9, "MAINTENANCE REPORT"},
    {2, &kFontsA, &kBlack, 9, "Departament: [MPar]"},
    {3, &kFontsA, &kBlackBlue, 9, "History Report"},
    {4, &kFontsA, &kBlackBlue, 3, "[Note]"},
    {5, &kFontsB, &kBlackRed, 7, "MACHINE DESCRIPTION"},
    {6, &kFontsC, &kBlackBlue, 7, "Transfer Report"},
    {8, &kFontsC, &kBlackBlue, 7, "Trend Report"},
    {10, &kFontsC, &kBlackBlue, 8, "Unmeasured Machines Report"},
};

TEST(DefaultReportDesigns, EachIsOneRtfDocumentOfItsTablesAndParagraphs)
{
    for (const DesignCase &c : kDesigns) {
        SCOPED_TRACE(c.number);
        const QString design = defaultDesign(c.number).value();
        // Every design opens with the RTF header, its font table, CRLF, its colour table, CRLF and
        // then "\deflang1033\pard".
        EXPECT_TRUE(design.startsWith(QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720") + *c.fonts
                                      + QStringLiteral("\r\n") + *c.colours
                                      + QStringLiteral("\r\n\\deflang1033\\pard")));
        EXPECT_TRUE(design.endsWith(QStringLiteral("\r\n\\par }")));
        // The trailing blank in "\par " keeps "\pard" from being counted. In design 6 below, the
        // seven lines that begin with "\par " give the count of 7.
        EXPECT_EQ(design.count(QStringLiteral("\\par ")), c.paragraphs);
        EXPECT_TRUE(design.contains(QString::fromLatin1(c.title)));
    }
}

TEST(DefaultReportDesigns, TheTransferHeaderByteForByte)
{
    const QString expected = QStringLiteral(
        "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
        "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss Arial;}{\\f3\\fswiss Arial;}}\r\n"
        "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
        "\\deflang1033\\pard\\li1440\\ri1440\\plain\\f2\\fs20\\b Company name\r\n"
        "\\par \\plain\\f2\\fs20 Date: [Date]\r\n"
        "\\par \\plain\\f2\\fs20 Time: [Time]\r\n"
        "\\par \\plain\\f2\\fs20 \r\n"
        "\\par \\plain\\f2\\fs20 \r\n"
        "\\par \\pard\\qc\\li1440\\ri1440\\plain\\f2\\fs28\\b\\cf1 Transfer Report\r\n"
        "\\par \\pard\\li1440\\ri1440\\plain\\f2\\fs20 \r\n"
        "\\par }");
    EXPECT_EQ(defaultDesign(6).value(), expected);
    // The trend header differs in its title alone.
    QString trend = expected;
    // "Transfer Report" occurs once, so replacing it yields design 8 exactly.
    trend.replace(QStringLiteral("Transfer Report"), QStringLiteral("Trend Report"));
    EXPECT_EQ(defaultDesign(8).value(), trend);
}

TEST(DefaultReportDesigns, PlaceholdersAndRulesStandAsTheReportsReplaceThem)
{
    const QString maintenance = defaultDesign(1).value();
    // The opening bracket and the name of [DBas] carry different sizes.
    EXPECT_TRUE(maintenance.contains(
        QStringLiteral("\\plain\\f2\\fs24\\ul for [\\plain\\f2\\fs20\\ul DBas]\r\n")));
    // A blank, exactly 125 hyphens and CRLF; the check against 126 hyphens pins the length from
    // above.
    const QString rule =
        QStringLiteral(" ") + QString(125, QLatin1Char('-')) + QStringLiteral("\r\n");
    for (int number : {2, 4}) {
        const QString design = defaultDesign(number).value();
        EXPECT_TRUE(design.contains(rule)) << number;
        EXPECT_FALSE(design.contains(QString(126, QLatin1Char('-')))) << number;
    }
    EXPECT_TRUE(defaultDesign(4).value().contains(
        QStringLiteral("\\ul\\cf1 Date\\plain\\f2\\fs20\\ul : [NDat] \r\n")));
    EXPECT_TRUE(defaultDesign(5).value().contains(
        QStringLiteral("\\qc\\plain\\f3\\fs28\\b\\ul\\cf1 MACHINE DESCRIPTION\r\n")));
}

TEST(DefaultReportDesigns, NumbersWithoutADefaultDesign)
{
    // These numbers return an empty optional.
    for (int number : {0, 7, 9, 11, 12})
        EXPECT_FALSE(defaultDesign(number).has_value()) << number;
    // columnName gives "Body2" for 4 and "Header9" for 11, and an empty string for 0 and 12.
    EXPECT_EQ(ReportDesigns::columnName(4), QStringLiteral("Body2"));
    EXPECT_EQ(ReportDesigns::columnName(11), QStringLiteral("Header9"));
    EXPECT_TRUE(ReportDesigns::columnName(12).isEmpty());
    EXPECT_TRUE(ReportDesigns::columnName(0).isEmpty());
}

} // namespace
