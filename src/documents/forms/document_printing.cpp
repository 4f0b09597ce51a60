/*
 * Prints an RTF text either straight to the program's printer or through a modal print preview.
 * The preview renders the document again on each paint request. When the program has no printer,
 * the preview uses a high-resolution printer of its own.
 */
#include "documents/forms/document_printing.h"

#include "platform/print/forms/program_printer.h"
#include "platform/rtf/rich_text.h"

#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QWidget>
#include <QPrinter>
#include <memory>

namespace DocumentPrinting {

void Print(const QString &rtf, bool preview, QWidget *owner)
{
    RichText::SafeTextDocument document;
    RichText::setRtf(document, rtf);
    QPrinter *printer = ProgramPrinter::printer();
    if (!preview) {
        if (printer)
            document.print(printer);
        return;
    }
    // Holds only the fallback printer, for the dialog's lifetime; the program's own printer is not
    // owned here.
    std::unique_ptr<QPrinter> spare;
    if (!printer) {
        spare = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = spare.get();
    }
    QPrintPreviewDialog dialog(printer, owner);
    // Large enough to read a page: most of the screen the editor is on.
    if (const QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen())
        dialog.resize(screen->availableGeometry().size() * 0.8);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter *target) { document.print(target); });
    dialog.exec();
}

} // namespace DocumentPrinting
