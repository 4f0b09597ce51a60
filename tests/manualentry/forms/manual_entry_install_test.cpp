// The database editor's value list of a manual-entry point on a real database: the Delete key
// deletes the selected values together with the mark of the alarm status, and values that could
// not be read are said in the list's place.
#include "hierarchy/forms/frmDatabaseEdit_fixture.h"
#include "measurements/alarm_status.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/list_items.h"
#include "support/refused_alarm_mark.h"
#include "support/user_events.h"

#include <QLabel>

#include <QTest>

namespace {

class ValueListDeleteTest : public DatabaseEditTest {
protected:
    int gauge = 0;

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        gauge = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder, BearType1, "
                       "CoefBSF1, CoefFTF1, CoefFTF2) VALUES (?, 'Gauge', '1', 3, 'bar', 10, 8, 12)",
                       {fan1});
    }

    int addValue(double day, float value)
    {
        return insert("INSERT INTO MEData (PointID, MeasDate, TransDate, MEValue) VALUES (?, ?, ?, ?)",
                      {gauge, day, day, value});
    }

    ListItems &list() { return editor->lvListView->list(); }

    // Clicks the rows of these keys as the user selects them: the first alone, the others with
    // Ctrl. The window must be shown.
    void clickValueRows(const QStringList &keys)
    {
        ListItemsView *view = editor->lvListView;
        for (int i = 0; i < keys.size(); ++i) {
            const QModelIndex cell = list().model()->index(list().indexOf(keys[i]), 0);
            ASSERT_TRUE(cell.isValid()) << keys[i].toStdString();
            QTest::mouseClick(view->viewport(), Qt::LeftButton,
                              i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              view->visualRect(cell).center());
        }
        UserEvents::settle();
    }

    static QString valueRow(int id) { return QStringLiteral("HP") + QString::number(id); }
};

} // namespace

// The values and the mark land together or not at all: a mark the database refuses keeps the
// values, in the database and the list, and the user is told why.
TEST_F(ValueListDeleteTest, DeletedValuesCarryTheirAlarmMarkOrStay)
{
    main->show();
    open();
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "mark refused" : "mark written");
        const int kept = addValue(45001, 3);
        const int first = addValue(45002, 4);
        const int second = addValue(45003, 5);
        ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, false));
        if (refused) {
            ASSERT_TRUE(RefusedAlarmMark::install(*db)) << db->lastError().toStdString();
        }
        const QString record = RefusedAlarmMark::rowsOf(*db);
        click(key('I', mill));
        click(key('M', fan1));
        click(key('H', gauge));
        ASSERT_EQ(list().rowCount(), 3);
        clickValueRows({valueRow(first), valueRow(second)});
        ASSERT_EQ(list().selectedKeys().size(), 2);
        // The clicks make the list the pane that Delete works on, in an editor that has not
        // shown a direction's list before.
        ASSERT_EQ(editor->paneMarker(), QStringLiteral("List"));

        prompts.expectMessage("Delete this measurement(s)?", MsgButtons::YesNo,
                              MsgIcon::Exclamation, 1, MsgResult::Yes);
        if (refused)
            prompts.expectMessage(RefusedAlarmMark::Told, MsgButtons::OK, MsgIcon::Critical, 1,
                                  MsgResult::OK, "DeleteMEValue");
        QTest::keyClick(editor->lvListView, Qt::Key_Delete);
        prompts.verifyDone();

        EXPECT_EQ(count("SELECT COUNT(*) FROM MEData WHERE DataID IN (?, ?)", {first, second}),
                  refused ? 2 : 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM MEData WHERE DataID = ?", {kept}), 1);
        EXPECT_EQ(bool(list().row(valueRow(first))), refused);
        EXPECT_EQ(bool(list().row(valueRow(second))), refused);
        EXPECT_TRUE(list().row(valueRow(kept)));
        if (refused)
            EXPECT_EQ(RefusedAlarmMark::rowsOf(*db), record);
        else
            EXPECT_TRUE(modONLINE::ReadAlarmStatus(*db)->FlagMustUpdate);
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM MEData")));
    }
}

// Values the database could not read (here their table is out of reach, no lock) are not a point
// without values: the reason stands in the list's place, Show is off, and the next
// click on it once the table is back reads them.
TEST_F(ValueListDeleteTest, ValuesThatCouldNotBeReadAreSaidInTheListsPlace)
{
    addValue(45001, 3);
    addValue(45002, 4);
    main->show();
    open();
    click(key('I', mill));
    click(key('M', fan1));
    ASSERT_TRUE(db->execDirect("ALTER TABLE MEData RENAME TO MEDataAway"));
    click(key('H', gauge));
    EXPECT_TRUE(editor->lblListUnread->isVisibleTo(editor));
    EXPECT_TRUE(editor->lblListUnread->text().contains("MEData")) << editor->lblListUnread->text().toStdString();
    EXPECT_EQ(list().rowCount(), 0);
    EXPECT_FALSE(editor->cmdShow->isEnabled());

    ASSERT_TRUE(db->execDirect("ALTER TABLE MEDataAway RENAME TO MEData"));
    QTest::mouseClick(editor->lblListUnread, Qt::LeftButton);
    UserEvents::settle();
    EXPECT_FALSE(editor->lblListUnread->isVisibleTo(editor));
    EXPECT_EQ(list().rowCount(), 2);
}
