// Tavrel, the main program: vibration-based condition monitoring of rotating machinery.
#include "platform/windows/forms/qt_prompter.h"
#include "platform/windows/prompter.h"
#include "shared/printer_page.h"
#include "shell/forms/default_printer.h"
#include "shell/forms/program.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrel"));
    QtPrompter prompts;
    setPrompter(&prompts);
    SetPrinterReader(DefaultPrinter::read);

    // The program lives in the main window until the user ends it there; every connection is
    // closed by the time the run returns, while the application object still lives.
    return modGeneral::RunProgram();
}
