// Where the alarm-limit panel goes when the editor opens it in a main window of 1024 x 768.
#include "frmDatabaseEdit_fixture.h"
#include "hierarchy/database_edit_position.h"
#include "hierarchy/forms/frmAlarmSetting.h"
#include "platform/windows/forms_registry.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace AlarmPanelPlacementTest {

class AlarmPanelPlacement : public DatabaseEditTest {
protected:
    void showMainWindow(const QSize &size)
    {
        main->setWindowState(Qt::WindowNoState);
        main->resize(size);
        main->show();
    }

    frmAlarmSetting *openAlarmPanel()
    {
        open();
        click(key('I', mill));
        click(key('M', fan1));
        click(key('D', directionH));
        QTest::mouseClick(editor->cmdSetAlarm, Qt::LeftButton);
        return Forms::firstLoaded<frmAlarmSetting>(QStringLiteral("frmAlarmSetting"));
    }
};

TEST_F(AlarmPanelPlacement, AtTenTwentyFourBySevenSixtyEightThePanelStaysAboveTheStatusBar)
{
    // The editor was closed low in the main window last time: it fits, the taller panel
    // beside it would not.
    DatabaseEdit::savePlacement(QRectF(600, 3800, 8200, 6300));
    showMainWindow(QSize(1024, 768));
    frmAlarmSetting *panel = openAlarmPanel();
    ASSERT_TRUE(panel);
    QWidget *frame = panel->parentWidget();
    ASSERT_TRUE(frame);

    const QRect area = main->MDIClient()->viewport()->rect();
    ASSERT_TRUE(area.contains(editor->parentWidget()->geometry()));
    EXPECT_TRUE(area.contains(frame->geometry()))
        << "the panel at " << frame->geometry().y() << " with " << frame->height()
        << " pixels runs out of the child area of " << area.height();
    // Seen from the main window: its bottom edge is above the status bar's top.
    const QPoint bottom = frame->mapTo(main.get(), QPoint(0, frame->height()));
    EXPECT_LE(bottom.y(), main->statusBar()->geometry().top());
    // It still stands against the editor's right edge.
    EXPECT_EQ(frame->x(), editor->parentWidget()->geometry().right() + 1);
}

} // namespace AlarmPanelPlacementTest
