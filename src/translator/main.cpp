// lexorin, the translators' editor of the main program's messages.
#include "platform/windows/forms/qt_prompter.h"
#include "platform/windows/prompter.h"
#include "translator/forms/translator_program.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lexorin"));
    setProgramTitle(QStringLiteral("Lexorin"));
    QtPrompter prompts;
    setPrompter(&prompts);
    return modTranslate::Main();
}
