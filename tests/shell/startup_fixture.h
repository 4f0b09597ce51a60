// The program folder that the start-up steps need to reach the main window: the demo database
// that a new connection registry makes the active one.
#pragma once

#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

inline void copyDemoDatabase()
{
    const QString demo = ProgramFolder::file(QStringLiteral("\\Data\\TDemo.lv3"));
    QDir().mkpath(QFileInfo(demo).path());
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVREL_BIN_DIR "/Data/TDemo.lv3"), demo));
}
