// A change of the active database, or an end no window can stop, while another program holds the
// active database locked and the database editor's windows hold what was typed: every window is
// asked once, one the user keeps keeps every window on the database it read (and the active
// database with them), and what it stores afterwards goes into that database alone.
#include "database/connection/forms/frmChangeBase.h"
#include "documents/forms/frmNotePad.h"
#include "documents/forms/notepad_windows.h"
#include "frmDatabaseEdit_fixture.h"
#include "hierarchy/forms/frmAlarmSetting.h"
#include "platform/rtf/forms/rich_text_box.h"
#include "platform/system/settings.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/windows/forms_registry.h"
#include "shared/forms/child_forms.h"
#include "shell/startup_modal.h"
#include "support/connection_fixtures.h"
#include "support/file_lock_holder.h"
#include "support/user_events.h"
#include "trends/forms/wait_noting_connection.h"

#include <QDir>
#include <QPushButton>

namespace {

QString activeSetting()
{
    return Settings::GetSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                                QStringLiteral("LvxDatabaseID"));
}

class KeptWindowsAtDatabaseChange : public DatabaseEditTest {
protected:
    FileLockHolder otherProgram;
    QString locked;       // the sentence of the lock, naming the active database
    QString northFile;    // the active database
    QString otherFile;    // the other registered database: a copy of the active one
    int north = 0, other = 0;

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
        northFile = db->connectionText();
        locked = SqlConnection::LockedText(QDir::toNativeSeparators(northFile));
        // The same plants, machines and directions under the same numbers in both databases.
        otherFile = TestEnvironment::programFolder() + QStringLiteral("/Other.lv3");
        ASSERT_TRUE(db->exec(QStringLiteral("VACUUM INTO ?"), {otherFile}));
        ConnectionFixtures::createAndOpenRegistry();
        north = ConnectionFixtures::addRegistration(QStringLiteral("North Site"), 4,
                                                    db->connectionText(), QStringLiteral("MS Access"));
        other = ConnectionFixtures::addRegistration(QStringLiteral("Other Site"), 4, otherFile,
                                                    QStringLiteral("MS Access"));
        ConnectionFixtures::setActiveRegistration(QString::number(north));
        Globals &g = globals();
        g.ActiveRegisterID = north;
        g.ActiveDatabaseName = QStringLiteral("North Site");
        g.ActiveDatabaseFile = db->connectionText();
        showActive();
    }

    void TearDown() override
    {
        otherProgram.release();
        DatabaseEditTest::TearDown();
    }

    void lock() { ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString()); }
    void unlock()
    {
        ASSERT_TRUE(otherProgram.release());
        UserEvents::settle();
    }

    // H's warning limit as stored in a database.
    static QVariant warningIn(Connection &database, int direction)
    {
        return database.scalar("SELECT OverallW FROM Direction WHERE DirectionID = ?", {direction});
    }
    QVariant warningInOther(int direction)
    {
        auto database = ConnectionFixtures::openFile(otherFile);
        EXPECT_TRUE(database);
        return database ? warningIn(*database, direction) : QVariant();
    }

    // Database > Change: the other database marked and OK.
    void changeToTheOther()
    {
        whenModalShown<frmChangeBase>([](frmChangeBase &dialog) {
            const ListItems &rows = dialog.lvListView->list();
            for (const QString &key : rows.keys()) {
                if (rows.row(key).text() == QStringLiteral("Other Site")) {
                    EXPECT_TRUE(WindowClicks::clickRows(dialog.lvListView, {key}));
                }
            }
            WindowClicks::press(dialog.cmdChange);
            WindowClicks::press(dialog.cmdFinish);
        });
        ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butDataBase", "butDChange"));
        prompts.verifyDone();
        closedGo();
    }

    QString refusedQuestion() const
    {
        return "The database refused the change.\r\n\r\n" + locked
               + "\r\n\r\nClose the window without it?";
    }
    void expectNotChanged()
    {
        prompts.expectMessage("The active database was not changed: a window was kept open with "
                              "what it holds.\n\n\"North Site\" stays the active database.",
                              MsgButtons::OK, MsgIcon::Information, 1, MsgResult::OK,
                              "Change active database");
    }
};

} // namespace

// The alarm panel holds a typed warning limit for H that the lock refuses. No keeps it: no
// window closes, the active database stays (and the dialog says so), one wait, nothing stored;
// once the lock is gone the panel's Save stores the limit into the database it read, and the
// other database's direction of the same number is untouched. Yes gives the limit up: every
// window closes and the other database becomes the active one, nothing stored into either.
TEST_F(KeptWindowsAtDatabaseChange, APanelKeptKeepsEveryWindowAndTheActiveDatabase)
{
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        const bool keep = answer == MsgResult::No;
        SCOPED_TRACE(keep ? "kept" : "given up");
        const QVariant storedWarning = warningIn(*db, directionH);
        ASSERT_EQ(warningInOther(directionH), storedWarning);
        open();
        click(key('I', mill));
        click(key('M', fan1));
        click(key('D', directionH));
        press(editor->cmdSetAlarm);
        QPointer<frmAlarmSetting> panel = Forms::firstLoaded<frmAlarmSetting>("frmAlarmSetting");
        ASSERT_TRUE(panel);
        UserEvents::retype(panel->txtWarning, "4.5");
        ASSERT_TRUE(panel->isChanged());

        std::optional<WaitNotingConnection> noting;
        if (keep)
            noting.emplace();
        lock();
        boxesRunEvents();
        if (noting)
            noting->mayWait.clear();
        prompts.expectMessage(refusedQuestion(), MsgButtons::YesNo, MsgIcon::Exclamation, 2, answer,
                              "Alarm settings");
        if (keep)
            expectNotChanged();
        changeToTheOther();
        prompts.beforeNextMessage = {};

        if (!keep) {
            EXPECT_FALSE(editor);
            EXPECT_FALSE(panel);
            EXPECT_EQ(activeSetting(), QString::number(other));
            EXPECT_EQ(globals().ActiveDatabaseName, QStringLiteral("Other Site"));
            unlock();
            // The connection the windows read is gone with the change.
            auto northAgain = ConnectionFixtures::openFile(northFile);
            ASSERT_TRUE(northAgain);
            EXPECT_EQ(warningIn(*northAgain, directionH), storedWarning);
            EXPECT_EQ(warningInOther(directionH), storedWarning);
            return;
        }
        EXPECT_EQ(noting->mayWait.count(true), 1) << "one change, one wait";
        noting.reset();
        EXPECT_EQ(activeSetting(), QString::number(north));
        EXPECT_EQ(globals().ActiveRegisterID, north);
        EXPECT_EQ(globals().ActiveDatabaseName, QStringLiteral("North Site"));
        EXPECT_EQ(globals().MainConnection.get(), db) << "the database the windows read stays open";
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->parentWidget()->isVisible());
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->DirectionID(), directionH);
        EXPECT_EQ(panel->txtWarning->text(), "4.5");
        EXPECT_TRUE(panel->isChanged());

        unlock();
        EXPECT_EQ(warningIn(*db, directionH), storedWarning) << "nothing stored under the lock";
        press(panel->cmdOK);
        EXPECT_FLOAT_EQ(warningIn(*db, directionH).toFloat(), 4.5f);
        EXPECT_EQ(warningInOther(directionH), storedWarning) << "nothing into the other database";
        press(editor->cmdExit);
        closedGo();
        EXPECT_FALSE(editor);
        EXPECT_FALSE(panel);
        ASSERT_TRUE(db->exec("UPDATE Direction SET OverallW = ? WHERE DirectionID = ?",
                             {storedWarning, directionH}));
    }
}

// The description window, opened from the editor, holds a typed text the lock refuses. Asked by
// a change of the active database and by an end no window can stop, it is asked once: No keeps
// it, the editor is not asked about it again, and nothing closes at the change; the end closes
// nothing that would close the description window with it either.
TEST_F(KeptWindowsAtDatabaseChange, TheDescriptionWindowKeptIsAskedOnce)
{
    Notepad::CreateEditorWindows(main.get(), {});
    ASSERT_TRUE(db->exec("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?)",
                         {fan1, QStringLiteral("{\\rtf1 old description}")}));
    open();
    click(key('I', mill));
    click(key('M', fan1));
    press(editor->cmdDescription);
    QPointer<frmNotePad> description = qobject_cast<frmNotePad *>(globals().DescriptionWindow.data());
    ASSERT_TRUE(description);
    ASSERT_TRUE(description->isLoaded());
    description->rtfBoxNotes->setFocus();
    UserEvents::key(description->rtfBoxNotes, Qt::Key_End, {}, Qt::ControlModifier);
    UserEvents::type(description->rtfBoxNotes, QStringLiteral(" typed"));
    ASSERT_TRUE(description->contentChanged());
    const QString question = "The text could not be saved:\n" + locked
                             + "\r\n\r\nClose the window without it?";

    lock();
    boxesRunEvents();
    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::No);
    expectNotChanged();
    changeToTheOther();
    EXPECT_EQ(activeSetting(), QString::number(north));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(description);
    EXPECT_TRUE(description->isLoaded());
    EXPECT_TRUE(description->contentChanged());

    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::No);
    modGeneral::CloseChildFormsRegardless();
    prompts.verifyDone();
    prompts.beforeNextMessage = {};
    closedGo();
    ASSERT_TRUE(editor) << "it would close the description window with it";
    ASSERT_TRUE(description);
    EXPECT_TRUE(description->isLoaded());
    EXPECT_TRUE(description->contentChanged());
    EXPECT_EQ(description->rtfBoxNotes->Text(), QStringLiteral("old description typed"));
    unlock();
}
