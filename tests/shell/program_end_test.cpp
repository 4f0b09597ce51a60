// The end of the program asked for while a child window cannot give up what it holds: a note
// typed in the notes window while another connection holds the database's write lock. However
// the end is asked for, the program stays open with that window and its text until the text
// can be stored.
#include "database/connection/registry_file.h"
#include "database/schema/create_database_dao.h"
#include "documents/forms/frmNotePad.h"
#include "documents/forms/notepad_windows.h"
#include "documents/machine_notes.h"
#include "instrument/faulty_usb_serial.h"
#include "instrument/forms/frmDRAVON_FileTransfer.h"
#include "instrument/forms/frmRouteTransferError.h"
#include "instrument/instrument_device.h"
#include "instrument/measured_record.h"
#include "instrument/simulated_instrument.h"
#include "platform/windows/forms/child_frame.h"
#include "main_window_clicks.h"
#include "platform/rtf/forms/rich_text_box.h"
#include "platform/windows/forms_registry.h"
#include "platform/rtf/rich_text_document.h"
#include "platform/sql/sql_connection.h"
#include "shared/globals.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/main_commands.h"
#include "shell/forms/program.h"
#include "support/log_capture.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "support/user_events.h"
#include "support/window_clicks.h"
#include "trends/forms/frmTrend.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace ProgramEndTest {

// 17 May 2004.
constexpr double NoteDay = 38124;

QString plainOf(const QString &rtf)
{
    RichTextDocument doc;
    doc.setTextRTF(rtf);
    return doc.Text();
}

// The main window as the program shows it, with its commands and its notes window, over a
// measurement database of one machine that has a note.
class ProgramEnd : public testing::Test {
protected:
    ScopedPrompter prompts;   // outlives the windows
    std::unique_ptr<frmMain> main;
    std::unique_ptr<SqlConnection> holder;
    int machineId = 0;
    int ends = 0;

    void SetUp() override
    {
        Globals &g = globals();
        g.MainConnection = MeasurementDatabase::create();
        ASSERT_TRUE(g.MainConnection);
        ASSERT_TRUE(db().exec("INSERT INTO Plant (Name) VALUES ('Mill')"));
        ASSERT_TRUE(db().exec("INSERT INTO Machine (PlantID, Name) VALUES (?, 'Fan 1')",
                              {db().lastInsertId()}));
        machineId = db().lastInsertId().toInt();
        QString error;
        ASSERT_TRUE(modCreateDatabaseDAO::CreateRegistryFile(&error)) << error.toStdString();
        g.SettingsDatabase = RegistryFile::open(&error);
        ASSERT_TRUE(g.SettingsDatabase) << error.toStdString();
        g.ServerConnected = true;
    }

    void TearDown() override
    {
        release();
        main.reset();
    }

    Connection &db() { return *globals().MainConnection; }

    // The main window as the program shows it, with its commands.
    void openMain()
    {
        ends = 0;
        main = std::make_unique<frmMain>();
        InstallMainCommands(*main);
        // The real end ends the process; here it is counted.
        main->hooks.EndProgram = [this] { ++ends; };
        main->setWindowState(Qt::WindowNoState);
        main->resize(1000, 700);
        main->show();
    }

    // The main window with the notes window open on the machine's note.
    frmNotePad *openNotes()
    {
        openMain();
        return showNotes();
    }

    // The notes window open on the machine's note, in the main window.
    frmNotePad *showNotes()
    {
        Notepad::CreateEditorWindows(main.get(), {});
        auto *notes = qobject_cast<frmNotePad *>(globals().NotesWindow.data());
        if (!notes)
            return nullptr;
        globals().NotesWindowShown = true;
        notes->setNrMach(machineId);
        notes->RefaceNotepad();
        notes->show();
        return notes;
    }

    // The notes window open on the machine's note "old text", with " typed" typed after it.
    frmNotePad *typeIntoNote()
    {
        EXPECT_TRUE(db().exec("DELETE FROM NotePad"));
        EXPECT_TRUE(db().exec("INSERT INTO NotePad (MachineID, NoteDate, Notes) VALUES (?, ?, ?)",
                              {machineId, NoteDay, QStringLiteral("{\\rtf1 old text}")}));
        frmNotePad *notes = openNotes();
        if (!notes || !notes->isLoaded()) {
            ADD_FAILURE() << "the notes window did not open";
            return nullptr;
        }
        notes->rtfBoxNotes->setFocus();
        UserEvents::key(notes->rtfBoxNotes, Qt::Key_End, {}, Qt::ControlModifier);
        UserEvents::type(notes->rtfBoxNotes, QStringLiteral(" typed"));
        EXPECT_EQ(notes->rtfBoxNotes->Text(), QStringLiteral("old text typed"));
        return notes;
    }

    // The notes window asks whether to close without the text; the user keeps it (No).
    void expectRefusedText(const QString &reason)
    {
        prompts.expectMessage(QStringLiteral("The text could not be saved:\n%1\r\n\r\n"
                                             "Close the window without it?")
                                  .arg(reason),
                              MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::No);
    }

    // Another connection takes the write lock; the database's own connection gives up at once.
    // The reason the database gives for a refused store.
    QString lock()
    {
        EXPECT_TRUE(db().execDirect(QStringLiteral("PRAGMA busy_timeout = 20")));
        QString error;
        holder = SqlConnection::openSqlite(TestEnvironment::programFolder() + "/Measure.lv3", &error);
        EXPECT_TRUE(holder) << error.toStdString();
        if (!holder)
            return {};
        EXPECT_TRUE(holder->execDirect(QStringLiteral("BEGIN EXCLUSIVE")));
        double day = NoteDay;
        EXPECT_FALSE(modDatabase::SaveNote(db(), machineId, day, QStringLiteral("probe")));
        return db().lastError();
    }

    void release()
    {
        if (!holder)
            return;
        EXPECT_TRUE(holder->execDirect(QStringLiteral("ROLLBACK")));
        holder.reset();
    }

    QString storedNote()
    {
        return plainOf(db().scalar("SELECT Notes FROM NotePad WHERE MachineID = ? AND NoteDate = ?",
                                   {machineId, NoteDay})
                           .toString());
    }

    void expectExitQuestion()
    {
        prompts.expectMessage(QStringLiteral("Exit this program?"), MsgButtons::YesNo,
                              MsgIcon::Question, 1, MsgResult::Yes, QStringLiteral("Tavrel"));
    }
};

// The ways a user asks the program to end.
struct EndRequest {
    const char *name;
    std::function<void(frmMain &)> ask;
};

const EndRequest endRequests[] = {
    {"the window manager closes the main window",
     [](frmMain &main) {
         // As the window system delivers it: to the window, which hands it to the widget.
         QCloseEvent close;
         QApplication::sendEvent(main.windowHandle(), &close);
     }},
    {"Database > Exit",
     [](frmMain &main) { ASSERT_TRUE(MainWindowClicks::clickMenuCommand(main, "butDataBase", "butDExit")); }},
    {"the Exit button of the tool bar",
     [](frmMain &main) { ASSERT_TRUE(MainWindowClicks::clickToolButton(main, "bandToolBar", "butTBExit")); }},
};

TEST_F(ProgramEnd, ANoteThatCannotBeStoredKeepsTheProgramOpenUntilItIsStored)
{
    for (const EndRequest &request : endRequests) {
        SCOPED_TRACE(request.name);
        frmNotePad *notes = typeIntoNote();
        ASSERT_TRUE(notes);

        main->activateWindow();
        UserEvents::settle();
        ASSERT_FALSE(notes->isActiveWindow());
        const QString reason = lock();
        ASSERT_FALSE(reason.isEmpty());
        expectExitQuestion();
        expectRefusedText(reason);
        request.ask(*main);
        prompts.verifyDone();
        EXPECT_EQ(ends, 0) << "the program ended";
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(Forms::nameOf(main.get()), QStringLiteral("frmMain"));
        EXPECT_TRUE(main->timCKAlarm->isActive());
        EXPECT_TRUE(notes->isLoaded());
        EXPECT_TRUE(notes->isVisible());
        UserEvents::settle();
        EXPECT_TRUE(notes->isActiveWindow()) << "the window that holds the text is brought up";
        EXPECT_TRUE(notes->contentChanged());
        EXPECT_EQ(notes->rtfBoxNotes->Text(), QStringLiteral("old text typed"));

        // The lock gone, the next end stores the note and ends.
        release();
        EXPECT_EQ(storedNote(), QStringLiteral("old text"));
        expectExitQuestion();
        request.ask(*main);
        prompts.verifyDone();
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(notes->isLoaded());
        EXPECT_FALSE(main->isVisible());
        EXPECT_EQ(storedNote(), QStringLiteral("old text typed"));
        main.reset();
    }
}

// The end is one decision: with a typed note and a typed description that the lock refuses, the
// notes window's Yes (close without the note) and the description window's No keep the program
// and both windows open with what was typed; the note is given up only by an end that comes.
// Once the lock is gone, the next end stores both.
TEST_F(ProgramEnd, AWindowThatAgreedKeepsItsTextWhenALaterWindowKeepsTheProgram)
{
    frmNotePad *notes = typeIntoNote();
    ASSERT_TRUE(notes);
    ASSERT_TRUE(db().exec("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?)",
                          {machineId, QStringLiteral("{\\rtf1 old description}")}));
    auto *description = qobject_cast<frmNotePad *>(globals().DescriptionWindow.data());
    ASSERT_TRUE(description);
    globals().DescriptionWindowShown = true;
    description->setNrMach(machineId);
    description->RefaceDescription();
    description->show();
    ASSERT_TRUE(description->isLoaded());
    description->rtfBoxNotes->setFocus();
    UserEvents::key(description->rtfBoxNotes, Qt::Key_End, {}, Qt::ControlModifier);
    UserEvents::type(description->rtfBoxNotes, QStringLiteral(" typed"));
    ASSERT_EQ(Forms::byName(QStringLiteral("frmNotePad")),
              QList<QObject *>({notes, description})) << "asked in this order";

    main->activateWindow();
    UserEvents::settle();
    const QString reason = lock();
    ASSERT_FALSE(reason.isEmpty());
    expectExitQuestion();
    const QString question = QStringLiteral("The text could not be saved:\n%1\r\n\r\n"
                                            "Close the window without it?")
                                 .arg(reason);
    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::Yes);
    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::No);
    ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butDataBase", "butDExit"));
    prompts.verifyDone();
    EXPECT_EQ(ends, 0) << "the program ended";
    EXPECT_TRUE(main->isVisible());
    for (frmNotePad *window : {notes, description}) {
        EXPECT_TRUE(window->isLoaded());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->contentChanged()) << "nothing given up";
    }
    EXPECT_EQ(notes->rtfBoxNotes->Text(), QStringLiteral("old text typed"));
    EXPECT_EQ(description->rtfBoxNotes->Text(), QStringLiteral("old description typed"));

    release();
    EXPECT_EQ(storedNote(), QStringLiteral("old text"));
    expectExitQuestion();
    ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butDataBase", "butDExit"));
    prompts.verifyDone();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(storedNote(), QStringLiteral("old text typed"));
    EXPECT_EQ(plainOf(db().scalar("SELECT Description FROM MachDesc WHERE MachineID = ?", {machineId})
                          .toString()),
              QStringLiteral("old description typed"));
}

TEST_F(ProgramEnd, TheEndThatCannotWaitStillAsksForTheStoreAndNamesTheWindowThatKeptItsText)
{
    // The shutdown of an end that asks nothing (a fatal error, the session's end): each window
    // still stores and says what it could not, and the end goes on.
    frmNotePad *notes = typeIntoNote();
    ASSERT_TRUE(notes);
    const QString reason = lock();
    ASSERT_FALSE(reason.isEmpty());
    expectRefusedText(reason);
    {
        const LogCapture log;
        modGeneral::ShutDownProgram();
        EXPECT_TRUE(LogCapture::lines().contains(
            QStringLiteral("The program ends while frmNotePad refused to close")))
            << LogCapture::lines().join(QLatin1Char('\n')).toStdString();
    }
    prompts.verifyDone();
    EXPECT_FALSE(db().isOpen()) << "the shutdown stopped at the window";
}

// The simulated instrument as the program's device, holding a measured route that the
// route-to-file window writes into a file: a transfer holds that window busy for as long as it
// runs. The machine has a direction for a trend window.
class ProgramEndDuringTransfer : public ProgramEnd {
protected:
    std::unique_ptr<SimulatedInstrument> instrument;
    QStringList reports;
    QTemporaryDir dir;
    int directionId = 0;

    void SetUp() override
    {
        ProgramEnd::SetUp();
        if (HasFatalFailure())
            return;
        auto clock = std::make_unique<ManualClock>();
        instrument = std::make_unique<SimulatedInstrument>(*clock);
        auto line = std::make_unique<FaultyUsbSerial>(*instrument, *clock);
        InstrumentDevice::install(
            std::make_unique<InstrumentDevice::Owner>(std::move(line), std::move(clock)));
        frmRouteTransferError::setPresenter([this](const QString &text, const QString &, bool) {
            reports << text;
            return QStringLiteral("OK");
        });
        MeasuredRecord record;
        record.MeasuredFlag = 1;
        instrument->route.hasRoute = true;
        instrument->route.databaseId = 7;
        instrument->route.name = "Monday round";
        instrument->route.recordCount = 3;
        instrument->route.measured = {{1, MeasuredRecords::Encode(record)},
                                      {2, MeasuredRecords::Encode(record)}};
        globals().ActiveRegisterID = 7;
        ASSERT_TRUE(db().exec("INSERT INTO Point (MachineID, Name, FlagKey) VALUES (?, 'P', '0')",
                              {machineId}));
        ASSERT_TRUE(db().exec("INSERT INTO Direction (PointID, Name) VALUES (?, 'H')",
                              {db().lastInsertId()}));
        directionId = db().lastInsertId().toInt();
    }

    void TearDown() override
    {
        // The main window goes first, taking its windows with it, then the device.
        ProgramEnd::TearDown();
        InstrumentDevice::install(nullptr);
        instrument.reset();
        frmRouteTransferError::setPresenter({});
    }

    // Transfer > Route to file, with a file chosen: the window is ready to transfer.
    frmDRAVON_FileTransfer *openRouteToFile()
    {
        EXPECT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butTransfer", "butRoute2File"));
        frmDRAVON_FileTransfer *window = frmDRAVON_FileTransfer::loaded();
        if (!window)
            return nullptr;
        prompts.expectSaveFile(QStringLiteral("Transfer Route in file..."),
                               QStringLiteral("DRAVON Route File (*.drr)|*.drr"),
                               dir.filePath(QStringLiteral("Monday.DRR")));
        WindowClicks::press(window->cmdBrowse);
        prompts.verifyDone();
        EXPECT_TRUE(window->cmdUnLoad->isEnabled());
        return window;
    }

    static bool loaded(const QPointer<QWidget> &window)
    {
        return window && !Forms::nameOf(window).isEmpty();
    }
};

// The end asked for while a transfer runs: whether the transfer window was opened before or after
// a notes window with nothing to store and a trend window, it keeps the end as the first of the
// windows asked to close, comes to the front showing the transfer, and no window closes, nor is
// anything more asked. Once the transfer is over, the next end closes every window.
TEST_F(ProgramEndDuringTransfer, AWindowInATransferKeepsTheEndAndNoWindowCloses)
{
    for (const bool transferFirst : {false, true}) {
        SCOPED_TRACE(transferFirst ? "the transfer window opened first" : "the transfer window opened last");
        reports.clear();
        openMain();
        QPointer<QWidget> transfer = transferFirst ? openRouteToFile() : nullptr;
        QPointer<QWidget> notes = showNotes();
        QPointer<QWidget> trend = Trends::ShowTrendWindow(main.get(), directionId);
        if (!transferFirst)
            transfer = openRouteToFile();
        ASSERT_TRUE(loaded(transfer) && loaded(notes) && loaded(trend));
        auto *window = dynamic_cast<frmDRAVON_FileTransfer *>(transfer.data());
        main->activateWindow();
        UserEvents::settle();

        bool asked = false;
        QTimer::singleShot(0, window, [&] {
            asked = true;
            ASSERT_TRUE(window->state().TransferBusy);
            expectExitQuestion();
            ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butDataBase", "butDExit"));
            prompts.verifyDone();
            EXPECT_EQ(ends, 0) << "the program ended";
            for (const QPointer<QWidget> &kept : {transfer, notes, trend})
                EXPECT_TRUE(loaded(kept)) << (kept ? kept->objectName().toStdString() : "a window was deleted");
            // In front, it shows why it keeps the end.
            EXPECT_EQ(main->childArea().activeSubWindow(), ChildFrame::frameOf(window));
            EXPECT_EQ(window->statusText(), QStringLiteral("Busy to transfer..."));
        });
        WindowClicks::press(window->cmdUnLoad);
        ASSERT_TRUE(asked);
        EXPECT_EQ(reports.size(), 1) << "the transfer ran to its end";
        for (const QPointer<QWidget> &kept : {transfer, notes, trend})
            EXPECT_TRUE(loaded(kept));

        expectExitQuestion();
        ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butDataBase", "butDExit"));
        prompts.verifyDone();
        EXPECT_EQ(ends, 1);
        for (const QPointer<QWidget> &closed : {transfer, notes, trend})
            EXPECT_FALSE(loaded(closed));
        main.reset();
    }
}

} // namespace ProgramEndTest
