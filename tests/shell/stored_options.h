// Reading and writing the per-user settings and Tavrel.ini keys of the options in tests.
#pragma once

#include "platform/system/profile_file.h"
#include "platform/system/settings.h"
#include "shared/ini_settings.h"

#include <QString>

namespace StoredOptions {

// A per-user setting of "Tavrel", "(missing)" when there is none.
inline QString setting(const char *section, const char *key)
{
    return Settings::GetSetting(QStringLiteral("Tavrel"), QString::fromLatin1(section),
                                QString::fromLatin1(key), QStringLiteral("(missing)"));
}

inline void store(const char *section, const char *key, const char *value)
{
    Settings::SaveSetting(QStringLiteral("Tavrel"), QString::fromLatin1(section),
                          QString::fromLatin1(key), QString::fromLatin1(value));
}

// A key of Tavrel.ini in the program folder, "(missing)" when there is none.
inline QString ini(const char *section, const char *key)
{
    return ProfileFile::readString(modGeneral::ProgramIniFilePath(), QString::fromLatin1(section),
                                   QString::fromLatin1(key), QStringLiteral("(missing)"));
}

} // namespace StoredOptions
