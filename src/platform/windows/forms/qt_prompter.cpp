/*
 * Puts the program's questions and choices to the user as modal Qt dialogs over the active window.
 * For message, input and file requests, a make* function maps the request's fields onto a dialog;
 * the QtPrompter method runs it with exec and turns the outcome into a result. Folder, colour,
 * font and printer choices go straight to Qt's static dialogs or QPrintDialog. std::nullopt stands
 * for a cancelled choice. RepaintWhenGone guards the message, input and file dialogs. Classic
 * "description|patterns" filter strings become Qt name filters on the way.
 */
#include "platform/windows/forms/qt_prompter.h"

#include "platform/print/forms/program_printer.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QRegularExpression>

namespace {

// This can be null when no window of the program is active; the dialog is then a top-level window.
QWidget *dialogParent() { return QApplication::activeWindow(); }

// Paints the window a dialog stood over again as soon as the dialog is gone. What follows an
// answer (a wait for a database another program holds, a long delete) runs before the event loop
// does, and would leave the dialog's picture standing over the window until it ends.
class RepaintWhenGone {
public:
    // The guard is declared before the dialog, so the dialog is destroyed first and the repaint
    // sees the window without it. The QPointer skips a window destroyed in the meantime.
    explicit RepaintWhenGone(QWidget *parent) : window(parent ? parent->window() : nullptr) {}
    ~RepaintWhenGone()
    {
        // repaint() paints at once rather than queueing an update for the event loop.
        if (window && window->isVisible())
            window->repaint();
    }
    RepaintWhenGone(const RepaintWhenGone &) = delete;
    RepaintWhenGone &operator=(const RepaintWhenGone &) = delete;

private:
    QPointer<QWidget> window;
};

// An empty title falls back to programTitle().
QString effectiveTitle(const QString &title) { return title.isEmpty() ? programTitle() : title; }

QMessageBox::StandardButton standardButton(MsgResult result)
{
    switch (result) {
    case MsgResult::OK: return QMessageBox::Ok;
    case MsgResult::Cancel: return QMessageBox::Cancel;
    case MsgResult::Abort: return QMessageBox::Abort;
    case MsgResult::Retry: return QMessageBox::Retry;
    case MsgResult::Ignore: return QMessageBox::Ignore;
    case MsgResult::Yes: return QMessageBox::Yes;
    case MsgResult::No: return QMessageBox::No;
    }
    // Values outside the listed cases fall back to Ok.
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The Qt form of one classic pattern list "*.a;*.b".
QString qtPatterns(const QString &classic)
{
    QStringList patterns;
    // For "*.txt; *.*;" the parts become "*.txt" and "*", joined as "*.txt *". Input with no
    // patterns gives "*".
    for (const QString &part : classic.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (!p.isEmpty())
            patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    }
    return patterns.isEmpty() ? QStringLiteral("*") : patterns.join(QLatin1Char(' '));
}

std::optional<QString> runFileDialog(const FileRequest &request, bool save)
{
    const RepaintWhenGone repaint(dialogParent());
    auto dialog = makeFileDialog(request, save, dialogParent());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

} // namespace

QStringList qtNameFilters(const QString &classicFilter)
{
    // A bracketed list of wildcards at the end of a description, such as " (*.txt)".
    static const QRegularExpression shownPatterns(QStringLiteral(R"(\s*\([^()]*[*?][^()]*\)\s*$)"));
    // For "Text files (*.txt)|*.txt|All files|*.*" this gives "Text files (*.txt)" and "All files
    // (*)". The shown wildcards are stripped and rebuilt from the pattern part. A trailing part
    // with no partner is ignored, and an empty description leaves only the patterns.
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        description.remove(shownPatterns);
        const QString patterns = qtPatterns(parts[i + 1]);
        filters << (description.isEmpty()
                        ? patterns
                        : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters;
}

std::unique_ptr<QMessageBox> makeMessageBox(const MessageRequest &request, QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(effectiveTitle(request.title));
    box->setTextFormat(Qt::PlainText);
    box->setText(request.text);
    box->setIcon(messageIcon(request.icon));
    const auto buttons = messageButtons(request.buttons);
    QMessageBox::StandardButtons set;
    for (MsgResult b : buttons)
        set |= standardButton(b);
    box->setStandardButtons(set);
    // defaultButton is one-based: 2 with Yes/No picks No. A value of 0 wraps to a huge index, so
    // it, like any index out of range, falls back to the first button.
    const auto index = std::size_t(request.defaultButton - 1);
    box->setDefaultButton(standardButton(index < buttons.size() ? buttons[index] : buttons.front()));
    return box;
}

std::unique_ptr<QInputDialog> makeInputDialog(const InputRequest &request, QWidget *parent)
{
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(effectiveTitle(request.title));
    dialog->setLabelText(request.prompt);
    // The prompt can carry texts from the database; never let it be read as markup.
    for (QLabel *label : dialog->findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    dialog->setTextValue(request.defaultText);
    return dialog;
}

std::unique_ptr<QFileDialog> makeFileDialog(const FileRequest &request, bool save,
                                            QWidget *parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, request.title, request.initialFolder);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Only an open request with fileMustExist insists on an existing file; saves accept any name.
    dialog->setFileMode(!save && request.fileMustExist ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // Qt asks before overwriting by default; the option turns that off.
    if (save && !request.overwritePrompt)
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        // filterIndex is one-based; 0 or an index past the end selects the first filter.
        const qsizetype index = request.filterIndex - 1;
        dialog->selectNameFilter(filters.value(index >= 0 && index < filters.size() ? index : 0));
    }
    QString extension = request.defaultExtension;
    // Leading dots go, so ".txt" becomes "txt"; Qt adds the suffix after a dot of its own.
    while (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    dialog->setDefaultSuffix(extension);
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    return dialog;
}

MsgResult QtPrompter::message(const MessageRequest &request)
{
    const RepaintWhenGone repaint(dialogParent());
    auto box = makeMessageBox(request, dialogParent());
    box->exec();
    // When the clicked button matches none of the request's buttons, for example because no button
    // was clicked, dismissAnswer supplies the answer.
    const auto clicked = box->standardButton(box->clickedButton());
    for (MsgResult b : messageButtons(request.buttons))
        if (standardButton(b) == clicked)
            return b;
    return dismissAnswer(request.buttons);
}

std::optional<QString> QtPrompter::input(const InputRequest &request)
{
    const RepaintWhenGone repaint(dialogParent());
    auto dialog = makeInputDialog(request, dialogParent());
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->textValue();
}

std::optional<QString> QtPrompter::openFile(const FileRequest &request)
{
    return runFileDialog(request, false);
}

std::optional<QString> QtPrompter::saveFile(const FileRequest &request)
{
    return runFileDialog(request, true);
}

std::optional<QString> QtPrompter::chooseFolder(const QString &title, const QString &initialFolder)
{
    const QString folder = QFileDialog::getExistingDirectory(dialogParent(), title, initialFolder);
    // An empty path means the dialog was cancelled.
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::optional<QColor> QtPrompter::chooseColor(const QColor &initial)
{
    const QColor color = QColorDialog::getColor(initial, dialogParent());
    // An invalid colour means the dialog was cancelled.
    if (!color.isValid())
        return std::nullopt;
    return color;
}

std::optional<QFont> QtPrompter::chooseFont(const QFont &initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, dialogParent());
    if (!ok)
        return std::nullopt;
    return font;
}

bool QtPrompter::setUpPrinter()
{
    QPrinter *printer = ProgramPrinter::printer();
    // Without a printer no dialog opens and the answer is false.
    if (!printer)
        return false;
    QPrintDialog dialog(printer, dialogParent());
    return dialog.exec() == QDialog::Accepted;
}
