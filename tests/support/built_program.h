// The programs of the build started by a test: found in the program folder of the build
// (TAVREL_TEST_BIN, or the build's own when unset) and run offscreen.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <gtest/gtest.h>

namespace BuiltProgram {

// The path of the built program `name` ("autorun", "lexorin", ...).
QString path(const QString &name);

// The test's environment with Qt's offscreen platform.
QProcessEnvironment offscreenEnvironment();

// Starts `program` in `environment` and succeeds when it is still running `ms` milliseconds
// later (it neither crashed nor ended on its own); the program is ended either way.
testing::AssertionResult keepsRunning(const QString &program,
                                      const QProcessEnvironment &environment, int ms = 1500);

} // namespace BuiltProgram
