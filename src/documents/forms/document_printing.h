// Printing a rich-text document: on the program's printer, or in a print preview from which
// the user prints it.
#pragma once

#include <QString>

class QWidget;

namespace DocumentPrinting {

// Prints the RTF document as it reads; with `preview` it shows the pages first, modal over
// `owner`. Without a printer nothing is printed, but the preview still shows the pages.
void Print(const QString &rtf, bool preview, QWidget *owner);

} // namespace DocumentPrinting
