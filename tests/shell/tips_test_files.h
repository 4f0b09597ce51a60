// Tips files and the "Options" settings of the tip of the day, as its tests write and read them.
#pragma once

#include "platform/system/settings.h"
#include "support/test_environment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace TipsTestFiles {

// A per-user setting of "Tavrel" "Options"; `fallback` when there is none.
inline QString option(const QString &key, const QString &fallback = QString())
{
    return Settings::GetSetting(QStringLiteral("Tavrel"), QStringLiteral("Options"), key,
                                fallback);
}

inline void storeOption(const QString &key, const QString &value)
{
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("Options"), key, value);
}

// The tips file of a language in the program folder.
inline QString languageFile(int language)
{
    return QDir(TestEnvironment::programFolder())
        .filePath(QStringLiteral("Tavrel_TIP%1.txt").arg(language));
}

// Writes a file with exactly these bytes, replacing what was there.
inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace TipsTestFiles
