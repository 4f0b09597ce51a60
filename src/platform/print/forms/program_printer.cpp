/*
 * Makes the program's single printer object lazily from the system default printer; while none
 * exists, each call returns null and tries again.
 */
#include "platform/print/forms/program_printer.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace ProgramPrinter {

QPrinter *printer()
{
    static std::unique_ptr<QPrinter> chosen;
    if (!chosen) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return nullptr;
        chosen = std::make_unique<QPrinter>(info);
    }
    return chosen.get();
}

} // namespace ProgramPrinter
