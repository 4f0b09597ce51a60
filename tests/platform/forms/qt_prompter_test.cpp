/*
 * Checks the Qt prompter helpers. qtNameFilters turns pipe-separated classic filters into Qt name
 * filters. makeMessageBox, makeInputDialog and makeFileDialog build dialogs from request structs
 * without showing them, so the tests read their properties directly. Only the last test shows a
 * window and runs QtPrompter::message for real, answering the modal box from a zero-delay timer
 * that fires inside the box's own event loop. PaintCounter counts the window's paint events to
 * show it is repainted before the answer returns.
 */
#include "platform/windows/forms/qt_prompter.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// The cases give these outcomes: an empty filter yields no list, and "*.*" becomes "*". A
// description with no pattern gains the pattern in parentheses, for example "Route files|*.DRR"
// gives "Route files (*.DRR)". Semicolons between patterns become spaces. An empty description
// leaves the bare pattern. A trailing description without a pattern is dropped, and an empty
// pattern becomes "*".
TEST(QtPrompter, TranslatesClassicFiltersIntoQtNameFilters)
{
    struct Case {
        const char *classic;
        QStringList qt;
    };
    const Case cases[] = {
        {"", {}},
        {"Text files (*.txt)|*.txt|All files (*.*)|*.*",
         {QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")}},
        {"Route files|*.DRR", {QStringLiteral("Route files (*.DRR)")}},
        {"Pictures (*.bmp;*.jpg)|*.bmp; *.jpg", {QStringLiteral("Pictures (*.bmp *.jpg)")}},
        {"Database (old format)|*.lv3", {QStringLiteral("Database (old format) (*.lv3)")}},
        {"|*.tr3", {QStringLiteral("*.tr3")}},
        {"Templates|*.tp7|Dangling", {QStringLiteral("Templates (*.tp7)")}},
        {"Anything|", {QStringLiteral("Anything (*)")}},
    };
    // Streaming the classic string names the failing case in the message.
    for (const Case &c : cases)
        EXPECT_EQ(qtNameFilters(QString::fromUtf8(c.classic)), c.qt) << c.classic;
}

TEST(QtPrompter, MessageBoxCarriesButtonsIconDefaultAndPlainText)
{
    // A QtPrompter is built and left unused; the builders below are free functions given a null
    // parent.
    QtPrompter constructed;
    (void)constructed;
    // The default is given as 2 with Yes, No, Cancel and lands on No, so the number counts buttons
    // from one. The empty title falls back to programTitle(), and Exclamation maps to
    // QMessageBox::Warning.
    auto box = makeMessageBox(MessageRequest{QStringLiteral("<b>Delete?</b>"), {},
                                             MsgButtons::YesNoCancel, MsgIcon::Exclamation, 2},
                              nullptr);
    EXPECT_EQ(box->windowTitle(), programTitle());
    EXPECT_EQ(box->text(), QStringLiteral("<b>Delete?</b>"));
    // Plain text keeps the markup as literal characters, so the box shows the tags rather than
    // bold text.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));

    // A given title replaces the program title; a default of 3 with only OK still leaves Ok as the
    // default.
    auto titled = makeMessageBox(MessageRequest{QStringLiteral("x"), QStringLiteral("OpenServer-"),
                                                MsgButtons::OK, MsgIcon::Critical, 3},
                                 nullptr);
    EXPECT_EQ(titled->windowTitle(), QStringLiteral("OpenServer-"));
    EXPECT_EQ(titled->defaultButton(), titled->button(QMessageBox::Ok));
}

TEST(QtPrompter, InputDialogShowsThePromptAsPlainText)
{
    auto dialog = makeInputDialog(InputRequest{QStringLiteral("Name <i>:</i>"),
                                               QStringLiteral("Tavrel message #4"),
                                               QStringLiteral("Hz")},
                                  nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tavrel message #4"));
    EXPECT_EQ(dialog->labelText(), QStringLiteral("Name <i>:</i>"));
    EXPECT_EQ(dialog->textValue(), QStringLiteral("Hz"));
    // Every QLabel child, not just the prompt, must be plain text; the ASSERT guarantees the loop
    // checks at least one.
    const auto labels = dialog->findChildren<QLabel *>();
    ASSERT_FALSE(labels.isEmpty());
    for (const QLabel *label : labels)
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST(QtPrompter, FileDialogHonoursTheRequest)
{
    FileRequest request;
    request.title = QStringLiteral("Export");
    request.filter = QStringLiteral("Text (*.txt)|*.txt|CSV (*.csv)|*.csv");
    request.filterIndex = 2;
    request.initialFolder = QDir::tempPath();
    request.defaultExtension = QStringLiteral(".csv");
    request.overwritePrompt = true;

    // The second argument true builds a save dialog. Filter index 2 picks the second filter,
    // counting from one. The leading dot of ".csv" is dropped from the suffix, and overwritePrompt
    // leaves DontConfirmOverwrite unset.
    auto save = makeFileDialog(request, true, nullptr);
    EXPECT_EQ(save->windowTitle(), QStringLiteral("Export"));
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save->selectedNameFilter(), QStringLiteral("CSV (*.csv)"));
    EXPECT_EQ(save->defaultSuffix(), QStringLiteral("csv"));
    EXPECT_EQ(save->directory().absolutePath(), QDir(QDir::tempPath()).absolutePath());
    EXPECT_FALSE(save->testOption(QFileDialog::DontConfirmOverwrite));

    request.overwritePrompt = false;
    request.filterIndex = 9;   // out of range: the first filter
    EXPECT_TRUE(makeFileDialog(request, true, nullptr)->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(makeFileDialog(request, true, nullptr)->selectedNameFilter(),
              QStringLiteral("Text (*.txt)"));

    // With false the dialog opens files, and fileMustExist turns that into ExistingFile mode.
    request.fileMustExist = true;
    auto open = makeFileDialog(request, false, nullptr);
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
}

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Returning false lets every event, paints included, still reach the window; the filter only
    // counts.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// Whatever the caller does after the answer (a wait for a locked database, say) runs before the
// event loop; the window under the question is painted again before it, not after it.
TEST(QtPrompter, TheWindowUnderAQuestionIsPaintedAgainBeforeTheAnswerReturns)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    // The window must be exposed before the counter is installed, so its first paints are not
    // counted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PaintCounter counter;
    window.installEventFilter(&counter);

    QtPrompter prompter;
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop inside
    // message(). At that point the box is the active modal widget and gets clicked.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        counter.paints = 0;   // only what comes after the answer counts
    });
    const MsgResult answer = prompter.message(
        MessageRequest{QStringLiteral("Erase this report?"), {}, MsgButtons::YesNo, MsgIcon::Question, 2});
    EXPECT_EQ(answer, MsgResult::Yes);
    // No event loop runs between message() returning and this check, so any counted paint came
    // from within message() after the click.
    EXPECT_GT(counter.paints, 0);
    window.removeEventFilter(&counter);
}
