// Every message box, question, input box and common dialog of the suite goes through a Prompter,
// so that window logic runs offscreen in tests with exact texts and scripted answers.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>
#include <vector>

enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
// The answer of a message box, numbered as the classic message-box results.
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The buttons of a message box, in the order the default button counts them (1, 2, 3).
std::vector<MsgResult> messageButtons(MsgButtons buttons);
// The answer of a box that is closed without a choice: Cancel where there is one, else No,
// Abort or OK.
MsgResult dismissAnswer(MsgButtons buttons);

struct MessageRequest {
    QString text;
    QString title;              // empty: the program's title
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 1;      // 1, 2 or 3: which button has the focus
};

struct InputRequest {
    QString prompt;
    QString title;              // empty: the program's title
    QString defaultText;
};

// A common open or save dialog. The filter is written as the classic common dialog takes it:
// "Text files (*.txt)|*.txt|All files (*.*)|*.*".
struct FileRequest {
    QString title;
    QString filter;
    int filterIndex = 1;
    QString initialFolder;
    QString fileName;
    QString defaultExtension;
    bool overwritePrompt = false;   // save dialogs: ask before replacing a file
    bool fileMustExist = false;     // open dialogs
};

class Prompter {
public:
    virtual ~Prompter() = default;

    virtual MsgResult message(const MessageRequest &request) = 0;
    // The typed text, or nullopt when the user cancelled.
    virtual std::optional<QString> input(const InputRequest &request) = 0;
    // The chosen path, or nullopt when the user cancelled.
    virtual std::optional<QString> openFile(const FileRequest &request) = 0;
    virtual std::optional<QString> saveFile(const FileRequest &request) = 0;
    virtual std::optional<QString> chooseFolder(const QString &title, const QString &initialFolder) = 0;
    virtual std::optional<QColor> chooseColor(const QColor &initial) = 0;
    virtual std::optional<QFont> chooseFont(const QFont &initial) = 0;
    // The printer dialog on the program's printer, whose choice later printing and page reads
    // follow. True when the user accepted it.
    virtual bool setUpPrinter() = 0;

    // Shorthand for the common message box.
    MsgResult message(const QString &text, MsgButtons buttons = MsgButtons::OK,
                      MsgIcon icon = MsgIcon::None, int defaultButton = 1,
                      const QString &title = {})
    {
        return message(MessageRequest{text, title, buttons, icon, defaultButton});
    }
};

// The title a message box gets when its caller names none.
QString programTitle();
void setProgramTitle(const QString &title);

// The prompter of the running program. Programs install a QtPrompter at start; tests a
// ScriptedPrompter. Without one installed, every call fails loudly (abort) rather than guessing.
Prompter &prompter();
void setPrompter(Prompter *prompter);
