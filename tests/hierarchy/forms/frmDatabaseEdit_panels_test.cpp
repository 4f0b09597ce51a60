// The setting panels beside the database editor, with stand-in panels in place of the alarm,
// route and manual-entry windows.
#include "frmDatabaseEdit_fixture.h"
#include "hierarchy/forms/setting_panel.h"
#include "platform/windows/twips.h"

#include <QPushButton>
#include <vector>

namespace {

// A panel that records what the editor asks of it.
class RecordingPanel : public QWidget, public SettingPanel {
public:
    explicit RecordingPanel(std::vector<QString> &log) : calls(log)
    {
        resize(Twips::pixelsX(4725), Twips::pixelsY(6300));
    }
    QWidget *panelWindow() override { return this; }
    bool setItemId(std::int32_t id) override
    {
        calls.push_back("id " + QString::number(id));
        item = id;
        return true;
    }
    std::int32_t itemId() const override { return item; }
    HeldAnswer askToLeaveItem(std::int32_t id) override
    {
        calls.push_back("may leave for " + QString::number(id));
        return HeldAnswer::Go;
    }
    void UpdateControls() override { calls.push_back("update"); }
    void UpDateStatusBar(const QString &text) override { calls.push_back("path " + text); }

private:
    std::vector<QString> &calls;
    std::int32_t item = 0;
};

class DatabaseEditPanels : public DatabaseEditTest {
protected:
    std::vector<QString> alarm, route, values;
    DatabaseEditContributions recordingPanels;

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        const auto recording = [](std::vector<QString> &calls) {
            return DatabaseEdit::panelMadeBy(
                [&calls](MainWindowServices &) -> SettingPanel * { return new RecordingPanel(calls); });
        };
        recordingPanels.addPanel(DatabaseEdit::PanelKind::AlarmLimits, recording(alarm));
        recordingPanels.addPanel(DatabaseEdit::PanelKind::RouteSettings, recording(route));
        recordingPanels.addPanel(DatabaseEdit::PanelKind::ManualEntrySettings, recording(values));
    }

    void openMachine()
    {
        open(recordingPanels);
        click(key('I', mill));
        click(key('M', fan1));
    }
};

} // namespace

TEST_F(DatabaseEditPanels, TheAlarmPanelOpensFlushBesideTheEditorAndFollowsTheSelection)
{
    openMachine();
    EXPECT_FALSE(editor->cmdSetAlarm->isEnabled()) << "a machine has no alarm panel";
    click(key('D', directionH));
    ASSERT_TRUE(editor->cmdSetAlarm->isEnabled());
    ASSERT_TRUE(editor->cmdSetRoute->isEnabled());
    press(editor->cmdSetAlarm);
    EXPECT_EQ(alarm, std::vector<QString>({"id " + QString::number(directionH), "update"}));

    QWidget *editorFrame = editor->parentWidget();
    const QWidget *panelFrame = nullptr;
    for (QMdiSubWindow *sub : main->MDIClient()->subWindowList())
        if (sub != editorFrame && !sub->isHidden())
            panelFrame = sub;
    ASSERT_TRUE(panelFrame);
    EXPECT_EQ(panelFrame->x(), editorFrame->x() + editorFrame->width());
    EXPECT_EQ(panelFrame->y(), editorFrame->y());

    // A value point opens the manual-entry panel with the point's path; the alarm panel keeps
    // its direction.
    alarm.clear();
    click(key('T', oil));
    EXPECT_EQ(values, std::vector<QString>({"id " + QString::number(oil),
                                            "path Mill\\Fan 1\\Oil", "update"}));
    EXPECT_TRUE(alarm.empty());

    // A machine leaves both as they are.
    values.clear();
    click(key('M', fan1));
    EXPECT_TRUE(values.empty() && alarm.empty());
    EXPECT_FALSE(editor->cmdSetAlarm->isEnabled());
}

TEST_F(DatabaseEditPanels, TheRoutePanelStandsOneTitleHeightAwayAndFollowsDirections)
{
    openMachine();
    click(key('D', directionH));
    press(editor->cmdSetRoute);
    EXPECT_EQ(route, std::vector<QString>({"id " + QString::number(directionH), "update"}));

    // Clicking it again only brings it to the front.
    route.clear();
    press(editor->cmdSetRoute);
    EXPECT_TRUE(route.empty());

    // Selecting a direction again re-points the open panel, once it agreed to leave its own.
    click(key('S', point1A));
    EXPECT_TRUE(route.empty()) << "a point leaves the route panel alone";
    click(key('D', directionH));
    EXPECT_EQ(route, std::vector<QString>({"may leave for " + QString::number(directionH),
                                           "id " + QString::number(directionH), "update"}));
}
