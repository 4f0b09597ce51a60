// autorun, the start menu of the installation CD.
#include "autorun/forms/Form1.h"
#include "autorun/x11_installer_windows.h"
#include "platform/system/program_folder.h"
#include "platform/windows/forms/qt_prompter.h"
#include "platform/windows/prompter.h"

#include <QApplication>
#include <QScreen>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("autorun"));
    QtPrompter prompts;
    setPrompter(&prompts);
    setProgramTitle(QStringLiteral("Autorun"));
    // The watch looks for the installers' windows on an X11 desktop only.
    std::unique_ptr<AutorunWatch::X11InstallerWindows> windows;
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        windows = std::make_unique<AutorunWatch::X11InstallerWindows>();
    Autorun::Form1 menu(ProgramFolder::path(), windows.get());
    if (const QScreen *screen = QApplication::primaryScreen())
        menu.move(screen->availableGeometry().center() - menu.rect().center());
    menu.show();
    return QApplication::exec();
}
