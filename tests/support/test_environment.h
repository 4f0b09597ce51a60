// Gives every test a fresh program folder (TAVREL_HOME), settings, data and runtime folder,
// and puts the shared state back to its start-up values.
#pragma once

#include <QString>
#include <functional>

namespace TestEnvironment {

// The program folder of the running test.
QString programFolder();
// The per-user settings folder of the running test.
QString settingsFolder();

// Hooks that put a subsystem's process-wide state back between tests.
void addResetHook(std::function<void()> hook);

} // namespace TestEnvironment
