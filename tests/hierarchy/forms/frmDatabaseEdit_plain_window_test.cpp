// The database editor needs no program main window: opened in a plain bar and child area, it
// lives in that area, uses that bar and opens its trend windows there.
#include "frmDatabaseEdit_fixture.h"
#include "hierarchy/forms/frmDatabaseEdit_main_commands.h"
#include "platform/windows/command_bar.h"
#include "support/plain_main_window.h"
#include "trends/forms/frmTrend.h"

#include <QMdiSubWindow>

namespace {

class DatabaseEditInPlainWindow : public DatabaseEditTest {
protected:
    PlainMainWindow plain;

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        InstallDatabaseEditCommands(plain, main->contributions().databaseEdit);
        plain.ownerWindow().show();
    }

    QList<QWidget *> childWindows()
    {
        QList<QWidget *> windows;
        for (QMdiSubWindow *sub : plain.childArea().subWindowList())
            windows << sub->widget();
        return windows;
    }
};

TEST_F(DatabaseEditInPlainWindow, OpensInTheGivenAreaWithTheGivenBar)
{
    ASSERT_TRUE(plain.run("frmMain.ShowDatabaseEdit"));
    editor = frmDatabaseEdit::loaded();
    ASSERT_TRUE(editor);
    EXPECT_EQ(childWindows(), QList<QWidget *>({editor.data()}));
    EXPECT_TRUE(main->MDIClient()->subWindowList().isEmpty());
    EXPECT_EQ(plain.commandBar().tool("butTVAdd")->caption(), "Add");
    EXPECT_EQ(plain.commandBar().tool("butTVShow")->caption(), "Show");

    // The command opens the one editor again rather than a second one.
    ASSERT_TRUE(plain.run("frmMain.ShowDatabaseEdit"));
    EXPECT_EQ(childWindows().size(), 1);
}

TEST_F(DatabaseEditInPlainWindow, ShowOpensTheTrendInTheSameArea)
{
    ASSERT_TRUE(plain.run("frmMain.ShowDatabaseEdit"));
    editor = frmDatabaseEdit::loaded();
    ASSERT_TRUE(editor);
    click(key('I', mill));
    click(key('M', fan1));
    click(key('S', point1A));
    click(key('D', directionH));
    ASSERT_TRUE(plain.run("frmDatabaseEdit.cmdShow_Click"));

    const QList<QWidget *> windows = childWindows();
    ASSERT_EQ(windows.size(), 2);
    auto *trend = dynamic_cast<frmTrend *>(windows.last());
    ASSERT_TRUE(trend);
    EXPECT_EQ(trend->DirectionID, directionH);
    EXPECT_TRUE(main->MDIClient()->subWindowList().isEmpty());
}

} // namespace
