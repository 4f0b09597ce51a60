// The password that the program gives every Oracle database user it creates and connects with.
#pragma once

#include <QString>

// The per-user setting "Database" "ServerPassword" of the application "Tavrel", or
// kDefaultServerPassword when the setting is missing. Read it at each use; never log or show it.
QString serverPassword();

inline constexpr char kDefaultServerPassword[] = "QJZ";
