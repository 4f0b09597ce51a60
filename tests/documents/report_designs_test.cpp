// The report designs in the connection registry: read and written by number, the later
// columns added to an older registry, and the default designs read with their formatting.
#include "database/connection/registry_file.h"
#include "documents/report_designs.h"
#include "platform/rtf/rich_text_document.h"
#include "platform/sql/sql_connection.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <stdexcept>

using modDatabaseDAO::ReadReportDesign;
using modDatabaseDAO::SaveReportDesign;

namespace {

// Creates the registry file and then opens it. A failed creation is only reported here and the
// open is still tried, so each caller must check the returned pointer before using it.
std::unique_ptr<Connection> newRegistry()
{
    QString error;
    EXPECT_TRUE(modCreateDatabaseDAO::CreateRegistryFile(&error)) << error.toStdString();
    return RegistryFile::open(&error);
}

} // namespace

TEST(ReportDesigns, TheDefaultDesignsReadWithTheirFontsSizesColoursAndAlignment)
{
    const std::unique_ptr<Connection> registry = newRegistry();
    ASSERT_TRUE(registry);
    struct Expected {
        int design;
        const char *text;   // a piece of the design
        double points;
        bool bold;
        bool underline;
        QColor colour;      // invalid: the automatic colour
        Qt::Alignment alignment;
        double leftIndent;  // document units
    };
    const Expected cases[] = {
        {1, "Company name", 10, true, false, {}, Qt::AlignLeft, 0},
        {1, "MAINTENANCE REPORT", 14, true, false, QColor(0, 0, 255), Qt::AlignHCenter, 0},
        {1, "for [DBas]", 12, false, true, {}, Qt::AlignHCenter, 0},
        {2, "Machine: [MNam] - [MDes]", 10, true, false, {}, Qt::AlignLeft, 0},
        {3, "History Report", 18, true, true, QColor(0, 0, 255), Qt::AlignHCenter, 0},
        {3, "Machine details:[MDes]", 10, false, false, {}, Qt::AlignLeft, 0},
        {4, "Date", 10, false, true, QColor(0, 0, 255), Qt::AlignLeft, 0},
        {5, "MACHINE DESCRIPTION", 14, true, true, QColor(255, 0, 0), Qt::AlignHCenter, 0},
        {6, "Transfer Report", 14, true, false, QColor(0, 0, 255), Qt::AlignHCenter, 96},
        {8, "Trend Report", 14, true, false, QColor(0, 0, 255), Qt::AlignHCenter, 96},
        {10, "Unmeasured Machines Report", 14, true, false, QColor(0, 0, 255), Qt::AlignHCenter, 96},
    };
    for (const Expected &c : cases) {
        // Each case parses its design anew. A design number with no stored text becomes an empty
        // document, and the find below then fails with the number and text in the message.
        RichTextDocument design;
        design.setTextRTF(ReadReportDesign(*registry, c.design).value_or(QString()));
        const QTextCursor found = design.document().find(QString::fromLatin1(c.text));
        ASSERT_FALSE(found.isNull()) << c.design << " " << c.text;
        QTextCursor at(found);
        // A cursor's char format is that of the character before its position. Moving one past the
        // start of the match reads the first character of the found text. Setting the position
        // also drops the selection.
        at.setPosition(found.selectionStart() + 1);
        const QTextCharFormat format = at.charFormat();
        const std::string where = std::to_string(c.design) + " " + c.text;
        EXPECT_EQ(format.fontFamilies().toStringList().value(0), QStringLiteral("Arial")) << where;
        EXPECT_EQ(format.fontPointSize(), c.points) << where;
        EXPECT_EQ(format.fontWeight() == QFont::Bold, c.bold) << where;
        EXPECT_EQ(format.fontUnderline(), c.underline) << where;
        // An automatic colour sets no foreground brush at all, so it is checked by the brush style
        // rather than by comparing colours.
        if (c.colour.isValid())
            EXPECT_EQ(format.foreground().color(), c.colour) << where;
        else
            EXPECT_EQ(format.foreground().style(), Qt::NoBrush) << where;
        // The mask drops the vertical bits, so only the horizontal alignment is compared.
        EXPECT_EQ(found.block().blockFormat().alignment() & Qt::AlignHorizontal_Mask, c.alignment)
            << where;
        EXPECT_EQ(found.block().blockFormat().leftMargin(), c.leftIndent) << where;
    }
}

// Design n is the nth column of Setting in the order Header1, Body1, Header2, Body2, Header3,
// Header4 … Header9. So 4 is Body2 and 10 is Header8. The eleventh column, Header9, is never
// written, because 11, 0 and 12 are ignored.
TEST(ReportDesigns, EachNumberHasItsColumnAndOnlyOneToTenAreWritten)
{
    const std::unique_ptr<Connection> registry = newRegistry();
    ASSERT_TRUE(registry);
    SaveReportDesign(*registry, 4, "{\\rtf1 body}");
    EXPECT_EQ(registry->scalar("SELECT Body2 FROM Setting").toString(), "{\\rtf1 body}");
    EXPECT_EQ(ReadReportDesign(*registry, 4), "{\\rtf1 body}");
    SaveReportDesign(*registry, 10, "{\\rtf1 ten}");
    EXPECT_EQ(registry->scalar("SELECT Header8 FROM Setting").toString(), "{\\rtf1 ten}");

    SaveReportDesign(*registry, 11, "{\\rtf1 eleven}");
    SaveReportDesign(*registry, 0, "x");
    SaveReportDesign(*registry, 12, "x");
    EXPECT_TRUE(registry->scalar("SELECT Header9 FROM Setting").isNull());
    EXPECT_EQ(ReadReportDesign(*registry, 11), "");   // Null reads as empty
    EXPECT_EQ(ReadReportDesign(*registry, 0), "");
    EXPECT_EQ(ReadReportDesign(*registry, 12), "");
}

// The older layout has only the first five columns. Reading design 6, which names a column it
// lacks, still returns an empty design. Afterwards the table has all eleven columns.
TEST(ReportDesigns, AnOlderRegistryGetsTheLaterColumnsAtTheFirstRead)
{
    QString error;
    auto registry = SqlConnection::openSqlite(TestEnvironment::programFolder() + "/Old.dat", &error, true);
    ASSERT_TRUE(registry);
    ASSERT_TRUE(registry->exec("CREATE TABLE Setting (Header1 TEXT, Body1 TEXT, Header2 TEXT, "
                               "Body2 TEXT, Header3 TEXT)"));
    ASSERT_TRUE(registry->exec("INSERT INTO Setting (Header1) VALUES ('{\\rtf1 one}')"));
    EXPECT_EQ(ReadReportDesign(*registry, 6), "");
    EXPECT_EQ(ReadReportDesign(*registry, 1), "{\\rtf1 one}");
    const auto columns = registry->query("SELECT name FROM pragma_table_info('Setting')");
    ASSERT_TRUE(columns);
    ASSERT_EQ(columns->size(), 11);
    EXPECT_EQ(columns->value(5, 0).toString(), "Header4");
    EXPECT_EQ(columns->value(10, 0).toString(), "Header9");
    SaveReportDesign(*registry, 10, "{\\rtf1 ten}");
    EXPECT_EQ(registry->scalar("SELECT Header8 FROM Setting").toString(), "{\\rtf1 ten}");
}

// A read that fails (no Setting table) gives no value, while an empty table gives an empty string.
// A save without the table throws. A save with the table but no row leaves the count at 0.
TEST(ReportDesigns, AnEmptyTableKeepsNoDesignAndAFailureIsToldFromAnEmptyDesign)
{
    QString error;
    auto registry = SqlConnection::openSqlite(TestEnvironment::programFolder() + "/Empty.dat", &error, true);
    ASSERT_TRUE(registry);
    EXPECT_FALSE(ReadReportDesign(*registry, 1).has_value());   // no Setting table
    EXPECT_THROW(SaveReportDesign(*registry, 1, "x"), std::runtime_error);

    ASSERT_TRUE(registry->exec("CREATE TABLE Setting (Header1 TEXT, Body1 TEXT, Header2 TEXT, "
                               "Body2 TEXT, Header3 TEXT)"));
    EXPECT_EQ(ReadReportDesign(*registry, 1), QString());
    SaveReportDesign(*registry, 1, "lost");
    EXPECT_EQ(registry->scalar("SELECT COUNT(*) FROM Setting").toInt(), 0);
}
