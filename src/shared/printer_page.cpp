/*
 * Keeps the shared PrinterPage record in step with the default printer. ReadPrinterSettings asks
 * the reader installed through SetPrinterReader for the page, copies the facts it knows over
 * margins reset to one inch, and falls back to a fixed A4 page when no reader is installed or no
 * printer is found. PrinterSetup shows the printer dialog and then reads the page again.
 */
#include "shared/printer_page.h"

#include "platform/windows/prompter.h"
#include "shared/globals.h"

namespace {

constexpr float OneInch = 1440;
constexpr int PaperA4 = 9;

// Copies only what the printer told; an empty fact keeps the value from the previous read, or the
// record's starting zero.
template <typename T>
void takeIfKnown(T &field, const std::optional<T> &value)
{
    if (value)
        field = *value;
}

} // namespace

void SetPrinterReader(PrinterReader reader)
{
    globals().Hooks.DefaultPrinterReader = std::move(reader);
}

namespace modGeneral {

QString PaperName(int paperKind)
{
    switch (paperKind) {
    case 1: return QStringLiteral("Letter, 8 1/2 x 11 in.");
    case 5: return QStringLiteral("Legal, 8 1/2 x 14 in.");
    case 7: return QStringLiteral("Executive, 7 1/2 x 10 1/2 in.");
    case 8: return QStringLiteral("A3, 297 x 420 mm");
    case 9: return QStringLiteral("A4, 210 x 297 mm");
    case 10: return QStringLiteral("A4 Small, 210 x 297 mm");
    case 11: return QStringLiteral("A5, 148 x 210 mm");
    case 16: return QStringLiteral(" 10 x 14 in.");
    case 17: return QStringLiteral("11 x 17 in.");
    case 18: return QStringLiteral("Note, 8 1/2 x 11 in.");
    default: return QStringLiteral("Custom size");
    }
}

void ReadPrinterSettings()
{
    PrinterPageRecord &page = globals().PrinterPage;
    // Margins are reset on every read, printer or not: 1440 twips, one inch, on each side.
    page.Margins.fill(OneInch);

    const PrinterReader &reader = globals().Hooks.DefaultPrinterReader;
    // A missing reader counts the same as a reader that finds no printer.
    const std::optional<PrinterPageFacts> facts = reader ? reader() : std::nullopt;
    if (!facts) {
        // The page a report is laid out on when nothing better is known: A4 as 8.2 x 11.62 in.
        page.PaperKind = PaperA4;
        // 1440 × 8.2 gives 11808 twips wide and 1440 × 11.62 gives 16732.8 twips high; the
        // printable area is the whole page.
        page.PageWidth = float(double(OneInch) * 8.2);
        page.PageHeight = float(double(OneInch) * 11.62);
        page.PrintableWidth = page.PageWidth;
        page.PrintableHeight = page.PageHeight;
        page.PrinterPresent = false;
    } else {
        takeIfKnown(page.PaperKind, facts->paperKind);
        takeIfKnown(page.PageWidth, facts->pageWidth);
        takeIfKnown(page.PageHeight, facts->pageHeight);
        takeIfKnown(page.PrintableWidth, facts->printableWidth);
        takeIfKnown(page.PrintableHeight, facts->printableHeight);
        page.PrinterPresent = true;
    }
    // The name is taken from the kind once it is settled, so an untold kind keeps its old name,
    // and a code such as 12 reads "Custom size".
    page.PaperName = PaperName(page.PaperKind);
}

void PrinterSetup()
{
    // The flag comes from the last read, so ReadPrinterSettings must have run before this.
    if (!globals().PrinterPage.PrinterPresent) {
        prompter().message(QStringLiteral("No printer is set up on this computer."),
                           MsgButtons::OK, MsgIcon::Information);
        return;
    }
    // Cancel too may have changed nothing or something: the page is read again either way.
    prompter().setUpPrinter();
    ReadPrinterSettings();
}

} // namespace modGeneral
