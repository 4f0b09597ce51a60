// The main of the test executables of windows (forms/ folders and the shell): a QApplication,
// and the widget registries put back between tests like the rest of the process state.
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "support/test_environment.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The database editor's installed panels and commands.
    TestEnvironment::addResetHook([] {
        frmDatabaseEdit::panelFactories() = {};
        frmDatabaseEdit::extensions() = {};
    });
    return TestEnvironment::runAllTests(argc, argv, [](int &count, char **arguments) {
        return std::make_unique<QApplication>(count, arguments);
    });
}
