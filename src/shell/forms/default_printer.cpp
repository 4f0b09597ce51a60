#include "shell/forms/default_printer.h"

#include "platform/print/forms/program_printer.h"
#include "shared/units.h"

#include <QPageLayout>
#include <QPrinter>
#include <cmath>

namespace DefaultPrinter {

namespace {
// Qt keeps lengths in millimetres to two decimals, which is finer than a twip; its inch
// figures are rounded too coarsely for whole twips.
constexpr double TwipsPerMillimetre = 1440 / ModShare::MillimetresPerInch;
}

PrinterPageFacts pageFacts(const QPageLayout &layout)
{
    PrinterPageFacts facts;
    if (!layout.isValid())
        return facts;
    // Paper sizes without a classic paper code come back as the user-size code 256.
    facts.paperKind = layout.pageSize().windowsId();
    const QRectF page = layout.fullRect(QPageLayout::Millimeter);
    facts.pageWidth = float(std::round(page.width() * TwipsPerMillimetre));
    facts.pageHeight = float(std::round(page.height() * TwipsPerMillimetre));
    const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
    facts.printableWidth = float(printable.width() * TwipsPerMillimetre);
    facts.printableHeight = float(printable.height() * TwipsPerMillimetre);
    return facts;
}

std::optional<PrinterPageFacts> read()
{
    // The printer the user chose in the printer set-up, the default printer before that.
    const QPrinter *printer = ProgramPrinter::printer();
    if (!printer)
        return std::nullopt;
    return pageFacts(printer->pageLayout());
}

} // namespace DefaultPrinter
