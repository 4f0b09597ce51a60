/*
 * Holds the program-wide prompter pointer and the default message-box title. It also maps each
 * button set to its answers: the buttons in order, and the answer a box closed without a choice
 * gives.
 */
#include "platform/windows/prompter.h"

#include <QtGlobal>

namespace {
Prompter *installed = nullptr;
QString title = QStringLiteral("Tavrel");
} // namespace

std::vector<MsgResult> messageButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK: return {MsgResult::OK};
    case MsgButtons::OKCancel: return {MsgResult::OK, MsgResult::Cancel};
    case MsgButtons::AbortRetryIgnore: return {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore};
    case MsgButtons::YesNoCancel: return {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
    case MsgButtons::YesNo: return {MsgResult::Yes, MsgResult::No};
    case MsgButtons::RetryCancel: return {MsgResult::Retry, MsgResult::Cancel};
    }
    // Reached only for a value outside the enumerators, which is given the single OK button.
    return {MsgResult::OK};
}

MsgResult dismissAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK: return MsgResult::OK;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    case MsgButtons::OKCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel: return MsgResult::Cancel;
    }
    return MsgResult::Cancel;
}

QString programTitle() { return title; }
void setProgramTitle(const QString &t) { title = t; }

Prompter &prompter()
{
    // qFatal aborts the program, so a missing prompter stops it here instead of dereferencing a
    // null pointer.
    if (!installed)
        qFatal("No prompter installed: a dialog was asked for before the program set one up");
    return *installed;
}

// Only the pointer is stored; nothing here deletes the prompter, so it has to stay alive while
// installed.
void setPrompter(Prompter *p) { installed = p; }
