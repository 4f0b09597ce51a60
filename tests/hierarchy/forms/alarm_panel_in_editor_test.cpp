// The real alarm-limit panel opened by the database editor in the main window.
#include "frmDatabaseEdit_fixture.h"
#include "hierarchy/forms/frmAlarmSetting.h"
#include "platform/windows/forms_registry.h"
#include "support/user_events.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QStatusBar>
#include <vector>

namespace {

// A direction's list that records which direction it was filled for.
class RecordingDirectionList : public DatabaseEdit::ListContribution {
public:
    // The reference ties this list to the fixture's refilled vector. That vector is declared
    // before recordingList, so it is destroyed after the list.
    explicit RecordingDirectionList(std::vector<std::int32_t> &filled) : filled(filled) {}
    // Records each direction the editor asks to fill and reports success; deleting does nothing.
    bool fill(frmDatabaseEdit &, std::int32_t direction) override
    {
        filled.push_back(direction);
        return true;
    }
    void deleteSelected(frmDatabaseEdit &) override {}

private:
    std::vector<std::int32_t> &filled;
};

class AlarmPanelInEditor : public DatabaseEditTest {
protected:
    // The real alarm panel beside a list that records its fills; outlives the editor.
    std::vector<std::int32_t> refilled;
    DatabaseEditContributions recordingList;


    // Looks the panel up by its form name in the registry and takes the first match. Returns null
    // when none is loaded or when the match is not a frmAlarmSetting.
    frmAlarmSetting *panel()
    {
        const QList<QObject *> panels = Forms::byName(QStringLiteral("frmAlarmSetting"));
        return panels.isEmpty() ? nullptr : qobject_cast<frmAlarmSetting *>(panels.first());
    }
};

} // namespace

TEST_F(AlarmPanelInEditor, TheAlarmCommandShowsTheDirectionsLimitsAndClosingStoresEdits)
{
    // The warning limit is stored before the editor opens, so the panel must read it from the
    // database; it shows formatted to two decimals.
    EXPECT_TRUE(db->exec(QStringLiteral("UPDATE Direction SET OverallW = 3.5 WHERE DirectionID = ?"), {directionH}));
    open();
    // Plant, machine and direction are selected in turn, as a user walks down the tree.
    click(key('I', mill));
    click(key('M', fan1));
    click(key('D', directionH));
    ASSERT_TRUE(editor->cmdSetAlarm->isEnabled());
    press(editor->cmdSetAlarm);

    frmAlarmSetting *shown = panel();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->DirectionID(), directionH);
    EXPECT_EQ(shown->txtWarning->text(), QStringLiteral("3.50"));
    EXPECT_EQ(shown->StatusPanel1->text(), QStringLiteral("Mill\\Fan 1\\1A\\H"));
    auto *frame = qobject_cast<QMdiSubWindow *>(shown->parentWidget());
    ASSERT_TRUE(frame) << "a child window of the main window";
    EXPECT_FALSE(frame->isHidden());
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    // Cancel still stores: closing the panel writes the pending danger limit to OverallD.
    UserEvents::retype(shown->txtDanger, QStringLiteral("7"));
    press(shown->cmdCancel);
    EXPECT_FLOAT_EQ(db->scalar(QStringLiteral("SELECT OverallD FROM Direction WHERE DirectionID = ?"),
                               {directionH})
                        .toFloat(),
                    7.0f);
}

TEST_F(AlarmPanelInEditor, ASaveRefillsTheEditorsListOnlyForASelectedDirection)
{
    // The panel's own contributions go in first, then the recording list takes the Direction
    // level's list.
    frmAlarmSetting::AddToDatabaseEditor(recordingList);
    recordingList.addList(DatabaseEdit::Level::Direction,
                          std::make_unique<RecordingDirectionList>(refilled));
    open(recordingList);
    click(key('I', mill));
    click(key('M', fan1));
    click(key('D', directionH));
    press(editor->cmdSetAlarm);
    // Drops any fills recorded while selecting and opening, so only the refills caused by OK are
    // counted.
    refilled.clear();

    frmAlarmSetting *shown = panel();
    ASSERT_TRUE(shown);
    UserEvents::retype(shown->txtWarning, QStringLiteral("1"));
    press(shown->cmdOK);
    EXPECT_EQ(refilled, std::vector<std::int32_t>{directionH});

    // With a machine selected in the editor the list is not the direction's.
    refilled.clear();
    // The panel stays on directionH while the editor now shows the machine, so OK stores the limit
    // yet refills nothing.
    click(key('M', fan1));
    UserEvents::retype(shown->txtWarning, QStringLiteral("2"));
    press(shown->cmdOK);
    EXPECT_TRUE(refilled.empty());
}

TEST_F(AlarmPanelInEditor, ATypedLimitSurvivesAClickOnTheSameDirectionAndIsStoredOnClosing)
{
    const auto overallD = [this] {
        return db->scalar(QStringLiteral("SELECT OverallD FROM Direction WHERE DirectionID = ?"),
                          {directionH})
            .toFloat();
    };
    open();
    click(key('I', mill));
    click(key('M', fan1));
    click(key('D', directionH));
    press(editor->cmdSetAlarm);
    frmAlarmSetting *shown = panel();
    ASSERT_TRUE(shown);

    // A decimal comma, which later stores as 7.5. Selecting the shown direction again keeps the
    // text, and nothing is stored until the panel closes.
    UserEvents::retype(shown->txtDanger, QStringLiteral("7,5"));
    click(key('D', directionH));
    EXPECT_EQ(shown->txtDanger->text(), QStringLiteral("7,5"));
    EXPECT_TRUE(shown->cmdOK->isEnabled());
    EXPECT_FLOAT_EQ(overallD(), 0.0f);

    // The child window's close box closes the panel, which stores the limit first.
    auto *frame = qobject_cast<QMdiSubWindow *>(shown->parentWidget());
    ASSERT_TRUE(frame);
    frame->close();
    EXPECT_FLOAT_EQ(overallD(), 7.5f);
    // Processes deferred deletions, so a panel deleted after the close is gone before panel()
    // searches the registry again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Closing the editor with a panel that holds a typed limit stores it too.
    press(editor->cmdSetAlarm);
    shown = panel();
    ASSERT_TRUE(shown);
    UserEvents::retype(shown->txtDanger, QStringLiteral("8"));
    // Closing the editor also stores the panel's typed limit of 8.
    press(editor->cmdExit);
    EXPECT_FLOAT_EQ(overallD(), 8.0f);
}
