// Reads the page of the system's default printer for PrinterPage.
#pragma once

#include "shared/printer_page.h"

class QPageLayout;

namespace DefaultPrinter {

// What a page layout tells: the paper code, the page in whole twips (as the paper is turned)
// and the printable area inside the printer's margins. An invalid layout tells nothing.
PrinterPageFacts pageFacts(const QPageLayout &layout);

// The page of the program's printer (the default printer until the user chooses another in the
// printer set-up); nullopt when the system has no default printer. Install it with
// SetPrinterReader(DefaultPrinter::read).
std::optional<PrinterPageFacts> read();

} // namespace DefaultPrinter
