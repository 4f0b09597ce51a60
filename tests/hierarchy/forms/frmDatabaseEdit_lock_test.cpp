// The database editor while another program holds the database locked: the tree and the machine
// panel say what the lock kept from them instead of showing it as nothing, take nothing the user
// types over what they could not read, and read it at the user's next action once the lock is
// gone.
#include "frmDatabaseEdit_fixture.h"
#include "platform/windows/forms_registry.h"
#include "support/file_lock_holder.h"
#include "trends/forms/wait_noting_connection.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>

namespace {

class DatabaseEditLocked : public DatabaseEditTest {
protected:
    FileLockHolder otherProgram;
    QString locked;   // the sentence of the lock, naming the database
    int pictureBytes = 0;

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
        locked = SqlConnection::LockedText(QDir::toNativeSeparators(db->connectionText()));
        // Fan 2 has a picture.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "BMP"));
        pictureBytes = int(bytes.size());
        ASSERT_TRUE(db->exec("UPDATE Machine SET MachPicture = ? WHERE MachineID = ?", {bytes, fan2}));
    }

    void TearDown() override
    {
        otherProgram.release();
        DatabaseEditTest::TearDown();
    }

    void lock() { ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString()); }
    void unlock() { ASSERT_TRUE(otherProgram.release()); }

    // The panel says once that it could not read, and shows nothing it could not read.
    void expectPanelUnread(const char *when)
    {
        EXPECT_TRUE(editor->Frame3->isVisibleTo(editor)) << when;
        EXPECT_FALSE(editor->Text1->isEnabled()) << when;
        EXPECT_EQ(editor->Text1->text(), QString()) << when;
        EXPECT_EQ(editor->Text1->placeholderText(), QString()) << when;
        EXPECT_TRUE(editor->lblUnread->isVisibleTo(editor)) << when;
        EXPECT_EQ(editor->lblUnread->text(), locked) << when;
        EXPECT_TRUE(editor->machinePicture().isNull()) << when;
        EXPECT_FALSE(editor->Image1->isVisibleTo(editor)) << when;
        EXPECT_EQ(editor->Text3->text(), QString()) << "no size of a picture not read; " << when;
    }
    void expectFan2Read(const char *when)
    {
        EXPECT_EQ(editor->lblMachineName->text(), "Fan 2") << when;
        EXPECT_TRUE(editor->Text1->isEnabled()) << when;
        EXPECT_EQ(editor->Text1->text(), " ") << when;
        EXPECT_FALSE(editor->lblUnread->isVisibleTo(editor)) << when;
        EXPECT_FALSE(editor->machinePicture().isNull()) << when;
        EXPECT_EQ(editor->Text3->text(), QString::number(pictureBytes) + " bytes") << when;
    }
};

} // namespace

// A machine selected under the lock: its panel says that the database is locked, once, instead of
// showing a machine without a note or a picture; the note box takes no typing meanwhile, so
// nothing empty is stored over the note. The user's next action on the panel once the lock is
// gone (a click into the note box, or on the picture's place) reads it; so does a click on the
// machine in the tree.
TEST_F(DatabaseEditLocked, AMachinePanelReadUnderTheLockSaysSoAndReadsAtTheNextAction)
{
    showActive();
    open();
    click(key('I', mill));
    click(key('M', fan1));
    const std::function<void()> nextActions[] = {
        [this] { QTest::mouseClick(editor->Text1, Qt::LeftButton); },
        [this] { QTest::mouseClick(editor->picBear, Qt::LeftButton); },
        [this] { click(key('M', fan2)); },
    };
    for (const auto &nextAction : nextActions) {
        click(key('M', fan1));
        lock();
        click(key('M', fan2));
        EXPECT_EQ(editor->lblMachineName->text(), "Fan 2");
        expectPanelUnread("under the lock");

        // Typing goes nowhere; leaving stores nothing.
        QTest::mouseClick(editor->Text1, Qt::LeftButton);
        QTest::keyClicks(editor->Text1, "typed over");
        QTest::keyClick(editor->Text1, Qt::Key_Tab);
        expectPanelUnread("after typing");

        unlock();
        nextAction();
        UserEvents::settle();
        expectFan2Read("at the next action");
        EXPECT_EQ(storedNote(fan2), " ");
        prompts.verifyDone();   // told in the panel, without a message box
    }
    // Read, the note box takes typing again.
    typeNote("read again");
    leaveNote();
    EXPECT_EQ(storedNote(fan2), "read again");
}

// The editor's tree: a plant clicked under the lock says so under it; clicked again once the lock
// is gone, it shows its machines.
TEST_F(DatabaseEditLocked, APlantClickedUnderTheLockShowsItsMachinesAtTheNextClick)
{
    open();
    lock();
    click(key('I', mill));
    EXPECT_EQ(tree().children(key('I', mill)), QStringList());
    const QModelIndex remark = tree().model()->index(0, 0, tree().indexOf(key('I', mill)));
    EXPECT_EQ(remark.data().toString(), "Locked by another program: Demo");
    EXPECT_EQ(editor->StatusPanel1->text(), "Demo\\Mill");

    unlock();
    click(key('I', mill));
    EXPECT_EQ(tree().children(key('I', mill)), QStringList({key('M', fan1), key('M', fan2)}));
}

// A direction's list read under the lock says so in the list's place, not as a direction without
// measurements; the next click on it once the lock is gone reads it.
TEST_F(DatabaseEditLocked, ADirectionsListReadUnderTheLockSaysSoAndReadsAtTheNextClick)
{
    insert("INSERT INTO Data (DirectionID, MeasDate, TransDate, BC, UnitCode, AverageCode, "
           "TotalRMSD, TotalRMSV, TotalRMSA, TotalPeakD, TotalPeakV, TotalPeakA, FlagByte, "
           "BaseLine) VALUES (?, 45000, 45000, 0.1, 1, 0, 0.01, 2.5, 0.5, 0.014, 3.5, 0.7, 0, 0)",
           {directionH});
    open();
    click(key('I', mill));
    click(key('M', fan1));
    lock();
    click(key('D', directionH));
    EXPECT_TRUE(editor->lblListUnread->isVisibleTo(editor));
    EXPECT_EQ(editor->lblListUnread->text(), locked);
    EXPECT_EQ(editor->lvListView->list().rowCount(), 0);
    EXPECT_FALSE(editor->cmdShow->isEnabled());

    unlock();
    QTest::mouseClick(editor->lblListUnread, Qt::LeftButton);
    UserEvents::settle();
    EXPECT_FALSE(editor->lblListUnread->isVisibleTo(editor));
    EXPECT_EQ(editor->lvListView->list().rowCount(), 1);
    EXPECT_TRUE(editor->cmdShow->isEnabled());
}

// The program's end asked for on the tool bar over a note typed under the lock. The question's box
// takes the focus from the note box without the box being left: nothing is stored or told while
// the question is up. No tries nothing; Yes tries the note once, the whole click waiting for the
// lock once, and asks once whether to close without it: No keeps the program, the editor and the
// note, which leaving the box stores once the lock is gone; Yes ends without it.
struct EndOverATypedNote {
    const char *name;
    MsgResult exitAnswer;
    std::optional<MsgResult> closeAnswer;   // asked only when the end goes on
    int waits;
};

void PrintTo(const EndOverATypedNote &c, std::ostream *os) { *os << c.name; }

class ProgramEndOverATypedNote : public DatabaseEditLocked,
                                 public testing::WithParamInterface<EndOverATypedNote> {};

TEST_P(ProgramEndOverATypedNote, OneWaitAndOneQuestionForTheClick)
{
    const EndOverATypedNote &c = GetParam();
    const bool ends = c.closeAnswer == MsgResult::Yes;
    showActive();
    open();
    click(key('I', mill));
    click(key('M', fan2));
    typeNote("Fan 2 EDITED");
    WaitNotingConnection noting;
    lock();

    // The question's box as the screen shows it: a window of its own that becomes the active one.
    QWidget box;
    box.resize(300, 100);
    prompts.beforeNextMessage = [&box] {
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    };
    prompts.expectMessage("Exit this program?", MsgButtons::YesNo, MsgIcon::Question, 1,
                          c.exitAnswer, "Tavrel");
    if (c.closeAnswer)
        prompts.expectMessage("The note could not be saved:\n" + locked
                                  + "\n\nClose the window without it?",
                              MsgButtons::YesNo, MsgIcon::Exclamation, 2, *c.closeAnswer);
    noting.mayWait.clear();
    ASSERT_TRUE(MainWindowClicks::clickToolButton(*main, "bandToolBar", "butTBExit"));
    prompts.verifyDone();
    EXPECT_EQ(noting.mayWait.count(true), c.waits) << "one click, one wait at most";
    box.hide();
    unlock();

    if (ends) {
        closedGo();
        EXPECT_FALSE(frmDatabaseEdit::loaded());
        EXPECT_FALSE(main->isVisible());
        EXPECT_EQ(storedNote(fan2), " ") << "ended without the note";
        return;
    }
    EXPECT_TRUE(main->isVisible());
    ASSERT_TRUE(editor) << "the editor stays";
    EXPECT_EQ(frmDatabaseEdit::loaded(), editor.data());
    EXPECT_EQ(editor->lblMachineName->text(), "Fan 2");
    EXPECT_EQ(editor->Text1->text(), "Fan 2 EDITED");
    EXPECT_EQ(storedNote(fan2), " ");
    showActive();
    typeNote(nullptr);
    leaveNote();
    EXPECT_EQ(storedNote(fan2), "Fan 2 EDITED");
}

INSTANTIATE_TEST_SUITE_P(
    , ProgramEndOverATypedNote,
    testing::Values(EndOverATypedNote{"NoToTheEnd", MsgResult::No, std::nullopt, 0},
                    EndOverATypedNote{"NoteKept", MsgResult::Yes, MsgResult::No, 1},
                    EndOverATypedNote{"NoteDropped", MsgResult::Yes, MsgResult::Yes, 1}),
    [](const testing::TestParamInfo<EndOverATypedNote> &info) { return std::string(info.param.name); });
