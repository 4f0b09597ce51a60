// The program folder that the start-up steps need to reach the main window: the demo database
// that a new connection registry makes the active one; and a scripted prompter.
#pragma once

#include "platform/system/program_folder.h"
#include "support/scripted_prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

class StartupFixture : public testing::Test {
protected:
    ScopedPrompter prompts;

    void SetUp() override
    {
        const QString demo = ProgramFolder::file(QStringLiteral("\\Data\\TDemo.lv3"));
        QDir().mkpath(QFileInfo(demo).path());
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAVREL_BIN_DIR "/Data/TDemo.lv3"), demo));
    }
};
