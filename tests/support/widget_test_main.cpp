// The main of the test executables of windows (forms/ folders and the shell): a QApplication.
// Process-wide state that only windows hold is put back between tests by a reset hook
// (TestEnvironment::addResetHook) added here, before the run.
#include "support/test_environment.h"

#include <QApplication>

int main(int argc, char **argv)
{
    return TestEnvironment::runAllTests(argc, argv, [](int &count, char **arguments) {
        return std::make_unique<QApplication>(count, arguments);
    });
}
