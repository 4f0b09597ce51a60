/*
 * Builds the print preview window around a report document, a rich text work area and a
 * high-resolution printer that takes the program printer's name and page layout. The preview
 * widget asks for pages through paintRequested. paintPages then renders the report into a fresh
 * text document and prints it onto the target, which is the preview's own printer both for showing
 * and for printing. refresh repeats this, and showEvent calls it so that the pages are laid out
 * once the window is visible. The Word and PDF exports read the report directly, and every way of
 * leaving the window clears the report's export file.
 */
#include "reports/forms/frmPrintPreview.h"

#include "platform/print/forms/program_printer.h"
#include "platform/windows/icon_theme.h"
#include "platform/windows/prompter.h"
#include "platform/print/report_rendering.h"
#include "platform/rtf/rich_text.h"
#include "reports/word_export.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

using ModShare::TranslateMessage;

namespace {

// The report page from the printer's paper (A4 without a printer), with the program's margins.
ReportDocument::Page pageOf(const QPrinter *printer)
{
    // fullRect is the whole sheet in points, margins included; without a printer the rectangle is
    // null.
    const QRectF paper = printer ? printer->pageLayout().fullRect(QPageLayout::Point) : QRectF();
    const PrinterPageRecord &record = globals().PrinterPage;
    ReportDocument::Page page;
    if (paper.width() > 0 && paper.height() > 0) {
        // Points times 20 give twips: A4's 595.3 × 841.9 points become about 11906 × 16838. A
        // sheet of zero size leaves the Page's own width and height.
        page.width = paper.width() * 20;
        page.height = paper.height() * 20;
    }
    // A margin of zero or less becomes 1440 twips, one inch; the record is read as left, right,
    // top, bottom.
    const auto margin = [](float value) { return value > 0 ? double(value) : 1440.0; };
    page.leftMargin = margin(record.Margins[0]);
    page.rightMargin = margin(record.Margins[1]);
    page.topMargin = margin(record.Margins[2]);
    page.bottomMargin = margin(record.Margins[3]);
    return page;
}

// A flat, auto-raised button whose text sits beside the icon and doubles as its tooltip.
QToolButton *toolButton(QWidget *parent, const char *icon, const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setIcon(IconTheme::icon(QString::fromLatin1(icon)));
    button->setText(text);
    button->setToolTip(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

} // namespace

frmPrintPreview::frmPrintPreview(QWidget *owner) : QDialog(owner), printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(TranslateMessage(QStringLiteral("Print preview"), 207));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Only the name and page layout are copied; without a program printer the local printer keeps
    // its defaults.
    if (QPrinter *chosen = ProgramPrinter::printer()) {
        printer.setPrinterName(chosen->printerName());
        printer.setPageLayout(chosen->pageLayout());
    }
    report.setPage(pageOf(&printer));
    // With full page on, drawing starts at the sheet's corner, so the report's own margins place
    // the text, not the printer's.
    printer.setFullPage(true);

    auto *tools = new QHBoxLayout;
    export2Word = toolButton(this, "x-office-document",
                             QStringLiteral("Word"));
    export2Word->setObjectName(QStringLiteral("cmdExport2Word"));
    exportPdf = toolButton(this, "document-export", QStringLiteral("PDF"));
    exportPdf->setObjectName(QStringLiteral("cmdExportPdf"));
    print = toolButton(this, "document-print", TranslateMessage(QStringLiteral("Print"), 189));
    print->setObjectName(QStringLiteral("cmdPrint"));
    auto *zoomIn = toolButton(this, "zoom-in", QStringLiteral("+"));
    auto *zoomOut = toolButton(this, "zoom-out", QStringLiteral("-"));
    for (QToolButton *button : {print, export2Word, exportPdf, zoomIn, zoomOut})
        tools->addWidget(button);
    tools->addStretch();

    pages = new QPrintPreviewWidget(&printer, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(tools);
    layout->addWidget(pages, 1);

    connect(pages, &QPrintPreviewWidget::paintRequested, this, &frmPrintPreview::paintPages);
    connect(print, &QToolButton::clicked, this, &frmPrintPreview::cmdPrint_Click);
    connect(zoomIn, &QToolButton::clicked, pages, [this] { pages->zoomIn(); });
    connect(zoomOut, &QToolButton::clicked, pages, [this] { pages->zoomOut(); });
    connect(export2Word, &QToolButton::clicked, this, &frmPrintPreview::cmdExport2Word_Click);
    connect(exportPdf, &QToolButton::clicked, this, &frmPrintPreview::cmdExportPdf_Click);
    // The preview opens at its owner's size, or at 800 × 600 without one.
    if (owner)
        resize(owner->size());
    else
        resize(800, 600);
}

frmPrintPreview::~frmPrintPreview() = default;

// Uses the program's printer, which may be null.
ReportDocument::Page frmPrintPreview::printerPage() { return pageOf(ProgramPrinter::printer()); }

void frmPrintPreview::paintPages(QPrinter *target)
{
    // A new document on every paint lays out the report's current contents again.
    RichText::SafeTextDocument doc;
    ReportRendering::render(report, doc);
    doc.print(target);
}

void frmPrintPreview::refresh() { pages->updatePreview(); }

int frmPrintPreview::pageCount() const { return pages->pageCount(); }

void frmPrintPreview::showModal() { exec(); }

void frmPrintPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    refresh();
}

void frmPrintPreview::cmdPrint_Click()
{
    // An installed check wins; an empty std::function tests false, so the program printer is
    // asked.
    const bool printerSetUp = printerCheck ? printerCheck() : ProgramPrinter::printer() != nullptr;
    if (printerSetUp) {
        pages->print();
        return;
    }
    // Printing without a printer would end silently; the PDF file is the nearest thing to paper.
    if (prompter().message(QStringLiteral("No printer is set up. Export the report as PDF instead?"),
                           MsgButtons::YesNo, MsgIcon::Question, 1)
        == MsgResult::Yes)
        cmdExportPdf_Click();
}

void frmPrintPreview::cmdExport2Word_Click()
{
    // The hand-over tells the user itself what could not be written or opened.
    std::ignore = modPrint::SendReportToWord(report);
}

void frmPrintPreview::cmdExportPdf_Click()
{
    FileRequest request;
    request.title = TranslateMessage(QStringLiteral("Print preview"), 207);
    request.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
    request.overwritePrompt = true;
    request.defaultExtension = QStringLiteral("pdf");
    // An empty result means the user cancelled the dialog, and nothing is written.
    const std::optional<QString> path = prompter().saveFile(request);
    if (!path)
        return;
    QString error;
    // writePdf fills error on failure, and that text is shown as a critical message.
    if (!ReportRendering::writePdf(report, *path, &error)) {
        MessageRequest failed;
        failed.text = error;
        failed.icon = MsgIcon::Critical;
        prompter().message(failed);
    }
}

// An empty file name switches the export off; it runs from both closeEvent and done, so each way
// out reaches it.
void frmPrintPreview::switchExportOff() { report.setExportFile(QString()); }

void frmPrintPreview::closeEvent(QCloseEvent *event)
{
    switchExportOff();
    QDialog::closeEvent(event);
}

void frmPrintPreview::done(int result)
{
    switchExportOff();
    QDialog::done(result);
}
