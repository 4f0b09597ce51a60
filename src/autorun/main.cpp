// autorun, the start menu of the installation CD.
#include "autorun/forms/Form1.h"
#include "platform/system/program_folder.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("autorun"));
    Autorun::Form1 menu(ProgramFolder::path());
    if (const QScreen *screen = QApplication::primaryScreen())
        menu.move(screen->availableGeometry().center() - menu.rect().center());
    menu.show();
    return QApplication::exec();
}
