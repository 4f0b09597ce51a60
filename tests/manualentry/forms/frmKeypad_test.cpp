// The keypad window on a real database: a value typed for a manual-entry point is stored,
// judged by the next alarm update and marks the alarm status.
#include "hierarchy/forms/frmDatabaseEdit_fixture.h"
#include "manualentry/forms/frmKeypad.h"
#include "manualentry/me_values.h"
#include "measurements/alarm_status.h"
#include "measurements/alarm_update.h"
#include "manualentry/forms/frmMETrend.h"
#include "platform/windows/forms/elided_label.h"
#include "platform/windows/forms_registry.h"
#include "platform/vb/vbformat.h"
#include "shell/main_window_clicks.h"
#include "shared/date_range.h"
#include "platform/sql/sql_connection.h"
#include "support/file_lock_holder.h"
#include "support/refused_alarm_mark.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

class KeypadTest : public DatabaseEditTest {
protected:
    int gauge = 0;
    QPointer<frmKeypad> keypad;

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        gauge = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder, BearType1, "
                       "CoefBSF1, CoefFTF1, CoefFTF2) VALUES (?, 'Gauge', '1', 3, 'bar', 10, 8, 12)",
                       {fan1});
        // On the screen, so that the keypad's tree and keys can be clicked.
        ASSERT_TRUE(WindowClicks::showWindow(main.get()));
    }

    void TearDown() override
    {
        if (keypad)
            delete keypad->parentWidget();
        DatabaseEditTest::TearDown();
    }

    void openKeypad()
    {
        ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butTransfer", "butTManualEntry"));
        keypad = dynamic_cast<frmKeypad *>(Forms::byName(QStringLiteral("frmKeypad")).value(0));
        ASSERT_TRUE(keypad);
    }

    // A click on a node of the keypad's tree, on a key of the keypad.
    void choose(const QString &nodeKey)
    {
        ASSERT_TRUE(WindowClicks::clickNode(keypad->tvTreeView, nodeKey)) << nodeKey.toStdString();
    }
    static void press(QAbstractButton *button) { ASSERT_TRUE(WindowClicks::click(button)); }

    void openGauge()
    {
        openKeypad();
        choose(key('I', mill));
        choose(key('M', fan1));
        choose(key('H', gauge));
    }

    bool mustUpdate()
    {
        return db->scalar(QStringLiteral("SELECT FlagMustUpdate FROM AlarmStatus")).toInt() != 0;
    }
};

TEST_F(KeypadTest, ATypedValueIsStoredMarkedAndJudgedByTheUpdate)
{
    openGauge();
    EXPECT_EQ(keypad->lblUnit->text(), QStringLiteral("bar"));
    press(keypad->Number[9]);
    press(keypad->Decimal);
    press(keypad->Number[5]);
    EXPECT_EQ(keypad->Readout->text(), QStringLiteral("9.5"));
    press(keypad->cmdEnter);
    EXPECT_EQ(keypad->storeCount(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEData WHERE PointID=?", {gauge}), 1);
    EXPECT_FLOAT_EQ(db->scalar(QStringLiteral("SELECT MEValue FROM MEData")).toFloat(), 9.5f);
    EXPECT_TRUE(mustUpdate());

    ASSERT_TRUE(modDatabase::UpdateAllAlarmStatus(*db));
    EXPECT_EQ(count("SELECT FlagAlarm FROM Point WHERE PointID=?", {gauge}), 2);
    EXPECT_EQ(count("SELECT FlagAlarm FROM Machine WHERE MachineID=?", {fan1}), 2);
    EXPECT_EQ(count("SELECT FlagAlarm FROM Plant WHERE PlantID=?", {mill}), 2);
}

TEST_F(KeypadTest, AnUnreadableValueIsRefusedAndATemperaturePointTakesNone)
{
    openGauge();
    keypad->Readout->setText(QStringLiteral("1.5."));
    prompts.expectMessage("Invalid numeric entry\r\n\r\nValue: \"1.5.\"", MsgButtons::OK,
                          MsgIcon::None, 1, MsgResult::OK, "Tavrel");
    press(keypad->cmdEnter);
    prompts.verifyDone();
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEData"), 0);

    // A temperature point is not chosen outside the hidden mode: the gauge stays, but the store
    // refuses what is not a manual-entry point only when it is selected.
    choose(key('T', oil));
    EXPECT_EQ(keypad->lblUnit->text(), QStringLiteral("bar"));
    keypad->Readout->setText(QStringLiteral("3"));
    press(keypad->cmdEnter);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEData"), 0);
    EXPECT_EQ(keypad->storeCount(), 0);
}

TEST_F(KeypadTest, AFailedStoreIsReportedNeitherCountedNorMarked)
{
    openGauge();
    ASSERT_TRUE(db->exec(QStringLiteral("DROP TABLE MEData")));
    keypad->Readout->setText(QStringLiteral("4"));
    // The message is the engine's own reason, as the same store gives it.
    ASSERT_FALSE(modManualEntry::SaveMEValue(*db, gauge, 4, 45000, 45000));
    prompts.expectMessage(db->lastError(), MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK,
                          "SaveMEValue");
    press(keypad->cmdEnter);
    prompts.verifyDone();
    EXPECT_EQ(keypad->storeCount(), 0);
    EXPECT_FALSE(mustUpdate());
}

// A typed value and the mark of the alarm status land together or not at all: a mark the
// database refuses takes the value (and the machine's note of its day) back, and the user is
// told why.
TEST_F(KeypadTest, AStoredValueCarriesItsAlarmMarkOrIsTakenBack)
{
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "mark refused" : "mark written");
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM MEData")));
        ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, false));
        if (refused) {
            ASSERT_TRUE(RefusedAlarmMark::install(*db)) << db->lastError().toStdString();
        }
        const QString record = RefusedAlarmMark::rowsOf(*db);
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM NotePad")));
        openGauge();
        if (refused)
            prompts.expectMessage(RefusedAlarmMark::Told, MsgButtons::OK, MsgIcon::Critical, 1,
                                  MsgResult::OK, "SaveMEValue");
        UserEvents::type(keypad->Readout, QStringLiteral("4"));
        UserEvents::key(keypad->Readout, Qt::Key_Return);
        prompts.verifyDone();

        EXPECT_EQ(count("SELECT COUNT(*) FROM MEData WHERE PointID=?", {gauge}), refused ? 0 : 1);
        EXPECT_EQ(keypad->storeCount(), refused ? 0 : 1);
        if (refused) {
            EXPECT_EQ(RefusedAlarmMark::rowsOf(*db), record);
            EXPECT_EQ(count("SELECT COUNT(*) FROM NotePad"), 0) << "nor the note of its day";
        } else {
            EXPECT_TRUE(mustUpdate());
            EXPECT_EQ(count("SELECT COUNT(*) FROM NotePad WHERE MachineID=?", {fan1}), 1)
                << "the day's first value leaves the machine a note";
        }
        delete keypad->parentWidget();
    }
}

TEST_F(KeypadTest, AnUnreadableDateDisablesTheKeypadUntilCorrected)
{
    openGauge();
    const QString good = keypad->txtDate->text();
    keypad->txtDate->setText(QStringLiteral("abc"));
    EXPECT_FALSE(keypad->cmdEnter->isEnabled());
    EXPECT_TRUE(keypad->lblStart->text().startsWith(QStringLiteral("Invalid date")));
    keypad->txtDate->setText(good);
    EXPECT_TRUE(keypad->cmdEnter->isEnabled());
}

TEST_F(KeypadTest, ClosingAfterAStoreMarksTheRecordAgain)
{
    openGauge();
    keypad->Readout->setText(QStringLiteral("4"));
    press(keypad->cmdEnter);
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AlarmStatus SET FlagMustUpdate=0")));
    keypad->close();
    EXPECT_TRUE(mustUpdate());
}

TEST_F(KeypadTest, TypedValuesTakeOneDecimalSeparatorPointOrComma)
{
    using namespace UserEvents;
    openGauge();
    // Typed on the keyboard into the readout and stored with Enter; each value a new date.
    const std::pair<const char *, float> stores[] = {{"1,5", 1.5f}, {"1.5", 1.5f}, {",25", 0.25f},
                                                     {"12", 12.0f}};
    int minute = 0;
    for (const auto &[typed, value] : stores) {
        retype(keypad->txtOra, QStringLiteral("10:%1").arg(++minute, 2, 10, QLatin1Char('0')));
        UserEvents::click(keypad->CancelEntry);
        type(keypad->Readout, QString::fromLatin1(typed));
        UserEvents::key(keypad->Readout, Qt::Key_Return);
        EXPECT_FLOAT_EQ(db->scalar(QStringLiteral("SELECT MEValue FROM MEData ORDER BY DataID DESC"))
                            .toFloat(),
                        value)
            << typed;
    }
    EXPECT_EQ(keypad->storeCount(), 4);

    // More than one separator is no number: refused with a message that names the box.
    for (const char *typed : {"1.2.3", "1,2,3", "1,234.5"}) {
        UserEvents::click(keypad->CancelEntry);
        type(keypad->Readout, QString::fromLatin1(typed));
        prompts.expectMessage(QStringLiteral("Invalid numeric entry\r\n\r\nValue: \"%1\"")
                                  .arg(QString::fromLatin1(typed)),
                              MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK, "Tavrel");
        UserEvents::key(keypad->Readout, Qt::Key_Return);
        prompts.verifyDone();
        EXPECT_EQ(keypad->Readout->text(), QString::fromLatin1(typed)) << "kept to be corrected";
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEData"), 4);
}

TEST_F(KeypadTest, ADateTheProgramCannotShowIsRefusedAndKeptInItsBox)
{
    using namespace UserEvents;
    openGauge();
    const auto dayOf = [](int year, int month, int day) {
        return double(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
    };
    const QString far = VB::formatDate(dayOf(2999, 12, 15), QStringLiteral("Short Date"));
    retype(keypad->txtDate, far);
    EXPECT_FALSE(keypad->cmdEnter->isEnabled());
    EXPECT_EQ(keypad->lblStart->text(), DateRange::outsideMessage(far));

    // Enter in the box says why and stays there; the window stays open with the date.
    prompts.expectMessage(DateRange::outsideMessage(far), MsgButtons::OK, MsgIcon::Exclamation, 1,
                          MsgResult::OK, "Tavrel");
    UserEvents::key(keypad->txtDate, Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(keypad->txtDate->text(), far);
    EXPECT_EQ(Forms::byName(QStringLiteral("frmKeypad")).value(0), keypad.data());

    // A new time does not let the date through; the value is not stored.
    retype(keypad->txtOra, QStringLiteral("10:00"));
    EXPECT_FALSE(keypad->cmdEnter->isEnabled());
    type(keypad->Readout, QStringLiteral("4"));
    UserEvents::key(keypad->Readout, Qt::Key_Return);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEData"), 0);

    // The edges of the range.
    const std::pair<double, bool> edges[] = {{dayOf(1929, 12, 31), false},
                                             {dayOf(1930, 1, 1), true},
                                             {dayOf(2099, 12, 31), true},
                                             {dayOf(2100, 1, 1), false}};
    for (const auto &[day, accepted] : edges) {
        const QString text = VB::formatDate(day, QStringLiteral("Short Date"));
        retype(keypad->txtDate, text);
        EXPECT_EQ(keypad->cmdEnter->isEnabled(), accepted) << text.toStdString();
    }
}

TEST_F(KeypadTest, AStoredValueReachesTheOpenTrendWindowOfItsPointWhichShowBringsForward)
{
    using namespace UserEvents;
    ASSERT_TRUE(modManualEntry::SaveMEValue(*db, gauge, 3, 45000, 45000));
    open();
    click(key('I', mill));
    click(key('M', fan1));
    click(key('H', gauge));
    UserEvents::click(editor->cmdShow);
    UserEvents::click(editor->cmdShow);
    QList<frmMETrend *> trends;
    for (QObject *loaded : Forms::byName(QStringLiteral("frmMETrend")))
        trends << qobject_cast<frmMETrend *>(loaded);
    ASSERT_EQ(trends.size(), 1) << "Show brings the open window forward";
    QPointer<frmMETrend> trend = trends.first();
    EXPECT_EQ(main->MDIClient()->activeSubWindow(), trend->parentWidget());
    EXPECT_EQ(trend->NrRecords(), 1);

    openKeypad();
    choose(key('I', mill));
    choose(key('M', fan1));
    choose(key('H', gauge));
    type(keypad->Readout, QStringLiteral("7"));
    UserEvents::key(keypad->Readout, Qt::Key_Return);
    settle();
    ASSERT_TRUE(trend);
    EXPECT_EQ(trend->NrRecords(), 2);
    delete trend->parentWidget();
}

} // namespace

// Another program holds the database locked when the user turns from one manual-entry point to
// another: the keypad shows no unit of the point left, takes no value and says why in its status
// line; the user's next click after the lock reads the point's unit, and the typed value is
// stored for it alone.
TEST_F(KeypadTest, APointWhoseSettingsALockKeepsTakesNoValueUntilTheyAreRead)
{
    const int pressure = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder, BearType1) "
                                "VALUES (?, 'Pressure', '1', 4, 'psi')",
                                {fan1});
    openGauge();
    ASSERT_EQ(keypad->lblUnit->text(), QStringLiteral("bar"));
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(db->connectionText()));

    choose(key('H', pressure));
    EXPECT_EQ(keypad->unreadReason(), locked);
    EXPECT_EQ(keypad->lblUnit->text(), QString()) << "not the unit of the point left";
    EXPECT_TRUE(keypad->StatusPanel1->text().endsWith(locked));
    EXPECT_FALSE(keypad->cmdEnter->isEnabled());
    EXPECT_FALSE(keypad->Readout->isEnabled());
    EXPECT_FALSE(keypad->Number[5]->isEnabled());

    ASSERT_TRUE(otherProgram.release());
    UserEvents::settle();
    UserEvents::click(keypad->StatusPanel1);
    EXPECT_EQ(keypad->unreadReason(), QString());
    EXPECT_EQ(keypad->lblUnit->text(), QStringLiteral("psi"));
    EXPECT_FALSE(keypad->StatusPanel1->text().contains(locked));
    press(keypad->Number[5]);
    press(keypad->cmdEnter);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEData WHERE PointID=?", {pressure}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEData WHERE PointID=?", {gauge}), 0);
    EXPECT_FLOAT_EQ(db->scalar(QStringLiteral("SELECT MEValue FROM MEData")).toFloat(), 5.0f);
}

namespace {

// What a status label shows at its width: a cutting label's shown text, another label's whole.
QString shownOn(const QLabel &label)
{
    if (const auto *cutting = qobject_cast<const ElidedLabel *>(&label))
        return cutting->shownText();
    return label.text();
}

// The database in a folder of a long name, as a site keeps it: the reason a lock gives in the
// status line names its whole path, far wider than the keypad. At either size of the main
// window the line shows the point and the whole sentence of the reason with the path cut in its
// middle, and its tip holds the whole line, path and all.
TEST_F(KeypadTest, TheReasonOfALockShowsWholeWithALongPathCutInTheLineAndWholeInTheTip)
{
    const QString folder = TestEnvironment::programFolder()
                           + QStringLiteral("/Measurements of the north site kept by the maintenance "
                                            "team since the first survey of the pumps");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString moved = folder + QStringLiteral("/Plant.lv3");
    const QString original = db->connectionText();
    globals().MainConnection.reset();
    ASSERT_TRUE(QFile::copy(original, moved));
    QString error;
    globals().MainConnection = SqlConnection::openSqlite(moved, &error);
    ASSERT_TRUE(globals().MainConnection) << error.toStdString();
    db = globals().MainConnection.get();
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
    const int pressure = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder, BearType1) "
                                "VALUES (?, 'Pressure', '1', 4, 'psi')",
                                {fan1});
    const QString path = QDir::toNativeSeparators(moved);
    const QString line =
        QStringLiteral("Mill\\Fan 1\\Pressure: ") + SqlConnection::LockedText(path);

    for (const QSize size : {QSize(1024, 768), QSize(1600, 1000)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        main->resize(size);
        openGauge();
        FileLockHolder otherProgram;
        ASSERT_EQ(otherProgram.lockDatabase(moved), QString());
        choose(key('H', pressure));
        UserEvents::settle();

        const QLabel &status = *keypad->StatusPanel1;
        ASSERT_EQ(status.text(), line);
        EXPECT_EQ(status.toolTip(), line);
        const QString shown = shownOn(status);
        EXPECT_LE(status.fontMetrics().horizontalAdvance(shown), status.contentsRect().width())
            << shown.toStdString();
        EXPECT_LE(status.mapTo(keypad, QPoint(status.width(), 0)).x(), keypad->width());
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Mill\\Fan 1\\Pressure: The database \"")))
            << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("Plant.lv3\" is locked by another program.")))
            << shown.toStdString();

        ASSERT_TRUE(otherProgram.release());
        delete keypad->parentWidget();
    }
}

} // namespace
