// The settings window of a manual-entry point while another program holds the database locked:
// it says so and names the point in place of its values, holds none (no defaults, none of the
// point shown before), stores nothing, and reads the point at the user's next action in it once
// the lock is gone; a save after it stores what was typed, and every other value stays.
#include "hierarchy/forms/frmDatabaseEdit_fixture.h"
#include "manualentry/forms/frmMESetting.h"
#include "platform/windows/forms_registry.h"
#include "support/file_lock_holder.h"
#include "support/locale_guard.h"
#include "support/user_events.h"
#include "support/window_clicks.h"
#include "platform/windows/twips.h"
#include "trends/forms/wait_noting_connection.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

namespace {

// Every stored setting of a point that is not a vibration point.
const QStringList PointColumns = {"BearType1", "CoefFTF1", "CoefBSF1", "CoefBPFO1",
                                  "CoefBPFI1", "CoefFTF2", "CoefBSF2", "Z1"};

using Stored = QMap<int, QVariantList>;   // point -> its settings in PointColumns' order

class LockedMESetting : public DatabaseEditTest {
protected:
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};
    FileLockHolder otherProgram;
    QString locked;
    int gauge = 0, tacho = 0;

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
        locked = SqlConnection::LockedText(QDir::toNativeSeparators(db->connectionText()));
        gauge = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder, BearType1, CoefBSF1, "
                       "CoefFTF1, CoefBPFO1, CoefBPFI1, CoefFTF2, CoefBSF2, Z1) "
                       "VALUES (?, 'Gauge', '1', 3, 'bar', 10.5, 8.25, 2, 1, 12, 0.5, 0.9)",
                       {fan1});
        ASSERT_TRUE(db->exec("UPDATE Point SET BearType1 = ?, CoefBSF1 = 37, CoefFTF1 = 30, "
                             "CoefBPFO1 = 5, CoefBPFI1 = 2, CoefFTF2 = 120, CoefBSF2 = -10, Z1 = 0.95 "
                             "WHERE PointID = ?",
                             {QStringLiteral("\u00B0C"), oil}));
        tacho = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder, BearType1, CoefBSF1, "
                       "CoefFTF1, CoefBPFO1, CoefBPFI1, CoefFTF2, CoefBSF2, Z1) "
                       "VALUES (?, 'Tacho', '3', 4, 'Hz', 30, 25, 5, 2, 50, 0, 0.9)",
                       {fan1});
        ASSERT_TRUE(WindowClicks::showWindow(main.get()));
    }

    void TearDown() override
    {
        otherProgram.release();
        DatabaseEditTest::TearDown();
    }

    Stored stored()
    {
        Stored all;
        for (const int point : {gauge, oil, tacho})
            for (const QString &column : PointColumns)
                all[point] << db->scalar("SELECT " + column + " FROM Point WHERE PointID = ?", {point});
        return all;
    }

    void lock() { ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString()); }
    void unlock()
    {
        ASSERT_TRUE(otherProgram.release());
        UserEvents::settle();
    }

    static QStringList boxTexts(const frmMESetting &window)
    {
        return {window.txtAHiD->text(),    window.txtAHiW->text(),    window.txtALoW->text(),
                window.txtALoD->text(),    window.txtRangeHI->text(), window.txtRangeLO->text(),
                window.Combo1->currentText()};
    }

    void expectUnread(frmMESetting &window, const QString &path, const char *when)
    {
        SCOPED_TRACE(when);
        EXPECT_TRUE(window.isUnread());
        EXPECT_EQ(window.unreadText(), locked + "\n\n" + path);
        auto *note = window.findChild<QLabel *>("lblUnread");
        ASSERT_TRUE(note);
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), window.unreadText());
        EXPECT_EQ(boxTexts(window), QStringList(7)) << "no default and no other point's value";
        for (QWidget *value : {static_cast<QWidget *>(window.txtAHiD), static_cast<QWidget *>(window.txtRangeHI),
                               static_cast<QWidget *>(window.Combo1), static_cast<QWidget *>(window.upButton)})
            EXPECT_FALSE(value->isEnabled());
        for (QPushButton *button : {window.cmdOK, window.cmdCopy, window.cmdPaste})
            EXPECT_FALSE(button->isEnabled());
        EXPECT_FALSE(window.isChanged());
    }
};

} // namespace

TEST_F(LockedMESetting, UnderTheLockTheWindowHoldsNoValuesAndSavesOnlyWhatWasReadOrTyped)
{
    const Stored before = stored();
    open();
    click(key('I', mill));
    click(key('M', fan1));
    click(key('H', gauge));
    lock();
    WindowClicks::click(editor->cmdSetAlarm);
    auto *window = Forms::firstLoaded<frmMESetting>(QStringLiteral("frmMESetting"));
    ASSERT_TRUE(window);
    ASSERT_EQ(window->PointID(), gauge);
    expectUnread(*window, "Mill\\Fan 1\\Gauge", "opened under the lock");

    click(key('T', oil));
    ASSERT_EQ(window->PointID(), oil);
    expectUnread(*window, "Mill\\Fan 1\\Oil", "moved to Oil under the lock");
    WindowClicks::click(window->cmdOK);

    unlock();
    EXPECT_EQ(stored(), before);
    QTest::mouseClick(window->findChild<QLabel *>("lblUnread"), Qt::LeftButton);
    EXPECT_FALSE(window->isUnread());
    EXPECT_EQ(boxTexts(*window).mid(0, 6),
              QStringList({"37.00", "30.00", "5.00", "2.00", "120.00", "-10.00"}));
    EXPECT_EQ(window->Combo2->currentText(), QStringLiteral("\u00B0C"));
    EXPECT_EQ(window->Text1->text(), "0.95");
    EXPECT_TRUE(window->txtAHiW->isEnabled());
    EXPECT_FALSE(window->cmdOK->isEnabled());

    UserEvents::retype(window->txtAHiW, "31");
    WindowClicks::click(window->cmdOK);
    Stored expected = before;
    expected[oil][PointColumns.indexOf("CoefFTF1")] = 31.0;
    EXPECT_EQ(stored(), expected);
}

namespace {

// A point of the fixture as the window shows it once read.
struct ShownKind {
    char letter;
    const char *name;
    const char *caption;
    bool temperature;   // the taller window with the infra-red frame
};

} // namespace

// The window moved under the lock from a point of one kind to a point of another: the note that
// the point was not read stands under a caption that says so, in the plain window without the
// infra-red frame, never under the caption and size of the point shown before; its status line
// names the point it holds. Read at the next click once the lock is gone, it takes the caption and
// size of that point's kind; a point found without a row takes none.
TEST_F(LockedMESetting, TheCaptionAndSizeAreThoseOfThePointReadOrSayItWasNotRead)
{
    const ShownKind manualEntry{'H', "Gauge", "Manual entry", false};
    const ShownKind temperature{'T', "Oil", "Dravon temperature", true};
    const ShownKind speed{'Z', "Tacho", "Dravon speed", false};
    const std::map<char, int> ids{{'H', gauge}, {'T', oil}, {'Z', tacho}};
    const std::pair<ShownKind, ShownKind> moves[] = {
        {temperature, manualEntry}, {temperature, speed}, {manualEntry, temperature},
        {speed, temperature}};
    const QString notRead = "Settings (not read: the database is locked)";
    const int plainHeight = Twips::pixelsY(4530), temperatureHeight = Twips::pixelsY(5900);

    open();
    click(key('I', mill));
    click(key('M', fan1));
    frmMESetting *window = nullptr;
    const auto expectLook = [&window, plainHeight, temperatureHeight](const QString &caption,
                                                                      bool temperatureLook) {
        EXPECT_EQ(window->windowTitle(), caption);
        EXPECT_EQ(qobject_cast<QMdiSubWindow *>(window->parentWidget())->windowTitle(), caption);
        EXPECT_EQ(window->height(), temperatureLook ? temperatureHeight : plainHeight);
        EXPECT_EQ(window->Frame2->isVisibleTo(window), temperatureLook);
    };
    for (const auto &[from, to] : moves) {
        SCOPED_TRACE(std::string(from.name) + " to " + to.name);
        click(key(from.letter, ids.at(from.letter)));
        if (!window) {
            WindowClicks::click(editor->cmdSetAlarm);
            window = Forms::firstLoaded<frmMESetting>(QStringLiteral("frmMESetting"));
            ASSERT_TRUE(window);
        }
        ASSERT_EQ(window->PointID(), ids.at(from.letter));
        expectLook(from.caption, from.temperature);

        lock();
        clickApart(key(to.letter, ids.at(to.letter)));
        ASSERT_EQ(window->PointID(), ids.at(to.letter));
        EXPECT_TRUE(window->isUnread());
        EXPECT_EQ(window->StatusPanel1->text(), QString("Mill\\Fan 1\\") + to.name);
        expectLook(notRead, false);

        unlock();
        QTest::mouseClick(window->findChild<QLabel *>("lblUnread"), Qt::LeftButton);
        ASSERT_FALSE(window->isUnread());
        expectLook(to.caption, to.temperature);
    }

    // A point whose row another program deleted meanwhile is read and found missing: it shows the
    // values of a new point under no kind's caption, in the plain window.
    click(key(temperature.letter, oil));
    expectLook(temperature.caption, true);
    ASSERT_TRUE(db->exec("DELETE FROM Point WHERE PointID = ?", {tacho}));
    click(key(speed.letter, tacho));
    ASSERT_EQ(window->PointID(), tacho);
    EXPECT_FALSE(window->isUnread());
    EXPECT_EQ(window->txtRangeHI->text(), "100");
    expectLook("Settings", false);
}

// A change typed into the window that the lock refuses as the window moves to another point is
// told, and the user chooses: No (the default) keeps the window on its point with what was
// typed, its caption and its path, the editor goes back to that point in its tree, and OK stores
// it once the lock is gone, and nothing else; Yes moves it to the clicked point, which it says it
// could not read. Either way the click waits for
// the lock once, though the box lets the event loop run, and nothing is stored under the lock.
TEST_F(LockedMESetting, AChangeTheLockRefusesAtAMoveStaysUntilTheUserDropsItAndTheClickWaitsOnce)
{
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        const bool keep = answer == MsgResult::No;
        SCOPED_TRACE(keep ? "kept" : "dropped");
        const Stored before = stored();
        open();
        click(key('I', mill));
        click(key('M', fan1));
        click(key('T', oil));
        WindowClicks::click(editor->cmdSetAlarm);
        auto *window = Forms::firstLoaded<frmMESetting>(QStringLiteral("frmMESetting"));
        ASSERT_TRUE(window);
        ASSERT_EQ(window->PointID(), oil);
        UserEvents::retype(window->txtAHiW, "31");
        const QStringList typed = boxTexts(*window);

        {
            WaitNotingConnection noting;
            lock();
            boxesRunEvents();
            prompts.expectMessage("The database refused the change.\r\n\r\n" + locked
                                      + "\r\n\r\nShow the other point without it?",
                                  MsgButtons::YesNo, MsgIcon::Exclamation, 2, answer, "SaveControls");
            noting.mayWait.clear();
            pressAndRelease(key('H', gauge));
            prompts.verifyDone();
            prompts.beforeNextMessage = {};
            EXPECT_EQ(noting.mayWait.count(true), 1) << "one click, one wait";
        }

        // The editor shows the point the window holds.
        EXPECT_EQ(tree().selectedKey(), keep ? key('T', oil) : key('H', gauge));
        EXPECT_EQ(editor->StatusPanel1->text(),
                  keep ? "Demo\\Mill\\Fan 1\\Oil" : "Demo\\Mill\\Fan 1\\Gauge");
        if (keep) {
            EXPECT_EQ(window->PointID(), oil);
            EXPECT_FALSE(window->isUnread());
            EXPECT_EQ(boxTexts(*window), typed);
            EXPECT_TRUE(window->isChanged());
            EXPECT_EQ(window->windowTitle(), "Dravon temperature");
            EXPECT_EQ(window->StatusPanel1->text(), "Mill\\Fan 1\\Oil");
        } else {
            expectUnread(*window, "Mill\\Fan 1\\Gauge", "moved without the change");
        }

        unlock();
        EXPECT_EQ(stored(), before) << "nothing stored under the lock";
        WindowClicks::click(window->cmdOK);   // disabled when the change was dropped
        Stored expected = before;
        if (keep)
            expected[oil][PointColumns.indexOf("CoefFTF1")] = 31.0;
        EXPECT_EQ(stored(), expected);
        ASSERT_TRUE(db->exec("UPDATE Point SET CoefFTF1 = 30 WHERE PointID = ?", {oil}));
        WindowClicks::click(window->cmdCancel);
        closedGo();
        delete editor->parentWidget();
        closedGo();
    }
}
