// The printer the program prints on and lays its pages out for.
#pragma once

class QPrinter;

namespace ProgramPrinter {

// The system's default printer until the user picks another one in the printer dialog, which
// works on this same object. Null while the system has no default printer.
QPrinter *printer();

} // namespace ProgramPrinter
