// The database editor's measurement list on a real database: buttons, sorting, the baseline
// toggle, deleting measurements and the trend window of Show.
#include "frmDatabaseEdit_fixture.h"
#include "hierarchy/forms/frmDatabaseEdit_measurement_list.h"
#include "measurements/alarm_status.h"
#include "platform/windows/command_bar.h"
#include "platform/views/forms/list_items_view.h"
#include "trends/forms/frmTrend.h"
#include "hierarchy/forms/frmAlarmSetting.h"
#include "measurements/measurement_list.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/twips.h"
#include "shared/data_changes.h"
#include "support/refused_alarm_mark.h"
#include "support/user_events.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Rows are dated at Day plus a small offset, so a larger offset is a later measurement; negative
// offsets give dates before Day.
constexpr double Day = 45000;   // a day number; the rows below are a few days after it

} // namespace

// Builds measurement rows for direction H of the shared fixture and drives the editor's
// measurement list with real clicks, keys and header presses; the helpers read back the list, the
// baseline marks and the open trend windows.
class MeasurementListTest : public DatabaseEditTest {
protected:
    // Writes one measurement with fixed values into the given table, with both dates at Day +
    // `day` and BaseLine 1 or 0, and returns the result of insert, which the tests use as the
    // row's DataID. The table name is pasted into the SQL, so only the literal table names below
    // are passed.
    int addRow(const char *table, double day, bool baseline = false)
    {
        // TotalRMSV is 2.5 here, the figure later tests read in the Value column when they compare
        // against rows they changed.
        return insert((std::string("INSERT INTO ") + table
                       + " (DirectionID, MeasDate, TransDate, BC, UnitCode, AverageCode, "
                         "TotalRMSD, TotalRMSV, TotalRMSA, TotalPeakD, TotalPeakV, TotalPeakA, "
                         "FlagByte, BaseLine) VALUES (?, ?, ?, 0.1, 1, 0, 0.01, 2.5, 0.5, 0.014, "
                         "3.5, 0.7, 0, ?)")
                          .c_str(),
                      {directionH, Day + day, Day + day, baseline ? 1 : 0});
    }
    // Spectra live in Data and show in the list with keys starting "SP", time signals "TS" and
    // envelopes "EN", as row() builds them.
    int addSpectrum(double day, bool baseline = false) { return addRow("Data", day, baseline); }
    int addTimeSignal(double day, bool baseline = false)
    {
        return addRow("TimeSignalData", day, baseline);
    }
    int addEnvelope(double day, bool baseline = false)
    {
        return addRow("EnvelopeData", day, baseline);
    }

    // Opens the editor on direction "H" of point "1A".
    void openDirection()
    {
        // The clicks go down from the plant to the machine to the direction, and the last one
        // makes direction H's measurements the list's content.
        open();
        click(key('I', mill));
        click(key('M', fan1));
        click(key('D', directionH));
    }

    // The model-side list behind the view: rows, keys, selection and sort state are all read from
    // it rather than from the widget.
    ListItems &list() { return editor->lvListView->list(); }

    // Selects the rows of these keys alone with clicks: the first alone, the others with Ctrl.
    void select(const QStringList &keys)
    {
        // Fails the test if a key has no shown row; the count check then proves only these rows
        // are selected and none is left over from an earlier selection.
        ASSERT_TRUE(WindowClicks::clickRows(editor->lvListView, keys));
        ASSERT_EQ(list().selectedKeys().size(), keys.size());
    }

    // A click with the right button on the row of this key, which opens the popup menu; the
    // menu is closed again unless `keepOpen`.
    void rightClickRow(const QString &k, bool keepOpen = false)
    {
        // The right button is expected to open a popup menu, so it is closed here unless the
        // caller still wants to click one of its entries.
        ASSERT_TRUE(WindowClicks::clickRows(editor->lvListView, {k}, Qt::RightButton))
            << k.toStdString();
        if (!keepOpen)
            WindowClicks::closePopup();
    }

    // A click on the header of a column, as the user sorts.
    void clickHeader(int column)
    {
        ASSERT_TRUE(WindowClicks::clickHeader(editor->lvListView, column));
    }

    // A double click on the row of this key as the user makes it (the main window shown), and
    // the turn of the event loop that reads the click in it.
    void doubleClick(const QString &k)
    {
        // The cell is found through the key's current position in column 0, so the double click
        // hits the row even after a sort has moved it.
        ASSERT_TRUE(UserEvents::doubleClick(editor->lvListView,
                                            list().model()->index(list().indexOf(k), 0)))
            << k.toStdString();
        // Lets the event loop deliver the click and any work it queues before the test reads the
        // database.
        UserEvents::settle();
    }

    // A list key is the kind prefix followed by the DataID, for example row("SP", 12) gives
    // "SP12".
    static QString row(const char *kind, int id) { return QString::fromLatin1(kind) + QString::number(id); }

    // Column 5 holds the baseline mark; the tests expect either "BASELINE" or an empty text.
    QString baselineColumn(const QString &k) { return list().row(k).columnText(5); }

    QList<int> baselines(const char *table)
    {
        QList<int> ids;
        // Ordered by DataID so the result compares stably with a QList; a failed query leaves the
        // list empty through the guard in the loop.
        const auto rows = db->query(QStringLiteral("SELECT DataID FROM ") + QLatin1String(table)
                                    + QStringLiteral(" WHERE BaseLine <> 0 ORDER BY DataID"));
        for (int i = 0; rows && i < rows->size(); ++i)
            ids << rows->value(i, 0).toInt();
        return ids;
    }

    QList<frmTrend *> trendWindows()
    {
        QList<frmTrend *> windows;
        // Only the MDI sub windows whose widget is a frmTrend are kept, so the editor's own window
        // and any others are skipped.
        for (QMdiSubWindow *sub : main->MDIClient()->subWindowList())
            if (auto *trend = dynamic_cast<frmTrend *>(sub->widget()))
                windows << trend;
        return windows;
    }
};

TEST_F(MeasurementListTest, ADirectionListsItsMeasurementsNewestFirstWithTheButtonsOfAClick)
{
    // The older spectrum at day 1 is the baseline, and the newer one at day 3 must come first in
    // the list.
    const int older = addSpectrum(1, true);
    const int newer = addSpectrum(3);
    openDirection();
    ASSERT_EQ(list().rowCount(), 2);
    EXPECT_EQ(list().rowAt(0).key(), row("SP", newer));
    EXPECT_EQ(editor->lvListView->model()->rowCount(), 2) << "the view shows the list";
    EXPECT_TRUE(editor->cmdShow->isEnabled());

    select({row("SP", older)});
    EXPECT_EQ(editor->paneMarker(), QStringLiteral("List"));
    // A baseline selected alone cannot be deleted, while a selection that also holds another row
    // enables Delete again, as the next check shows.
    EXPECT_FALSE(editor->cmdDelete->isEnabled()) << "a baseline selected alone";
    EXPECT_FALSE(editor->cmdRename->isEnabled());
    EXPECT_TRUE(editor->cmdShow->isEnabled());

    select({row("SP", older), row("SP", newer)});
    EXPECT_TRUE(editor->cmdDelete->isEnabled()) << "two selected, one of them the baseline";

    select({row("SP", newer)});
    EXPECT_TRUE(editor->cmdDelete->isEnabled());
}

TEST_F(MeasurementListTest, ValuesStoredElsewhereShowInTheListOfTheirDirection)
{
    addSpectrum(1);
    openDirection();
    ASSERT_EQ(list().rowCount(), 1);

    const int stored = addSpectrum(2);
    // Another direction's change leaves the list as it is.
    dataChanges().announceStored(true, directionH + 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(list().rowCount(), 1);

    // The same news is announced twice; a list of exactly two rows shows the second announcement
    // adds no duplicate.
    dataChanges().announceStored(true, directionH);
    dataChanges().announceStored(true, directionH);
    QCoreApplication::processEvents();
    ASSERT_EQ(list().rowCount(), 2);
    EXPECT_TRUE(list().keys().front().endsWith(QString::number(stored)))
        << list().keys().front().toStdString();
}

// A direction's list whose read a table refused (not a lock: a table the database lacks), be it
// the last statement of the fill or one before it, and be it read at a click on the direction or
// after values were stored elsewhere, says why in the list's place and shows no row of the
// tables read before it; the next click once the table is back lists them all.
TEST_F(MeasurementListTest, AListATableRefusedSaysWhyInItsPlaceAndShowsNoPartOfIt)
{
    const int spectrum = addSpectrum(1);
    const int envelope = addEnvelope(2);
    const QStringList whole{row("EN", envelope), row("SP", spectrum)};
    openDirection();
    ASSERT_EQ(list().keys(), whole);
    // Each case removes one table: TimeSignalData is read after the others and EnvelopeData before
    // it, at a click or after stored values.
    struct Case {
        const char *table;
        bool afterStore;   // read again for values stored elsewhere, not at a click
    };
    for (const Case c : {Case{"TimeSignalData", false}, Case{"EnvelopeData", false},
                         Case{"TimeSignalData", true}}) {
        SCOPED_TRACE(std::string(c.table) + (c.afterStore ? " after a store" : " at a click"));
        // Renaming leaves the table missing, which is a refused read rather than a lock; the
        // rename back below restores it.
        ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(c.table)));
        if (c.afterStore) {
            dataChanges().announceStored(true, directionH);
            UserEvents::settle();
        } else {
            // Clicking the machine and then the direction again forces the direction's list to be
            // read once more.
            click(key('M', fan1));
            click(key('D', directionH));
        }
        EXPECT_TRUE(editor->lblListUnread->isVisibleTo(editor));
        EXPECT_TRUE(editor->lblListUnread->text().contains(c.table, Qt::CaseInsensitive))
            << editor->lblListUnread->text().toStdString();
        EXPECT_EQ(list().rowCount(), 0);

        ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE Gone RENAME TO %1").arg(c.table)));
        // A click on the explanation label is the way the list is read again here; afterwards the
        // label must hide and every row be back.
        QTest::mouseClick(editor->lblListUnread, Qt::LeftButton);
        UserEvents::settle();
        EXPECT_FALSE(editor->lblListUnread->isVisibleTo(editor));
        EXPECT_EQ(list().keys(), whole);
    }
}

TEST_F(MeasurementListTest, AnEmptyListOnlySetsTheMarker)
{
    openDirection();
    // Delete is enabled by hand so the test can see that a click in the empty list leaves it as it
    // was.
    editor->cmdDelete->setEnabled(true);
    QWidget *space = editor->lvListView->viewport();
    UserEvents::click(space);   // on the empty list
    UserEvents::settle();
    EXPECT_EQ(editor->paneMarker(), QStringLiteral("List"));
    EXPECT_TRUE(editor->cmdDelete->isEnabled());
    // An unexpected question would fail through the prompts fixture, and the double click on empty
    // space must mark no baseline.
    QTest::keyClick(editor->lvListView, Qt::Key_Delete);   // no question is asked
    QTest::mouseDClick(space, Qt::LeftButton, {}, space->rect().center());
    UserEvents::settle();
    EXPECT_TRUE(baselines("Data").isEmpty());
}

TEST_F(MeasurementListTest, AColumnClickSortsByItAndFlipsTheOrder)
{
    addSpectrum(1);
    addSpectrum(2);
    openDirection();
    // A freshly filled list sorts newest first, which is descending.
    EXPECT_EQ(list().sortOrder(), Qt::DescendingOrder);
    clickHeader(2);
    EXPECT_TRUE(list().sorted());
    EXPECT_EQ(list().sortKey(), 2);
    EXPECT_EQ(list().sortOrder(), Qt::AscendingOrder);
    // The shown date sorts by the hidden day number.
    clickHeader(0);
    EXPECT_EQ(list().sortKey(), 4);
    EXPECT_EQ(list().sortOrder(), Qt::DescendingOrder);
}

TEST_F(MeasurementListTest, DatesSortByTheirDayNumberAndValuesByTheirValue)
{
    using namespace UserEvents;
    // A date of another century (stored by an older program) and values of one to three digits.
    const int now = addSpectrum(1);
    // A row at day number 401000, far above Day, so it is the newest; every value is 10.
    const int far = insert("INSERT INTO Data (DirectionID, MeasDate, TransDate, BC, UnitCode, "
                           "AverageCode, TotalRMSD, TotalRMSV, TotalRMSA, TotalPeakD, TotalPeakV, "
                           "TotalPeakA, FlagByte, BaseLine) VALUES (?, 401000, 401000, 0.1, 1, 0, "
                           "10, 10, 10, 10, 10, 10, 0, 0)",
                           {directionH});
    // A row one day before Day, with every value raised to 100, making it the oldest and the
    // largest.
    const int old = addSpectrum(-1);
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE Data SET TotalRMSD = 100, TotalRMSV = 100, "
                                        "TotalRMSA = 100, TotalPeakD = 100, TotalPeakV = 100, "
                                        "TotalPeakA = 100 WHERE DataID = ?"),
                         {old}));
    openDirection();
    EXPECT_EQ(list().keys(), QStringList({row("SP", far), row("SP", now), row("SP", old)}))
        << "newest first";

    // Clicks on the headers, as the user sorts.
    clickHeader(1);   // Value, ascending: 2.50, 10.00, 100.00
    EXPECT_EQ(list().keys(), QStringList({row("SP", now), row("SP", far), row("SP", old)}));
    clickHeader(0);   // Date Time, flipped to descending by day number
    EXPECT_EQ(list().keys(), QStringList({row("SP", far), row("SP", now), row("SP", old)}));
    // A second click on the same header reverses the order: oldest first, the far date last.
    clickHeader(0);
    EXPECT_EQ(list().keys(), QStringList({row("SP", old), row("SP", now), row("SP", far)}));
}

TEST_F(MeasurementListTest, AHugeValueIsElidedInABoundedColumnAndShownWholeInItsTooltip)
{
    const int huge = addSpectrum(1);
    addSpectrum(2);
    // 3e38 is close to the largest float, so its printed text exceeds the bounded Value column.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE Data SET TotalRMSD = 3e38, TotalRMSV = 3e38, "
                                        "TotalRMSA = 3e38, TotalPeakD = 3e38, TotalPeakV = 3e38, "
                                        "TotalPeakA = 3e38 WHERE DataID = ?"),
                         {huge}));
    openDirection();
    // The main window is shown so column widths and cell rectangles have real sizes.
    main->show();
    UserEvents::settle();
    ListItemsView *view = editor->lvListView;
    view->fitColumns();
    const QString text = list().row(row("SP", huge)).columnText(1);
    // The whole value is expected in the text, starting "30000000" and longer than 39 characters,
    // not in exponent form.
    EXPECT_TRUE(text.startsWith(QStringLiteral("30000000")) && text.size() > 39) << text.toStdString();
    // The column width may not exceed the maximum held in twips once it is converted to pixels.
    EXPECT_LE(view->columnWidth(1), Twips::pixelsX(modDatabase::ValueColumnMaxWidth));
    const QModelIndex cell = list().model()->index(list().indexOf(row("SP", huge)), 1);
    ASSERT_TRUE(view->textElided(cell));
    const QPoint at = view->visualRect(cell).center();
    // A tooltip event at the centre of the elided cell must show the whole text rather than the
    // shortened one.
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), text);
    QToolTip::hideText();
}

TEST_F(MeasurementListTest, ADoubleClickMovesAndClearsTheBaseline)
{
    // Spectra on days 1, 2 and 3 with the first as baseline, and a time signal on day 2 sharing
    // the second spectrum's date.
    const int first = addSpectrum(1, true);
    const int second = addSpectrum(2);
    const int signal = addTimeSignal(2);
    addSpectrum(3);
    openDirection();
    main->show();
    UserEvents::settle();
    const QString secondKey = row("SP", second);
    const int position = list().indexOf(secondKey);

    select({secondKey});
    // Enabled by hand so the test sees the double click turn Delete off once the selected row
    // becomes the baseline.
    editor->cmdDelete->setEnabled(true);
    doubleClick(secondKey);
    // The baseline moves: the day-1 spectrum loses its mark and the day-2 spectrum gets it.
    EXPECT_EQ(baselines("Data"), QList<int>{second}) << "the former baseline was cleared";
    EXPECT_EQ(baselines("TimeSignalData"), QList<int>{signal}) << "with the signal of its date";
    EXPECT_FALSE(editor->cmdDelete->isEnabled());
    EXPECT_EQ(baselineColumn(secondKey), QStringLiteral("BASELINE"));
    EXPECT_TRUE(baselineColumn(row("SP", first)).isEmpty());
    // The selection is checked against whatever row now sits at the old position, so the row the
    // user double clicked stays selected after the list is redrawn.
    EXPECT_EQ(list().selectedKeys(), QStringList{list().rowAt(position).key()});

    // Clearing leaves the Delete button as it was.
    editor->cmdDelete->setEnabled(true);
    // A double click on the current baseline clears it, and Delete keeps the state it was given.
    doubleClick(list().rowAt(position).key());
    EXPECT_TRUE(baselines("Data").isEmpty());
    EXPECT_TRUE(baselineColumn(secondKey).isEmpty());
    EXPECT_TRUE(editor->cmdDelete->isEnabled());
    EXPECT_EQ(list().selectedKeys(), QStringList{list().rowAt(position).key()});
}

TEST_F(MeasurementListTest, ADoubleClickTogglesAnEnvelopeBaselineAndLeavesTimeSignalsAlone)
{
    const int envelope = addEnvelope(1);
    const int signal = addTimeSignal(2);
    openDirection();
    main->show();
    UserEvents::settle();

    // A time signal takes no baseline from a double click; an envelope toggles its own mark on and
    // off.
    doubleClick(row("TS", signal));
    EXPECT_TRUE(baselines("TimeSignalData").isEmpty());

    doubleClick(row("EN", envelope));
    EXPECT_EQ(baselines("EnvelopeData"), QList<int>{envelope});
    EXPECT_EQ(baselineColumn(row("EN", envelope)), QStringLiteral("BASELINE"));
    doubleClick(row("EN", envelope));
    EXPECT_TRUE(baselines("EnvelopeData").isEmpty());
}

TEST_F(MeasurementListTest, TheDeleteKeyDeletesTheSelectedMeasurementsButNotTheBaseline)
{
    struct Case {
        MsgResult answer;
        const char *kinds;   // the kinds of the selected rows that are not the baseline
        bool marked;         // the alarm-status record needs an update afterwards
    };
    // The first case answers No and must keep the target and leave the alarm status unmarked; the
    // others answer Yes, and only spectra and envelopes mark it.
    const Case cases[] = {
        {MsgResult::No, "SP", false},
        {MsgResult::Yes, "TS", false},   // a time signal carries no alarm level
        {MsgResult::Yes, "SP", true},
        {MsgResult::Yes, "EN", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kinds);
        // Each pass adds a fresh baseline and target; the tables are emptied at the end of the
        // pass so ids and rows never carry over.
        const int baseline = addSpectrum(1, true);
        const int target = QString::fromLatin1(c.kinds) == "TS"   ? addTimeSignal(2)
                           : QString::fromLatin1(c.kinds) == "EN" ? addEnvelope(2)
                                                                  : addSpectrum(2);
        const char *table = QString::fromLatin1(c.kinds) == "TS"   ? "TimeSignalData"
                            : QString::fromLatin1(c.kinds) == "EN" ? "EnvelopeData"
                                                                   : "Data";
        // The alarm status starts unmarked so FlagMustUpdate afterwards shows what this delete
        // alone did.
        EXPECT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, false));
        // The first pass opens the editor; later passes click the direction again so the list is
        // read with the new rows.
        if (!editor)
            openDirection();
        else
            click(key('D', directionH));
        select({row("SP", baseline), row(c.kinds, target)});

        prompts.expectMessage("Delete this measurement(s)?", MsgButtons::YesNo,
                              MsgIcon::Exclamation, 1, c.answer);
        // The selection holds the baseline as well, so the delete must skip it while removing the
        // target.
        QTest::keyClick(editor->lvListView, Qt::Key_Delete);
        prompts.verifyDone();

        const bool deleted = c.answer == MsgResult::Yes;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)
                            + QStringLiteral(" WHERE DataID = ?"),
                        {target}),
                  deleted ? 0 : 1);
        EXPECT_EQ(!list().row(row(c.kinds, target)), deleted);
        // The baseline survives every answer, both in the Data table and in the list.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Data WHERE DataID = ?", {baseline}), 1);
        EXPECT_TRUE(list().row(row("SP", baseline)));
        EXPECT_EQ(modONLINE::ReadAlarmStatus(*db)->FlagMustUpdate, c.marked);
        EXPECT_TRUE(db->exec(QStringLiteral("DELETE FROM Data")));
        EXPECT_TRUE(db->exec(QStringLiteral("DELETE FROM TimeSignalData")));
        EXPECT_TRUE(db->exec(QStringLiteral("DELETE FROM EnvelopeData")));
    }
}

// Deleted values that may change an alarm level go with the mark of the alarm status or not at
// all: a mark the database refuses keeps the measurements, in the database and the list, and
// the user is told why. A time signal carries no level and needs no mark.
TEST_F(MeasurementListTest, DeletedValuesCarryTheirAlarmMarkOrStay)
{
    struct Case {
        const char *kind;
        // When refused is set, RefusedAlarmMark::install is expected to make the database refuse
        // writes of the alarm status.
        bool refused;   // the database refuses every write of the alarm status
        bool deleted;
    };
    const Case cases[] = {
        {"SP", false, true},
        {"SP", true, false},
        {"EN", true, false},
        {"TS", true, true},
    };
    // The cases share one opened editor, and each reloads the list through the machine and
    // direction clicks.
    main->show();
    openDirection();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << (c.refused ? ", mark refused" : ", mark written"));
        const QString kind = QString::fromLatin1(c.kind);
        const auto add = [&](double day) {
            return kind == "TS" ? addTimeSignal(day) : kind == "EN" ? addEnvelope(day) : addSpectrum(day);
        };
        const int other = add(1);
        const int target = add(2);
        const QString table = kind == "TS" ? "TimeSignalData" : kind == "EN" ? "EnvelopeData" : "Data";
        // A trap from the previous case is removed first, and the status is reset so each case
        // starts unmarked.
        ASSERT_TRUE(RefusedAlarmMark::remove(*db));
        ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, false));
        if (c.refused) {
            ASSERT_TRUE(RefusedAlarmMark::install(*db)) << db->lastError().toStdString();
        }
        // A snapshot of the alarm-status rows, compared afterwards whenever no mark is expected.
        const QString record = RefusedAlarmMark::rowsOf(*db);
        click(key('M', fan1));
        click(key('D', directionH));
        select({row(c.kind, target), row(c.kind, other)});
        ASSERT_EQ(list().selectedKeys().size(), 2);

        prompts.expectMessage("Delete this measurement(s)?", MsgButtons::YesNo,
                              MsgIcon::Exclamation, 1, MsgResult::Yes);
        // A refused mark brings a second message titled "Delete" that gives the database's reason,
        // and nothing is deleted.
        if (!c.deleted)
            prompts.expectMessage("The database refused the change.\r\n\r\n" + RefusedAlarmMark::Told,
                                  MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK, "Delete");
        QTest::keyClick(editor->lvListView, Qt::Key_Delete);
        prompts.verifyDone();

        // A mark is expected only where the write was allowed and rows went; a time signal deleted
        // under a refused mark leaves the status rows as recorded.
        const bool marks = !c.refused && c.deleted;
        EXPECT_EQ(count("SELECT COUNT(*) FROM " + table + " WHERE DataID = ?", {target}),
                  c.deleted ? 0 : 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM " + table + " WHERE DataID = ?", {other}),
                  c.deleted ? 0 : 1);
        EXPECT_EQ(!list().row(row(c.kind, target)), c.deleted);
        EXPECT_EQ(!list().row(row(c.kind, other)), c.deleted);
        if (marks)
            EXPECT_TRUE(modONLINE::ReadAlarmStatus(*db)->FlagMustUpdate);
        else
            EXPECT_EQ(RefusedAlarmMark::rowsOf(*db), record);
        for (const char *emptied : {"Data", "TimeSignalData", "EnvelopeData"})
            ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(emptied)));
    }
}

TEST_F(MeasurementListTest, ASelectionOfEveryKindGoesAtOnceAndTheBaselineStays)
{
    const int baseline = addSpectrum(1, true);
    QStringList doomed;
    QList<int> spectra;
    // Six spectra, days 2 to 7, each with a time signal on the same day that is never selected.
    for (int day = 2; day <= 7; ++day) {
        spectra << addSpectrum(day);
        addTimeSignal(day);   // goes with its spectrum, whether listed or not
        doomed << row("SP", spectra.last());
    }
    // A lone time signal and an envelope on day 9, and an unselected spectrum on day 8 that must
    // stay.
    const int signal = addTimeSignal(9);
    const int envelope = addEnvelope(9);
    const int keptSpectrum = addSpectrum(8);
    doomed << row("TS", signal) << row("EN", envelope);
    EXPECT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, false));
    openDirection();
    // The baseline is selected as well; it must be the only selected row left.
    select(doomed + QStringList{row("SP", baseline)});

    prompts.expectMessage("Delete this measurement(s)?", MsgButtons::YesNo, MsgIcon::Exclamation,
                          1, MsgResult::Yes);
    press(editor->cmdDelete);
    for (const QString &k : doomed)
        EXPECT_FALSE(list().row(k)) << k.toStdString();
    EXPECT_TRUE(list().row(row("SP", baseline)));
    EXPECT_TRUE(list().row(row("SP", keptSpectrum)));
    // Data keeps the baseline and the day-8 spectrum; TimeSignalData empties because the six
    // paired signals go with their spectra and the lone one was selected.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Data"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TimeSignalData"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EnvelopeData"), 0);
    // Deleted spectra and envelopes mark the alarm status for an update.
    EXPECT_TRUE(modONLINE::ReadAlarmStatus(*db)->FlagMustUpdate);
}

TEST_F(MeasurementListTest, DeletingTheLastMeasurementDisablesDeleteAndShow)
{
    const int only = addSpectrum(1);
    openDirection();
    select({row("SP", only)});
    prompts.expectMessage("Delete this measurement(s)?", MsgButtons::YesNo, MsgIcon::Exclamation,
                          1, MsgResult::Yes);
    press(editor->cmdDelete);
    EXPECT_EQ(list().rowCount(), 0);
    // With no row left there is nothing to delete or show, so both buttons turn off.
    EXPECT_FALSE(editor->cmdDelete->isEnabled());
    EXPECT_FALSE(editor->cmdShow->isEnabled());
}

TEST_F(MeasurementListTest, TheRightButtonOffersShowAndDeleteOnlyWhereAllowed)
{
    const int baseline = addSpectrum(1, true);
    const int other = addSpectrum(2);
    openDirection();
    CommandBar &bar = main->ABar2();
    // A popup entry is judged by whether its tool on the command bar is usable.
    const auto usable = [&](const char *tool) { return bar.tool(tool)->usable(); };

    select({row("SP", baseline)});
    editor->cmdShow->setProperty("Tag", QStringLiteral("Tree"));
    rightClickRow(row("SP", baseline));
    EXPECT_EQ(editor->paneMarker(), QStringLiteral("List"));
    EXPECT_TRUE(usable("butTVShow"));
    // With the baseline selected, Show is the only usable entry; Delete, Add and Rename are not.
    EXPECT_FALSE(usable("butTVDelete") || usable("butTVAdd") || usable("butTVRename"));

    // The right button on a row outside the selection selects that row alone.
    rightClickRow(row("SP", other), true);
    EXPECT_EQ(list().selectedKeys(), QStringList{row("SP", other)});
    EXPECT_TRUE(usable("butTVShow") && usable("butTVDelete"));

    // The popup's Delete deletes the selected measurement.
    prompts.expectMessage("Delete this measurement(s)?", MsgButtons::YesNo, MsgIcon::Exclamation,
                          1, MsgResult::Yes);
    clickPopupEntry("butTVDelete");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Data WHERE DataID = ?", {other}), 0);
}

TEST_F(MeasurementListTest, ShowOpensOneTrendWindowForTheSelectedDirectionOnly)
{
    addSpectrum(1);
    main->show();
    openDirection();
    // Show with direction H selected opens a trend window tied to that direction's id.
    press(editor->cmdShow);
    ASSERT_EQ(trendWindows().size(), 1);
    EXPECT_EQ(trendWindows()[0]->DirectionID, directionH);

    // Also from the popup, and again for the same direction: the window comes forward.
    auto *trendFrame = qobject_cast<QMdiSubWindow *>(trendWindows()[0]->parentWidget());
    // The editor is brought forward first so the check below proves Show raised the existing trend
    // window instead of opening a second one.
    main->MDIClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(editor->parentWidget()));
    ASSERT_NE(main->MDIClient()->activeSubWindow(), trendFrame);
    rightClick(key('D', directionH), true);
    clickPopupEntry("butTVShow");
    ASSERT_EQ(trendWindows().size(), 1);
    EXPECT_EQ(main->MDIClient()->activeSubWindow(), trendFrame);
    UserEvents::click(editor->cmdShow);
    EXPECT_EQ(trendWindows().size(), 1);

    // Show on a machine, a point, the other point, a plant or the root "R" must open no further
    // window.
    for (const QString &other : {key('M', fan1), key('S', point1A), key('T', oil), key('I', mill),
                                 QStringLiteral("R")}) {
        click(other);
        press(editor->cmdShow);
        EXPECT_EQ(trendWindows().size(), 1) << other.toStdString();
    }
    // The trend windows are deleted through their sub windows so later tests start with none.
    for (frmTrend *trend : trendWindows())
        delete trend->parentWidget();
}

TEST_F(MeasurementListTest, AnOpenTrendWindowFollowsNewLimitsAndNewMeasurements)
{
    using namespace UserEvents;
    addSpectrum(1);
    openDirection();
    UserEvents::click(editor->cmdShow);
    ASSERT_EQ(trendWindows().size(), 1);
    // A QPointer becomes null if the window is destroyed, so the check after the alarm panel
    // closes shows the window survived.
    QPointer<frmTrend> trend = trendWindows()[0];
    EXPECT_EQ(trend->trendState().data.OverallCount, 1);
    // With no limits set yet, the warning level reads 0.
    EXPECT_EQ(trend->trendState().data.OverallW, 0.0f);

    // New limits typed into the editor's alarm panel and saved.
    UserEvents::click(editor->cmdSetAlarm);
    // The alarm panel is looked up by form name in the forms registry, because the editor opens it
    // itself.
    auto *panel = qobject_cast<frmAlarmSetting *>(Forms::byName(QStringLiteral("frmAlarmSetting")).value(0));
    ASSERT_TRUE(panel);
    retype(panel->txtWarning, QStringLiteral("4"));
    retype(panel->txtDanger, QStringLiteral("8"));
    UserEvents::click(panel->cmdOK);
    settle();
    ASSERT_TRUE(trend);
    // Saving warning 4 and danger 8 in the panel must update the open trend window's limits.
    EXPECT_FLOAT_EQ(trend->trendState().data.OverallW, 4.0f);
    EXPECT_FLOAT_EQ(trend->trendState().data.OverallD, 8.0f);

    // A measurement stored and announced, as an unload does.
    addSpectrum(2);
    addSpectrum(3);
    // Two new spectra are announced twice, and the count rises from 1 to exactly 3, not higher.
    dataChanges().announceStored(true, directionH);
    dataChanges().announceStored(true, directionH);
    settle();
    EXPECT_EQ(trend->trendState().data.OverallCount, 3);
    // Another direction's news leaves the window alone.
    addSpectrum(4);
    dataChanges().announceStored(true, directionH + 1000);
    // Neither news for another direction nor an announcement with false reloads the window, so the
    // day-4 spectrum stays uncounted.
    dataChanges().announceStored(false, directionH);
    settle();
    EXPECT_EQ(trend->trendState().data.OverallCount, 3);
    delete trend->parentWidget();
}
