// Gives every test a fresh program folder (TAVREL_HOME), settings, data and runtime folder,
// and puts the shared state back to its start-up values.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QCoreApplication;

namespace TestEnvironment {

// The program folder of the running test.
QString programFolder();
// The per-user settings folder of the running test.
QString settingsFolder();

// Hooks that put a subsystem's process-wide state back between tests.
void addResetHook(std::function<void()> hook);

// Runs every test of the executable inside the application that makeApplication builds (after
// gtest has taken its arguments), each with a fresh environment. The mains call this.
using ApplicationFactory = std::function<std::unique_ptr<QCoreApplication>(int &argc, char **argv)>;
int runAllTests(int argc, char **argv, const ApplicationFactory &makeApplication);

} // namespace TestEnvironment
