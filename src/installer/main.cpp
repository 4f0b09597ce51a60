// Ambrin, the service-pack installer: installs the service pack beside it over the installed
// main program.
#include "installer/forms/frmServicePack.h"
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
    // The cabinet lies beside the installer itself (in the download folder of the main program,
    // or on the installation CD), wherever the main program's folder is.
    frmServicePack window(QCoreApplication::applicationDirPath());
    window.show();
    return app.exec();
}
