// The main of the test executables of code without widgets: a QGuiApplication (fonts, images and
// painting) on the offscreen platform. These executables do not link Qt Widgets.
#include "support/test_environment.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    return TestEnvironment::runAllTests(argc, argv, [](int &count, char **arguments) {
        return std::make_unique<QGuiApplication>(count, arguments);
    });
}
