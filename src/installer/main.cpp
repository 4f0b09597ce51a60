// Ambrin, the service-pack installer: installs the service pack beside it over the installed
// main program.
#include "installer/forms/frmServicePack.h"
#include "platform/system/program_folder.h"
#include "platform/windows/forms/qt_prompter.h"
#include "platform/windows/prompter.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ambrin"));
    setProgramTitle(QStringLiteral("Ambrin"));
    QtPrompter prompts;
    setPrompter(&prompts);
    frmServicePack window(ProgramFolder::path());
    window.show();
    return app.exec();
}
