// The Prompter of the running programs: Qt message boxes, input boxes and common dialogs.
#pragma once

#include "platform/windows/prompter.h"

#include <QStringList>
#include <memory>

class QFileDialog;
class QInputDialog;
class QMessageBox;
class QWidget;

class QtPrompter : public Prompter {
public:
    MsgResult message(const MessageRequest &request) override;
    std::optional<QString> input(const InputRequest &request) override;
    std::optional<QString> openFile(const FileRequest &request) override;
    std::optional<QString> saveFile(const FileRequest &request) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &initialFolder) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;
    std::optional<QFont> chooseFont(const QFont &initial) override;
    bool setUpPrinter() override;

    using Prompter::message;
};

// The name filters of a Qt file dialog for a filter written as the classic common dialog takes
// it, "Text files (*.txt)|*.txt|All files (*.*)|*.*": one "Description (patterns)" per pair,
// with ";" between patterns turned into blanks and "*.*" into "*" (on Linux "*.*" would skip
// names without a dot). A pattern list the description already shows in brackets is replaced
// by the real one, so Qt reads the patterns from one place. An unpaired last part is ignored.
QStringList qtNameFilters(const QString &classicFilter);

// The dialogs as the prompter shows them, configured but not yet shown.
std::unique_ptr<QMessageBox> makeMessageBox(const MessageRequest &request, QWidget *parent);
std::unique_ptr<QInputDialog> makeInputDialog(const InputRequest &request, QWidget *parent);
std::unique_ptr<QFileDialog> makeFileDialog(const FileRequest &request, bool save,
                                            QWidget *parent);
