/*
 * Supplies the RTF texts that a new registry's report designs start with, and maps each design
 * number from 1 to 11 to the Setting column that stores it. Both lookups share that numbering:
 * design n is stored in kColumns[n-1] and, where it has one, starts with the text that
 * defaultDesign returns for n. Eight of the numbers have a text, while 7, 9 and 11 return nullopt.
 * The literals are read into a new QString on every call, and nothing here keeps state.
 */
#include "database/connection/default_report_designs.h"

// The texts below are data: they are written into every new registry exactly as they stand,
// one C literal per line of the RTF document, lines ending in CR LF.

namespace ReportDesigns {

namespace {

// Design 1: header of the maintenance report.
const char kHeader1[] =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss Arial;}"
    "{\\f3\\fswiss MS Sans Serif;}"
    "{\\f4\\fswiss Arial;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
    "\\deflang1033\\pard\\plain\\f2\\fs20\\b Company name\r\n"
    "\\par \\plain\\f2\\fs20 Date: [Date]\r\n"
    "\\par \\plain\\f2\\fs20 Time: [Time]\r\n"
    "\\par \\plain\\f2\\fs20 \r\n"
    "\\par \\plain\\f2\\fs20 \r\n"
    "\\par \\pard\\qc\\plain\\f2\\fs28\\b\\cf1 MAINTENANCE REPORT\r\n"
    "\\par \\plain\\f2\\fs24\\ul for [\\plain\\f2\\fs20\\ul DBas]\r\n"
    "\\par \\pard\\plain\\f2\\fs20 \r\n"
    "\\par \\plain\\f2\\fs16 \r\n"
    "\\par }";

// Design 2: one machine's section of the maintenance report.
const char kBody1[] =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss Arial;}"
    "{\\f3\\fswiss MS Sans Serif;}"
    "{\\f4\\fswiss Arial;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;}\r\n"
    "\\deflang1033\\pard\\plain\\f2\\fs20\\b Departament: [MPar]\r\n"
    "\\par \\plain\\f2\\fs20\\b Machine: [MNam] - [MDes]\r\n"
    "\\par \\plain\\f2\\fs20 [MPic]\r\n"
    "\\par \\plain\\f2\\fs20 \r\n"
    "\\par \\plain\\f2\\fs20\\ul Meas. date: [NDat]\r\n"
    "\\par \\plain\\f2\\fs20\\ul Notes:\r\n"
    "\\par \\plain\\f2\\fs20 [Note]\r\n"
    "\\par \\plain\\f2\\fs20 -----------------------------------------------------------------------------------------------------------------------------\r\n"
    "\\par \\plain\\f2\\fs16 \r\n"
    "\\par }";

// Design 3: header of the history report.
const char kHeader2[] =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss Arial;}"
    "{\\f3\\fswiss MS Sans Serif;}"
    "{\\f4\\fswiss Arial;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
    "\\deflang1033\\pard\\plain\\f2\\fs24\\b Company name here\r\n"
    "\\par \\plain\\f2\\fs20\\b Date:[Date] Time:[Time]\r\n"
    "\\par \\plain\\f2\\fs20 \r\n"
    "\\par \\pard\\qc\\plain\\f2\\fs36\\cf1 [MPic]\r\n"
    "\\par \\plain\\f2\\fs36\\b\\ul\\cf1 History Report\r\n"
    "\\par \\plain\\f2\\fs28\\b for Machine:[MNam] from [MPar]\r\n"
    "\\par \\pard\\plain\\f2\\fs28\\b \r\n"
    "\\par \\plain\\f2\\fs20 Machine details:[MDes]\r\n"
    "\\par \\plain\\f2\\fs16 \r\n"
    "\\par }";

// Design 4: one dated note of the history report.
const char kBody2[] =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss Arial;}"
    "{\\f3\\fswiss MS Sans Serif;}"
    "{\\f4\\fswiss Arial;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
    "\\deflang1033\\pard\\plain\\f2\\fs20\\ul\\cf1 Date\\plain\\f2\\fs20\\ul : [NDat] \r\n"
    "\\par \\plain\\f2\\fs20 [Note]\r\n"
    "\\par \\plain\\f2\\fs20 -----------------------------------------------------------------------------------------------------------------------------\r\n"
    "\\par }";

// Design 5: machine description page.
const char kHeader3[] =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss MS Sans Serif;}"
    "{\\f3\\fswiss Arial;}"
    "{\\f4\\fswiss Arial;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
    "\\deflang1033\\pard\\plain\\f3\\fs20\\b Company Name here\r\n"
    "\\par \\plain\\f3\\fs20 Date:[Date] [Time]\r\n"
    "\\par \\plain\\f3\\fs20 \r\n"
    "\\par \\pard\\qc\\plain\\f3\\fs28\\b\\ul\\cf1 MACHINE DESCRIPTION\r\n"
    "\\par \\plain\\f3\\fs28\\b\\cf1 Machine:[MNam] from [MPar]\r\n"
    "\\par \\plain\\f3\\fs16 [MPic]\r\n"
    "\\par \\plain\\f3\\fs16 [MDes]\r\n"
    "\\par }";

// Design 6: header of the transfer report.
const char kHeader4[] =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss Arial;}"
    "{\\f3\\fswiss Arial;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
    "\\deflang1033\\pard\\li1440\\ri1440\\plain\\f2\\fs20\\b Company name\r\n"
    "\\par \\plain\\f2\\fs20 Date: [Date]\r\n"
    "\\par \\plain\\f2\\fs20 Time: [Time]\r\n"
    "\\par \\plain\\f2\\fs20 \r\n"
    "\\par \\plain\\f2\\fs20 \r\n"
    "\\par \\pard\\qc\\li1440\\ri1440\\plain\\f2\\fs28\\b\\cf1 Transfer Report\r\n"
    "\\par \\pard\\li1440\\ri1440\\plain\\f2\\fs20 \r\n"
    "\\par }";

// Design 8: header of the trend report.
const char kHeader6[] =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss Arial;}"
    "{\\f3\\fswiss Arial;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
    "\\deflang1033\\pard\\li1440\\ri1440\\plain\\f2\\fs20\\b Company name\r\n"
    "\\par \\plain\\f2\\fs20 Date: [Date]\r\n"
    "\\par \\plain\\f2\\fs20 Time: [Time]\r\n"
    "\\par \\plain\\f2\\fs20 \r\n"
    "\\par \\plain\\f2\\fs20 \r\n"
    "\\par \\pard\\qc\\li1440\\ri1440\\plain\\f2\\fs28\\b\\cf1 Trend Report\r\n"
    "\\par \\pard\\li1440\\ri1440\\plain\\f2\\fs20 \r\n"
    "\\par }";

// Design 10: header of the unmeasured-machines report.
const char kHeader8[] =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss Arial;}"
    "{\\f3\\fswiss Arial;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
    "\\deflang1033\\pard\\li1440\\ri1440\\plain\\f2\\fs20\\b Company name\r\n"
    "\\par \\plain\\f2\\fs20 Date: [Date]\r\n"
    "\\par \\plain\\f2\\fs20 Time: [Time]\r\n"
    "\\par \\plain\\f2\\fs20 \r\n"
    "\\par \\plain\\f2\\fs20 \r\n"
    "\\par \\pard\\qc\\li1440\\ri1440\\plain\\f2\\fs28\\b\\cf1 Unmeasured Machines Report\r\n"
    "\\par \\plain\\f2\\fs28\\b\\cf1 \r\n"
    "\\par \\pard\\li1440\\ri1440\\plain\\f2\\fs20 \r\n"
    "\\par }";

// Indexed by design number minus one. Bodies are interleaved with headers, so the names do not
// follow the numbers one for one: design 6 is Header4, design 8 is Header6 and design 11 is
// Header9. The array's length is kDesignCount, so a longer list fails to compile, and a new design
// needs a name here and a case in defaultDesign.
const char *const kColumns[kDesignCount] = {
    "Header1", "Body1",   "Header2", "Body2",   "Header3", "Header4",
    "Header5", "Header6", "Header7", "Header8", "Header9",
};

} // namespace

// Finds the name by position. For example, 2 gives "Body1" and 7 gives "Header5", a column for
// which defaultDesign has no text; 0 and 12 give an empty string.
QString columnName(int number)
{
    // The range test runs first, so kColumns is never indexed outside its eleven entries.
    if (number < 1 || number > kDesignCount)
        return {};
    // The names are plain ASCII, so reading them as Latin-1 gives them unchanged.
    return QString::fromLatin1(kColumns[number - 1]);
}

// Returns nullopt, not an empty string, to mark a design that has no default text.
std::optional<QString> defaultDesign(int number)
{
    // The case numbers are design numbers, the same as columnName uses: case 6 returns kHeader4,
    // which is stored in column Header4, and case 10 returns kHeader8 for column Header8.
    switch (number) {
    // Designs 1 and 2 pair a report header with a per-machine body, stored in Header1 and Body1.
    case 1:
        // The literal is ASCII only, so Latin-1 reads it byte for byte into the new string.
        return QString::fromLatin1(kHeader1);
    case 2:
        return QString::fromLatin1(kBody1);
    // Designs 3 and 4 pair in the same way, stored in Header2 and Body2.
    case 3:
        return QString::fromLatin1(kHeader2);
    case 4:
        return QString::fromLatin1(kBody2);
    // Design 5 is a single page text in Header3, with no body design after it.
    case 5:
        return QString::fromLatin1(kHeader3);
    case 6:
        return QString::fromLatin1(kHeader4);
    // Design 7, column Header5, has no case and falls to the default.
    case 8:
        return QString::fromLatin1(kHeader6);
    // Design 9 (Header7) is absent as well; design 10 is stored in Header8.
    case 10:
        return QString::fromLatin1(kHeader8);
    // Reached by 7, 9 and 11, and by every number outside 1 to 11, including 0 and negative
    // numbers.
    default:
        return std::nullopt;
    }
}

} // namespace ReportDesigns
