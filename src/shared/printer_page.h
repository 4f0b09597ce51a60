// The page of the default printer that reports and the document editor lay out against, read at
// start-up and again after the printer set-up.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>

// The shared record PrinterPage. Lengths are twips.
struct PrinterPageRecord {
    std::array<float, 4> Margins{};   // 1440 each after every read
    int PaperKind = 0;                 // the printer's paper code; 9 (A4) without a printer
    float PageWidth = 0;
    float PageHeight = 0;
    float PrintableWidth = 0;
    float PrintableHeight = 0;
    bool PrinterPresent = false;
    QString PaperName;
};

// What the default printer tells of its page. A member the printer could not tell is empty and
// leaves the record's field as it was.
struct PrinterPageFacts {
    std::optional<int> paperKind;
    std::optional<float> pageWidth;         // whole twips
    std::optional<float> pageHeight;
    std::optional<float> printableWidth;
    std::optional<float> printableHeight;
};

// Reads the default printer's page; nullopt when there is no default printer. The program
// installs the reader of the system's printers; without one every read finds no printer.
using PrinterReader = std::function<std::optional<PrinterPageFacts>()>;
void SetPrinterReader(PrinterReader reader);

namespace modGeneral {

// The display name of a paper code: the common paper sizes by name, "Custom size" for others.
QString PaperName(int paperKind);

// Fills PrinterPage anew from the default printer, or with the A4 page when there is none.
void ReadPrinterSettings();

// The printer set-up command: with a printer present, the printer dialog, then the page read
// again whether the dialog was accepted or not; without one it says so and reads nothing.
void PrinterSetup();

} // namespace modGeneral
