// A Prompter for tests: each dialog the code asks for is checked against a scripted expectation
// and answered from the script, so window and module logic runs offscreen with exact texts.
#pragma once

#include "platform/windows/prompter.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

enum class PromptKind { Message, Input, OpenFile, SaveFile, Folder, Color, Font, Printer };

// One dialog as the code asked for it. Only the members of its kind are filled.
struct SeenPrompt {
    PromptKind kind = PromptKind::Message;
    MessageRequest message;
    InputRequest input;
    FileRequest file;
    QString folderTitle;
    QString initialFolder;
    QColor initialColor;
    QFont initialFont;
};

// Usage:
//   ScopedPrompter prompts;                       // installed until the end of the scope
//   prompts.expectMessage("Exit this program?", MsgButtons::YesNo, MsgIcon::Question, 1,
//                         MsgResult::Yes);
//   ... run the code ...
// A dialog that differs from the next expectation, or that was not expected at all, fails the
// test with both descriptions and gets the safe answer (Cancel, No, or no choice). Expectations
// left unasked fail the test at verifyDone() or destruction.
class ScriptedPrompter : public Prompter {
public:
    ScriptedPrompter() = default;
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter &) = delete;
    ScriptedPrompter &operator=(const ScriptedPrompter &) = delete;

    // An empty title stands for the program's title, on both sides of the comparison.
    ScriptedPrompter &expectMessage(const QString &text, MsgButtons buttons, MsgIcon icon,
                                    int defaultButton, MsgResult answer,
                                    const QString &title = {});
    // answer nullopt: the user cancels.
    ScriptedPrompter &expectInput(const QString &prompt, const QString &title,
                                  std::optional<QString> answer,
                                  const QString &defaultText = {});
    // Title and filter are checked; the rest of the request is in log().
    ScriptedPrompter &expectOpenFile(const QString &title, const QString &filter,
                                     std::optional<QString> answer);
    ScriptedPrompter &expectSaveFile(const QString &title, const QString &filter,
                                     std::optional<QString> answer);
    ScriptedPrompter &expectFolder(const QString &title, std::optional<QString> answer);
    ScriptedPrompter &expectColor(std::optional<QColor> answer);
    ScriptedPrompter &expectFont(std::optional<QFont> answer);
    // accepted: the user closes the printer dialog with OK.
    ScriptedPrompter &expectPrinterSetup(bool accepted);

    // Fails the test for each expectation that was never asked, then forgets them.
    void verifyDone();

    // Every dialog asked for, in order, matched or not.
    const std::vector<SeenPrompt> &log() const { return seen; }
    // The texts of the message boxes shown, in order.
    QStringList messageTexts() const;

    MsgResult message(const MessageRequest &request) override;
    std::optional<QString> input(const InputRequest &request) override;
    std::optional<QString> openFile(const FileRequest &request) override;
    std::optional<QString> saveFile(const FileRequest &request) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &initialFolder) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;
    std::optional<QFont> chooseFont(const QFont &initial) override;
    bool setUpPrinter() override;

    using Prompter::message;

private:
    struct Expectation {
        SeenPrompt prompt;             // what the code should ask
        MsgResult messageAnswer = MsgResult::OK;
        std::optional<QString> textAnswer;
        std::optional<QColor> colorAnswer;
        std::optional<QFont> fontAnswer;
        bool printerAccepted = false;
    };

    // The expectation that matches `actual`, consumed; nullopt after reporting a mismatch or an
    // unexpected dialog.
    std::optional<Expectation> take(const SeenPrompt &actual);
    std::optional<QString> answerFile(PromptKind kind, const FileRequest &request);

    std::deque<Expectation> script;
    std::vector<SeenPrompt> seen;
};

// A ScriptedPrompter installed with setPrompter() for the life of the object. The expectations
// are verified when it goes out of scope.
class ScopedPrompter : public ScriptedPrompter {
public:
    ScopedPrompter();
    ~ScopedPrompter() override;
};
