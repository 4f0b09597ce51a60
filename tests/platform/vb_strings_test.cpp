/*
 * Checks VB::trim against a table of texts. Only U+0020 spaces go, and only from the ends, so a
 * no-break space, tabs and line breaks at the ends stay. Text of spaces alone gives an empty
 * result, and a failure prints the input.
 */
#include "platform/vb/vb_strings.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace VbStringsTest {

// Trim takes only spaces from the ends: tabs, line breaks and inner spaces stay.
TEST(VbTrim, RemovesOnlySpacesAtTheEnds)
{
    const struct {
        QString text;
        QString trimmed;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("  Install TAVREL "), QStringLiteral("Install TAVREL")},
        {QStringLiteral("a  b"), QStringLiteral("a  b")},
        {QStringLiteral("\tcaption\r\n"), QStringLiteral("\tcaption\r\n")},
        {QStringLiteral(" \t x \n "), QStringLiteral("\t x \n")},
        {QStringLiteral("\u00A0x\u00A0"), QStringLiteral("\u00A0x\u00A0")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VB::trim(c.text), c.trimmed) << c.text.toStdString();
}

} // namespace VbStringsTest
