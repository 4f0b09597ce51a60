// Brennik, the firmware loader: writes a new firmware image into the instrument.
#include "loader/forms/frmProgLoader.h"
#include "loader/loader_program_device.h"
#include "platform/windows/forms/qt_prompter.h"
#include "platform/windows/prompter.h"

#include <QApplication>

// Brennik starts with its prompter and title set, then runs the loader window on the device and
// clock that MakeProgramDevice supplies.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brennik"));
    QtPrompter prompts;
    // `prompts` stays alive on main's stack until exec returns, so it outlives the window that
    // asks through it.
    setPrompter(&prompts);
    setProgramTitle(QStringLiteral("Brennik"));

    // `converter` is declared before `window`, so it is destroyed after it; the window keeps
    // references to its device and clock.
    LoaderDevice::ProgramDevice converter = LoaderDevice::MakeProgramDevice();
    frmProgLoader window(*converter.device, *converter.clock);
    // When Form_Load fails, the program exits with code 1 before the event loop starts.
    if (!window.Form_Load())
        return 1;
    return QApplication::exec();
}
