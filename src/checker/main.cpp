// Corvello, the installation checker: compares the files of an installation with the list in
// SystemFile.dat beside it and writes a check log.
#include "checker/forms/frmMain.h"
#include "platform/windows/forms/qt_prompter.h"
#include "platform/windows/prompter.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvello"));
    setProgramTitle(QStringLiteral("Corvello"));
    QtPrompter prompts;
    setPrompter(&prompts);
    Corvello::frmMain window(runningSystemSetup());
    window.show();
    return QApplication::exec();
}
