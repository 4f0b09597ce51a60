// The print preview of every report: the pages of the report document with the preview's own
// tools (pages, zoom, print) and the buttons that carry the report to the word processor or into
// a PDF file. A report producer fills the document, then shows the window modally.
#pragma once

#include "platform/print/report_document.h"
#include "platform/rtf/rich_text_document.h"

#include <QDialog>
#include <QPrinter>
#include <functional>
#include <memory>

class QPrintPreviewWidget;
class QTextDocument;
class QToolBar;
class QToolButton;

class frmPrintPreview : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintPreview(QWidget *owner = nullptr);
    ~frmPrintPreview() override;

    // The page of the program's printer (A4 without one), with the program's page margins.
    static ReportDocument::Page printerPage();

    // The document the report is built in; its page is the printer's page.
    ReportDocument &VSPrinter1() { return report; }
    // The work area in which producers put the report's rich text together.
    RichTextDocument &rtPreview() { return preview; }

    // Lays the document out anew and shows its pages (showing the window does it too).
    void refresh();
    // Shows the window modally and returns when the user has closed it.
    void showModal();
    int pageCount() const;

    // Prints the report on the program's printer. Without a printer the user is told so and
    // offered the PDF export instead.
    void cmdPrint_Click();
    // Sends the report to the word processor.
    void cmdExport2Word_Click();
    // Asks for a file name and writes the report there as PDF.
    void cmdExportPdf_Click();

    // Whether a printer is set up; the program's printer is asked unless a check is installed
    // (an empty one puts that back).
    using PrinterCheck = std::function<bool()>;
    void setPrinterCheck(PrinterCheck check) { printerCheck = std::move(check); }

    QPrintPreviewWidget &previewWidget() { return *pages; }
    QToolButton &printButton() { return *print; }
    QToolButton &exportButton() { return *export2Word; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void paintPages(QPrinter *printer);
    void switchExportOff();

    ReportDocument report;
    RichTextDocument preview;
    QPrinter printer;
    QPrintPreviewWidget *pages = nullptr;
    PrinterCheck printerCheck;
    QToolButton *print = nullptr;
    QToolButton *export2Word = nullptr;
    QToolButton *exportPdf = nullptr;
};
