// The print preview window: the pages of a report, its closing and its exports.
#include "platform/system/word_processor.h"
#include "reports/forms/frmPrintPreview.h"
#include "shell/startup_modal.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"

#include <QFile>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

// A click on a button of the shown preview, which is then closed.
void clickWhileShown(frmPrintPreview &window, const char *button)
{
    // The callback runs only once the preview is up. The missing-button check reports without
    // dereferencing null, and the close lets showModal return.
    whenModalShown<frmPrintPreview>([button](frmPrintPreview &shown) {
        auto *pressed = shown.findChild<QToolButton *>(QString::fromLatin1(button));
        EXPECT_TRUE(pressed && pressed->isVisible()) << button;
        if (pressed)
            QTest::mouseClick(pressed, Qt::LeftButton);
        shown.close();
    });
    window.showModal();
}

// The document is built between StartDoc and EndDoc, and EndDoc's result is checked so that a
// failed build shows here rather than as an empty preview.
void fill(ReportDocument &report, int lines)
{
    report.StartDoc();
    for (int i = 0; i < lines; ++i)
        report.addParagraph(QString("line %1").arg(i));
    EXPECT_TRUE(report.EndDoc());
}

} // namespace

TEST(frmPrintPreview, ShowsTheReportsPagesAndClosesWithItsExportOff)
{
    frmPrintPreview window;
    EXPECT_EQ(window.windowTitle(), "Print preview");
    // 200 paragraphs are enough to need more than one page.
    fill(window.VSPrinter1(), 200);
    // An export file is set before showing; the window must clear it on close.
    window.VSPrinter1().setExportFile(TestEnvironment::programFolder() + "/Report1.rtf");
    int pages = 0;
    // The page count is read inside the callback because the pages exist only while showModal
    // runs.
    whenModalShown<frmPrintPreview>([&pages](frmPrintPreview &shown) {
        pages = shown.pageCount();
        shown.close();
    });
    window.showModal();
    EXPECT_GT(pages, 1);
    EXPECT_TRUE(window.VSPrinter1().exportFile().isEmpty());
}

TEST(frmPrintPreview, TheExportButtonOpensTheReportInTheWordProcessor)
{
    QStringList opened;
    // The opener is replaced so that no real application starts; it records the opened path, and
    // it is reset at the end for later tests.
    WordProcessor::setOpener([&opened](const QUrl &url) {
        opened.append(url.toLocalFile());
        return true;
    });
    frmPrintPreview window;
    fill(window.VSPrinter1(), 3);
    clickWhileShown(window, "cmdExport2Word");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QFile::exists(opened[0]));
    WordProcessor::setOpener({});
}

TEST(frmPrintPreview, ExportsToAPdfFileTheUserNames)
{
    ScopedPrompter prompts;
    const QString pdf = TestEnvironment::programFolder() + "/report.pdf";
    // The scripted save dialog answers with this path; the second round answers with no file, as
    // if cancelled.
    prompts.expectSaveFile("Print preview", "PDF (*.pdf)|*.pdf", pdf);
    frmPrintPreview window;
    fill(window.VSPrinter1(), 3);
    clickWhileShown(window, "cmdExportPdf");
    EXPECT_GT(QFile(pdf).size(), 0);

    prompts.expectSaveFile("Print preview", "PDF (*.pdf)|*.pdf", std::nullopt);
    clickWhileShown(window, "cmdExportPdf");
}

TEST(frmPrintPreview, PrintWithoutAPrinterSaysSoAndOffersThePdfExport)
{
    const struct {
        MsgResult answer;
        bool exported;
    } cases[] = {{MsgResult::Yes, true}, {MsgResult::No, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.answer));
        const QString pdf = TestEnvironment::programFolder() + "/printed.pdf";
        // The file is removed first so that a PDF left from the Yes round cannot pass the No
        // round.
        QFile::remove(pdf);
        ScopedPrompter prompts;
        prompts.expectMessage("No printer is set up. Export the report as PDF instead?",
                              MsgButtons::YesNo, MsgIcon::Question, 1, c.answer);
        if (c.exported)
            prompts.expectSaveFile("Print preview", "PDF (*.pdf)|*.pdf", pdf);
        frmPrintPreview window;
        // The printer check reports no printer, so the print button must ask the question.
        window.setPrinterCheck([] { return false; });
        fill(window.VSPrinter1(), 3);
        whenModalShown<frmPrintPreview>([](frmPrintPreview &shown) {
            QTest::mouseClick(&shown.printButton(), Qt::LeftButton);
            shown.close();
        });
        window.showModal();
        prompts.verifyDone();
        QFile written(pdf);
        // The file must open and begin with the PDF header exactly when the user answered Yes.
        EXPECT_EQ(written.open(QIODevice::ReadOnly) && written.read(4) == "%PDF", c.exported);
    }
}
