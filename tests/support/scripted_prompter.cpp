/*
 * Checks each dialog the program raises against a queue of scripted expectations and answers it
 * from the one that matches. The expect methods append to the queue. Every prompt method builds a
 * SeenPrompt and passes it to take, which records it, compares it with the front of the queue and
 * reports any difference through gtest. An empty message or input title compares as the program
 * title. Expectations never reached are reported by verifyDone, which the destructor calls.
 */
#include "support/scripted_prompter.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// This gives the dialog kind's name for failure text; the final return covers a value outside the
// enumerators.
const char *kindName(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Message: return "message box";
    case PromptKind::Input: return "input box";
    case PromptKind::OpenFile: return "open-file dialog";
    case PromptKind::SaveFile: return "save-file dialog";
    case PromptKind::Folder: return "folder dialog";
    case PromptKind::Color: return "colour dialog";
    case PromptKind::Font: return "font dialog";
    case PromptKind::Printer: return "printer dialog";
    }
    return "dialog";
}

const char *buttonsName(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK: return "OK";
    case MsgButtons::OKCancel: return "OKCancel";
    case MsgButtons::AbortRetryIgnore: return "AbortRetryIgnore";
    case MsgButtons::YesNoCancel: return "YesNoCancel";
    case MsgButtons::YesNo: return "YesNo";
    case MsgButtons::RetryCancel: return "RetryCancel";
    }
    return "?";
}

const char *iconName(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return "None";
    case MsgIcon::Critical: return "Critical";
    case MsgIcon::Question: return "Question";
    case MsgIcon::Exclamation: return "Exclamation";
    case MsgIcon::Information: return "Information";
    }
    return "?";
}

// An empty title stands for the program title, so a script without a title matches a box that
// passes programTitle() explicitly, and the reverse.
QString effectiveTitle(const QString &title) { return title.isEmpty() ? programTitle() : title; }

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// This shows the same fields that matches compares, so a failure names everything that can differ.
// The initial folder, colour and font appear in neither.
QString describe(const SeenPrompt &p)
{
    QString d = QString::fromLatin1(kindName(p.kind));
    switch (p.kind) {
    case PromptKind::Message:
        // The default button is an int, so it fills %5 through a second arg call, because the
        // multi-argument arg takes only strings.
        d += QStringLiteral("\n    text: %1\n    title: %2\n    buttons: %3, icon: %4, default: %5")
                 .arg(quoted(p.message.text), quoted(effectiveTitle(p.message.title)),
                      QString::fromLatin1(buttonsName(p.message.buttons)),
                      QString::fromLatin1(iconName(p.message.icon)))
                 .arg(p.message.defaultButton);
        break;
    case PromptKind::Input:
        d += QStringLiteral("\n    prompt: %1\n    title: %2\n    default: %3")
                 .arg(quoted(p.input.prompt), quoted(effectiveTitle(p.input.title)),
                      quoted(p.input.defaultText));
        break;
    case PromptKind::OpenFile:
    case PromptKind::SaveFile:
        d += QStringLiteral("\n    title: %1\n    filter: %2")
                 .arg(quoted(p.file.title), quoted(p.file.filter));
        break;
    case PromptKind::Folder:
        d += QStringLiteral("\n    title: %1").arg(quoted(p.folderTitle));
        break;
    case PromptKind::Color:
    case PromptKind::Font:
    case PromptKind::Printer:
        break;
    }
    return d;
}

bool matches(const SeenPrompt &expected, const SeenPrompt &actual)
{
    if (expected.kind != actual.kind)
        return false;
    switch (expected.kind) {
    case PromptKind::Message:
        return expected.message.text == actual.message.text
            && effectiveTitle(expected.message.title) == effectiveTitle(actual.message.title)
            && expected.message.buttons == actual.message.buttons
            && expected.message.icon == actual.message.icon
            && expected.message.defaultButton == actual.message.defaultButton;
    case PromptKind::Input:
        return expected.input.prompt == actual.input.prompt
            && effectiveTitle(expected.input.title) == effectiveTitle(actual.input.title)
            && expected.input.defaultText == actual.input.defaultText;
    case PromptKind::OpenFile:
    case PromptKind::SaveFile:
        // File dialogs compare their titles as given, without the program-title substitution used
        // for boxes.
        return expected.file.title == actual.file.title
            && expected.file.filter == actual.file.filter;
    case PromptKind::Folder:
        return expected.folderTitle == actual.folderTitle;
    case PromptKind::Color:
    case PromptKind::Font:
    case PromptKind::Printer:
        // Colour, font and printer dialogs match on kind alone; their initial values are not
        // compared.
        return true;
    }
    return false;
}

} // namespace

// Any expectation still queued at destruction fails the test.
ScriptedPrompter::~ScriptedPrompter() { verifyDone(); }

ScriptedPrompter &ScriptedPrompter::expectMessage(const QString &text, MsgButtons buttons,
                                                  MsgIcon icon, int defaultButton,
                                                  MsgResult answer, const QString &title)
{
    // An answer that the box's buttons cannot give is reported at once but still queued, so the
    // script keeps the order in which it was written.
    const auto offered = messageButtons(buttons);
    if (std::find(offered.begin(), offered.end(), answer) == offered.end())
        ADD_FAILURE() << "Scripted answer " << int(answer) << " is not a button of a "
                      << buttonsName(buttons) << " message box: " << quoted(text).toStdString();
    Expectation e;
    e.prompt.kind = PromptKind::Message;
    e.prompt.message = MessageRequest{text, title, buttons, icon, defaultButton};
    e.messageAnswer = answer;
    script.push_back(e);
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectInput(const QString &prompt, const QString &title,
                                                std::optional<QString> answer,
                                                const QString &defaultText)
{
    Expectation e;
    e.prompt.kind = PromptKind::Input;
    e.prompt.input = InputRequest{prompt, title, defaultText};
    e.textAnswer = std::move(answer);
    script.push_back(e);
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectOpenFile(const QString &title, const QString &filter,
                                                   std::optional<QString> answer)
{
    Expectation e;
    e.prompt.kind = PromptKind::OpenFile;
    e.prompt.file.title = title;
    e.prompt.file.filter = filter;
    e.textAnswer = std::move(answer);
    script.push_back(e);
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectSaveFile(const QString &title, const QString &filter,
                                                   std::optional<QString> answer)
{
    // The expectation is built as an open-file one and then relabelled, so both kinds share one
    // layout.
    expectOpenFile(title, filter, std::move(answer));
    script.back().prompt.kind = PromptKind::SaveFile;
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectFolder(const QString &title,
                                                 std::optional<QString> answer)
{
    Expectation e;
    e.prompt.kind = PromptKind::Folder;
    e.prompt.folderTitle = title;
    e.textAnswer = std::move(answer);
    script.push_back(e);
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectColor(std::optional<QColor> answer)
{
    Expectation e;
    e.prompt.kind = PromptKind::Color;
    e.colorAnswer = answer;
    script.push_back(e);
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectFont(std::optional<QFont> answer)
{
    Expectation e;
    e.prompt.kind = PromptKind::Font;
    e.fontAnswer = std::move(answer);
    script.push_back(e);
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectPrinterSetup(bool accepted)
{
    Expectation e;
    e.prompt.kind = PromptKind::Printer;
    e.printerAccepted = accepted;
    script.push_back(e);
    return *this;
}

void ScriptedPrompter::verifyDone()
{
    // Each leftover expectation is its own failure. Clearing the queue afterwards stops a later
    // call, such as the destructor's after an explicit verifyDone, from reporting the same ones
    // twice.
    for (const Expectation &e : script)
        ADD_FAILURE() << "Expected " << describe(e.prompt).toStdString()
                      << "\n  but it was never shown";
    script.clear();
}

QStringList ScriptedPrompter::messageTexts() const
{
    QStringList texts;
    for (const SeenPrompt &p : seen)
        if (p.kind == PromptKind::Message)
            texts << p.message.text;
    return texts;
}

std::optional<ScriptedPrompter::Expectation> ScriptedPrompter::take(const SeenPrompt &actual)
{
    // Every prompt is recorded before matching, so seen and messageTexts include unexpected and
    // mismatched dialogs. number is the 1-based position among all prompts shown.
    seen.push_back(actual);
    const int number = int(seen.size());
    // With nothing scripted, the caller gets nullopt and falls back to its own default answer.
    if (script.empty()) {
        ADD_FAILURE() << "Unexpected dialog #" << number << ": " << describe(actual).toStdString();
        return std::nullopt;
    }
    Expectation next = script.front();
    if (matches(next.prompt, actual)) {
        script.pop_front();
        return next;
    }
    // A dialog of the expected kind with other texts stands in for the expected one, so that one
    // wrong text gives one failure; a dialog of another kind leaves the script where it is.
    if (next.prompt.kind == actual.kind)
        script.pop_front();
    ADD_FAILURE() << "Dialog #" << number << " differs from the script.\n  Expected "
                  << describe(next.prompt).toStdString() << "\n  Actual "
                  << describe(actual).toStdString();
    // Any mismatch answers nullopt, so the scripted answer is never given to a dialog it was not
    // meant for.
    return std::nullopt;
}

MsgResult ScriptedPrompter::message(const MessageRequest &request)
{
    SeenPrompt p;
    p.kind = PromptKind::Message;
    p.message = request;
    const auto e = take(p);
    // An unmatched message box gets dismissAnswer for its buttons instead of a scripted answer.
    return e ? e->messageAnswer : dismissAnswer(request.buttons);
}

std::optional<QString> ScriptedPrompter::input(const InputRequest &request)
{
    SeenPrompt p;
    p.kind = PromptKind::Input;
    p.input = request;
    const auto e = take(p);
    // To the caller, a scripted nullopt answer and an unmatched prompt look the same.
    return e ? e->textAnswer : std::nullopt;
}

// Open and save dialogs share this path; kind decides which expectation can match.
std::optional<QString> ScriptedPrompter::answerFile(PromptKind kind, const FileRequest &request)
{
    SeenPrompt p;
    p.kind = kind;
    p.file = request;
    const auto e = take(p);
    return e ? e->textAnswer : std::nullopt;
}

std::optional<QString> ScriptedPrompter::openFile(const FileRequest &request)
{
    return answerFile(PromptKind::OpenFile, request);
}

std::optional<QString> ScriptedPrompter::saveFile(const FileRequest &request)
{
    return answerFile(PromptKind::SaveFile, request);
}

std::optional<QString> ScriptedPrompter::chooseFolder(const QString &title,
                                                      const QString &initialFolder)
{
    SeenPrompt p;
    p.kind = PromptKind::Folder;
    p.folderTitle = title;
    // The initial folder is kept in seen for a test to read, but it takes no part in matching.
    p.initialFolder = initialFolder;
    const auto e = take(p);
    return e ? e->textAnswer : std::nullopt;
}

std::optional<QColor> ScriptedPrompter::chooseColor(const QColor &initial)
{
    SeenPrompt p;
    p.kind = PromptKind::Color;
    p.initialColor = initial;
    const auto e = take(p);
    return e ? e->colorAnswer : std::nullopt;
}

std::optional<QFont> ScriptedPrompter::chooseFont(const QFont &initial)
{
    SeenPrompt p;
    p.kind = PromptKind::Font;
    p.initialFont = initial;
    const auto e = take(p);
    return e ? e->fontAnswer : std::nullopt;
}

bool ScriptedPrompter::setUpPrinter()
{
    SeenPrompt p;
    p.kind = PromptKind::Printer;
    const auto e = take(p);
    // An unmatched printer dialog counts as not accepted.
    return e && e->printerAccepted;
}

// The prompter is installed through setPrompter for the object's lifetime. Its destructor runs
// before ~ScriptedPrompter, so the prompter is set to nullptr before leftover expectations are
// reported.
ScopedPrompter::ScopedPrompter() { setPrompter(this); }

ScopedPrompter::~ScopedPrompter() { setPrompter(nullptr); }
