// An installation for the checker's window tests: a folder of files (one with the expected
// version, one older, one without version information, one missing, one not flagged) and the
// data file that lists them.
#pragma once

#include "checker/forms/frmMain.h"
#include "checker/pe_fixture.h"
#include "checker/system_file_fixture.h"
#include "support/locale_guard.h"
#include "support/scripted_prompter.h"
#include "support/window_clicks.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace CheckerWindowFixture {

class Installation : public EnglishLocaleTest {
protected:
    void SetUp() override
    {
        files = filesDir.path() + QLatin1Char('/');
        setup = {programDir.path(), QStringLiteral("Linux Test (x64)")};
        PeFixture::VersionLayout layout;
        layout.tables.front().strings.push_back({QStringLiteral("FileDescription"), QStringLiteral("Good library")});
        layout.tables.front().strings.push_back({QStringLiteral("ProductName"), QStringLiteral("Tools")});
        layout.tables.front().strings.push_back({QStringLiteral("Comments"), QString()});
        ASSERT_TRUE(PeFixture::writeFile(files + QStringLiteral("Good.dll"), PeFixture::image(layout)));
        ASSERT_TRUE(PeFixture::writeFile(files + QStringLiteral("Old.dll"), PeFixture::image(PeFixture::VersionLayout{})));
        ASSERT_TRUE(PeFixture::writeFile(files + QStringLiteral("Plain.txt"), "plain text"));
    }

    // The data file with the five rows, all under the files folder.
    void writeDataFile(const QVariant &checkNumber = CheckerData::CheckNumber)
    {
        SystemFileFixture::DataFile file(programDir.path());
        file.info(checkNumber, 1);
        using SystemFileFixture::Row;
        file.add(Row(QStringLiteral("Good.dll"), files, true, true, QStringLiteral("1.2.3.4"), 99999.0));
        file.add(Row(QStringLiteral("Old.dll"), files, true, true, QStringLiteral("2.0"), 99999.0));
        file.add(Row(QStringLiteral("Skip.dll"), files, false));
        file.add(Row(QStringLiteral("plain.TXT"), files, true, false));
        file.add(Row(QStringLiteral("Gone.dll"), files, true, true, QStringLiteral("1.0"), 0.0));
    }

    QTemporaryDir programDir;
    QTemporaryDir filesDir;
    QString files;
    CheckerSetup setup;
};

inline QTreeWidgetItem *row(Corvello::frmMain &window, int index)
{
    return window.lvList->topLevelItem(index);
}

// Presses "Create Log", chooses `log` in the save dialog and takes the message that says it was
// written; returns the log's lines (split at their CR LF ends).
inline QStringList createLog(Corvello::frmMain &window, ScriptedPrompter &prompts, const QString &log)
{
    prompts.expectSaveFile(QStringLiteral("Create log file..."), QStringLiteral("System log file (*.txt)|*.txt"), log);
    prompts.expectMessage(QStringLiteral("File: ") + log + QStringLiteral(" successfully created!"), MsgButtons::OK,
                          MsgIcon::Information, 1, MsgResult::OK);
    EXPECT_TRUE(WindowClicks::press(window.cmdBrowse));
    prompts.verifyDone();
    QFile file(log);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
}

} // namespace CheckerWindowFixture
