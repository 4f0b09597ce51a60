/*
 * Keeps the installed Prompter and the program title in file-level state that every caller shares.
 */
#include "platform/prompter.h"

#include <QtGlobal>

namespace {
Prompter *installed = nullptr;
QString title = QStringLiteral("Tavrel");
} // namespace

QString programTitle() { return title; }
void setProgramTitle(const QString &t) { title = t; }

Prompter &prompter()
{
    // Asking for the prompter before setPrompter stops the program through qFatal, so no null
    // reference is ever returned.
    if (!installed)
        qFatal("No prompter installed: a dialog was asked for before the program set one up");
    return *installed;
}

void setPrompter(Prompter *p) { installed = p; }
