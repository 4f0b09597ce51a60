// The notes and description windows following the editor's machine while another program holds
// the database locked: they say that the machine's text could not be read, show no other
// machine's text under its title, take and store nothing for it, and read again at the user's
// next action; what is then typed is stored for that machine, on its own note's day.
#include "documents/notepad_modes.h"
#include "documents/report_designs.h"
#include "documents/template_descriptions.h"
#include "database/schema/create_database_dao.h"
#include "notepad_fixture.h"
#include "platform/sql/sql_connection.h"
#include "platform/vb/vbformat.h"
#include "shared/notepad_machine.h"
#include "support/file_lock_holder.h"
#include "support/prompter_with_pause.h"
#include "support/user_events.h"
#include "trends/forms/wait_noting_connection.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTextCursor>
#include <functional>

namespace {

// 10 May 2004 (the note of Fan 1) and 17 May 2004 (that of Fan 2).
constexpr double Fan1Day = 38117, Fan2Day = 38124;

} // namespace

class UnreadNotes : public NotepadWindow {
protected:
    PrompterWithPause prompts;   // no message may come up but those scripted
    FileLockHolder otherProgram;
    int fan2 = 0;

    void SetUp() override
    {
        NotepadWindow::SetUp();
        ASSERT_TRUE(db().exec("INSERT INTO Machine (PlantID, Name, Note) VALUES "
                              "((SELECT PlantID FROM Machine WHERE MachineID = ?), 'Fan 2', ' ')",
                              {machineId}));
        fan2 = db().lastInsertId().toInt();
        addNote(Fan1Day, "first machine's note");
        ASSERT_TRUE(db().exec("INSERT INTO NotePad (MachineID, NoteDate, Notes) VALUES (?, ?, ?)",
                              {fan2, Fan2Day, QStringLiteral("{\\rtf1 second machine's note}")}));
        ASSERT_TRUE(db().exec("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?), (?, ?)",
                              {machineId, QStringLiteral("{\\rtf1 first description}"), fan2,
                               QStringLiteral("{\\rtf1 second description}")}));
    }

    void TearDown() override
    {
        otherProgram.release();
        NotepadWindow::TearDown();
        globals().NotesWindow.clear();
        globals().DescriptionWindow.clear();
    }

    QString databasePath() { return TestEnvironment::programFolder() + "/Measure.lv3"; }

    void lock()
    {
        ASSERT_TRUE(db().execDirect(QStringLiteral("PRAGMA busy_timeout = 20")));
        ASSERT_EQ(otherProgram.lockDatabase(databasePath()), QString());
    }

    // Opens the window of `mode` on the first machine, as the main window opens it.
    void showOn(int mode)
    {
        open(mode);
        if (mode == Notepad::Description) {
            globals().DescriptionWindow = window.get();
            globals().DescriptionWindowShown = true;
        } else {
            globals().NotesWindow = window.get();
            globals().NotesWindowShown = true;
        }
        window->ensureLoaded();
        window->show();
        modGeneral::SetNotepadMachine(machineId);
        UserEvents::settle();
    }

    QString stored(const char *sql, const QVariantList &params)
    {
        return db().scalar(QString::fromLatin1(sql), params).toString();
    }
    // Every note and description as stored, to compare before and after.
    QStringList everything()
    {
        QStringList all;
        for (const char *sql : {"SELECT MachineID || ':' || NoteDate || ':' || Notes FROM NotePad "
                                "ORDER BY MachineID, NoteDate",
                                "SELECT MachineID || ':' || Description FROM MachDesc ORDER BY MachineID"}) {
            const std::optional<ResultSet> rows = db().query(QString::fromLatin1(sql));
            EXPECT_TRUE(rows);
            for (int row = 0; rows && row < rows->size(); ++row)
                all << rows->value(row, 0).toString();
        }
        return all;
    }

    void expectUnread(const QString &title)
    {
        const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(databasePath()));
        EXPECT_EQ(window->unreadReason(), locked);
        EXPECT_TRUE(window->unreadLabel()->isVisible());
        EXPECT_TRUE(window->unreadLabel()->text().contains(locked));
        EXPECT_EQ(window->windowTitle(), title);
        EXPECT_FALSE(window->rtfBoxNotes->isVisible());
        EXPECT_FALSE(window->rtfBoxNotes->isEnabled());
        EXPECT_FALSE(window->rtfBoxNotes->Text().contains("first")) << "no other machine's text";
        for (const char *name : {"miIDate", "miEPaste", "miFoBold"})
            EXPECT_FALSE(tool(name).enabled()) << name;
    }
};

// Moved from Fan 1 to Fan 2 under the lock, then typed into and closed after it: Fan 2's note
// takes what was typed on its own day, and Fan 1's note stays as it was.
TEST_F(UnreadNotes, TheNotesWindowMovedUnderALockReadsAgainAndStoresOnlyWhatWasTyped)
{
    showOn(Notepad::DatedNotes);
    ASSERT_EQ(window->rtfBoxNotes->Text(), "first machine's note");
    const QStringList before = everything();

    lock();
    modGeneral::SetNotepadMachine(fan2);
    expectUnread("Notepad editor (not read: the database is locked)");
    // Typing and stepping under the lock change nothing; each click reads again and is refused.
    UserEvents::type(window->rtfBoxNotes, "typed");
    UserEvents::click(window->unreadLabel());
    expectUnread("Notepad editor (not read: the database is locked)");
    EXPECT_FALSE(tool("butBOF").enabled());
    EXPECT_FALSE(tool("butShowAll").enabled());

    ASSERT_TRUE(otherProgram.release());
    UserEvents::settle();
    UserEvents::click(window->unreadLabel());
    EXPECT_EQ(window->unreadReason(), QString());
    EXPECT_FALSE(window->unreadLabel()->isVisible());
    EXPECT_EQ(window->windowTitle(), "Notepad editor - Mill\\Fan 2");
    EXPECT_TRUE(window->rtfBoxNotes->isEnabled());
    EXPECT_EQ(window->rtfBoxNotes->Text(), "second machine's note");
    EXPECT_EQ(window->NoteDate(), Fan2Day);
    EXPECT_EQ(everything(), before) << "reading stores nothing";

    window->rtfBoxNotes->setFocus();
    window->rtfBoxNotes->moveCursor(QTextCursor::End);
    UserEvents::type(window->rtfBoxNotes, " more");
    window->close();
    EXPECT_FALSE(window->isVisible());
    const QStringList after = everything();
    ASSERT_EQ(after.size(), before.size()) << "no note was added";
    for (int i = 0; i < after.size(); ++i) {
        if (after[i].section(':', 0, 0).toInt() == fan2 && after[i].section(':', 1, 1).toDouble() == Fan2Day)
            EXPECT_EQ(plainOf(after[i].section(':', 2)), "second machine's note more");
        else
            EXPECT_EQ(after[i], before[i]);
    }
}

// Moved to Fan 2 while its notes cannot be read (another program's lock, or a table the
// database lacks), the window's title and date bar name no day: not Fan 1's, whose note it
// showed, nor one Fan 2 has no note on. Read again at the next click, they show Fan 2's.
TEST_F(UnreadNotes, TheTitleAndDateBarOfNotesNotReadNameNoMachineOrDay)
{
    struct Case {
        const char *name;
        std::function<void()> refuse, allow;
        const char *title, *date;
    };
    const Case cases[] = {
        {"lock", [this] { lock(); }, [this] { ASSERT_TRUE(otherProgram.release()); },
         "Notepad editor (not read: the database is locked)", "Not read: the database is locked"},
        {"table the database lacks",
         [this] { ASSERT_TRUE(db().exec("ALTER TABLE NotePad RENAME TO Gone")); },
         [this] { ASSERT_TRUE(db().exec("ALTER TABLE Gone RENAME TO NotePad")); },
         "Notepad editor (not read)", "Not read"},
    };
    const QString fan1Day = VB::formatDate(Fan1Day, "Short Date");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showOn(Notepad::DatedNotes);
        ASSERT_EQ(tool("lblNotesDate").caption(), fan1Day);
        c.refuse();
        modGeneral::SetNotepadMachine(fan2);
        EXPECT_FALSE(window->unreadReason().isEmpty());
        EXPECT_EQ(window->windowTitle(), c.title);
        EXPECT_EQ(tool("lblNotesDate").caption(), c.date);
        EXPECT_EQ(tool("lblNotesDate").tipText(), window->unreadReason());

        c.allow();
        UserEvents::settle();
        UserEvents::click(window->unreadLabel());
        EXPECT_EQ(window->unreadReason(), QString());
        EXPECT_EQ(window->windowTitle(), "Notepad editor - Mill\\Fan 2");
        EXPECT_EQ(tool("lblNotesDate").caption(), VB::formatDate(Fan2Day, "Short Date"));
        window->close();
        window.reset();
    }
}

// Closed while the lock keeps the note from the window: it closes without a word and stores
// nothing, for neither machine.
TEST_F(UnreadNotes, AWindowClosedUnderTheLockStoresNothing)
{
    for (int mode : {int(Notepad::DatedNotes), int(Notepad::Description)}) {
        SCOPED_TRACE(mode);
        showOn(mode);
        const QStringList before = everything();
        lock();
        modGeneral::SetNotepadMachine(fan2);
        expectUnread(mode == Notepad::Description
                         ? "Description (not read: the database is locked)"
                         : "Notepad editor (not read: the database is locked)");
        UserEvents::type(window->rtfBoxNotes, "typed");
        window->close();
        EXPECT_FALSE(window->isVisible());
        ASSERT_TRUE(otherProgram.release());
        EXPECT_EQ(everything(), before);
        window.reset();
    }
}

// The description window moved under the lock reads Fan 2's description at the next action.
TEST_F(UnreadNotes, TheDescriptionWindowMovedUnderALockReadsAgainAtTheNextAction)
{
    showOn(Notepad::Description);
    ASSERT_EQ(window->windowTitle(), "Description - Fan 1");
    lock();
    modGeneral::SetNotepadMachine(fan2);
    expectUnread("Description (not read: the database is locked)");
    ASSERT_TRUE(otherProgram.release());
    UserEvents::settle();
    UserEvents::click(window->unreadLabel());
    EXPECT_EQ(window->unreadReason(), QString());
    EXPECT_EQ(window->windowTitle(), "Description - Fan 2");
    EXPECT_EQ(window->rtfBoxNotes->Text(), "second description");
    EXPECT_TRUE(window->rtfBoxNotes->isEnabled());
}

// The all-notes view asked for under the lock shows no empty history and keeps the days and the
// title of the machine shown; after the lock the next click reads every note, and stepping back
// to one note shows that note as stored.
TEST_F(UnreadNotes, TheAllNotesViewUnderALockShowsNoEmptyHistory)
{
    constexpr double EarlierDay = Fan1Day - 7;
    addNote(EarlierDay, "earlier note");
    showOn(Notepad::DatedNotes);
    ASSERT_EQ(window->windowTitle(), "Notepad editor - Mill\\Fan 1");
    const QStringList before = everything();

    lock();
    click("butShowAll");
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(databasePath()));
    EXPECT_EQ(window->unreadReason(), locked);
    EXPECT_TRUE(window->unreadLabel()->isVisible());
    EXPECT_FALSE(window->rtfBoxAll->isVisible());
    EXPECT_EQ(window->windowTitle(), "Notepad editor - Mill\\Fan 1");

    ASSERT_TRUE(otherProgram.release());
    UserEvents::settle();
    UserEvents::click(window->unreadLabel());
    EXPECT_EQ(window->unreadReason(), QString());
    EXPECT_TRUE(window->rtfBoxAll->isVisible());
    const QString all = window->rtfBoxAll->Text();
    EXPECT_TRUE(all.contains("earlier note")) << all.toStdString();
    EXPECT_TRUE(all.contains("first machine's note")) << all.toStdString();
    click("butBOF");
    click("butShowAll");
    EXPECT_EQ(window->rtfBoxNotes->Text(), "earlier note");
    window->close();
    EXPECT_EQ(everything(), before);
}

namespace {

using UnreadDocuments = NotepadWindow;

} // namespace

// A report design the registry could not give (another program holds the registry locked) is
// not shown as an empty design under the editor's title: the window says why, edits nothing,
// and at the next click once the registry is free shows the design, which closing then stores
// as it was read.
TEST_F(UnreadDocuments, ADesignTheRegistryCouldNotGiveSaysSoAndReadsAgainAtTheNextClick)
{
    ScopedPrompter prompts;   // no message may come up
    modDatabaseDAO::SaveReportDesign(registry(), 3, "{\\rtf1 kept design}");
    ASSERT_TRUE(registry().execDirect(QStringLiteral("PRAGMA busy_timeout = 20")));
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(RegistryFile::path()));
    for (int mode : {int(Notepad::ReportDesign), int(Notepad::OptionsDesign)}) {
        SCOPED_TRACE(mode);
        FileLockHolder otherProgram;
        ASSERT_EQ(otherProgram.lockDatabase(RegistryFile::path()), QString());
        open(mode).setNrHeader(3);
        if (mode == Notepad::ReportDesign)
            window->setNrMach(machineId);
        window->RefaceHeader();
        window->show();
        UserEvents::settle();
        EXPECT_EQ(window->windowTitle(), "Header editor (not read: the database is locked)");
        EXPECT_EQ(window->unreadReason(), locked);
        EXPECT_TRUE(window->unreadLabel()->isVisible());
        EXPECT_FALSE(window->rtfBoxNotes->isVisible());
        EXPECT_FALSE(window->rtfBoxNotes->isEnabled());
        UserEvents::type(window->rtfBoxNotes, "typed");

        ASSERT_TRUE(otherProgram.release());
        UserEvents::settle();
        UserEvents::click(window->unreadLabel());
        EXPECT_EQ(window->unreadReason(), QString());
        EXPECT_EQ(window->windowTitle(), "Header editor");
        EXPECT_TRUE(window->rtfBoxNotes->isEnabled());
        EXPECT_EQ(window->rtfBoxNotes->Text(), "kept design");
        window->close();
        EXPECT_EQ(plainOf(storedDesign(3)), "kept design");
        window.reset();
    }
}

// A template file that cannot be read (not there yet) shows no empty description under the
// template title and stores none over it; the next click once the file is there reads it.
TEST_F(UnreadDocuments, ATemplateDescriptionNotReadSaysSoAndReadsAgainAtTheNextClick)
{
    ScopedPrompter prompts;   // no message may come up
    const QString path = TestEnvironment::programFolder() + "/Template.tp7";
    modCreateDatabaseDAO::CreateTemplate(path);
    int templateMachine = 0;
    {
        QString error;
        auto file = SqlConnection::openSqlite(path, &error);
        ASSERT_TRUE(file) << error.toStdString();
        ASSERT_TRUE(file->exec("INSERT INTO Machine (Name) VALUES ('Gearbox')"));
        templateMachine = file->lastInsertId().toInt();
    }
    ASSERT_TRUE(modDatabaseDAO::SaveTemplateDescription(path, templateMachine, "{\\rtf1 two stages}"));
    const QString later = TestEnvironment::programFolder() + "/Later.tp7";
    open(Notepad::TemplateDescription).setTemplateDBName(later);
    window->setNrMach(templateMachine);
    window->RefaceTemplateDescription();
    window->show();
    UserEvents::settle();
    EXPECT_EQ(window->windowTitle(), "Template description (not read)");
    EXPECT_TRUE(window->unreadReason().contains("does not exist"))
        << window->unreadReason().toStdString();
    EXPECT_TRUE(window->unreadLabel()->isVisible());
    EXPECT_FALSE(window->rtfBoxNotes->isEnabled());
    UserEvents::type(window->rtfBoxNotes, "typed");

    ASSERT_TRUE(QFile::copy(path, later));
    UserEvents::click(window->unreadLabel());
    EXPECT_EQ(window->unreadReason(), QString());
    EXPECT_EQ(window->windowTitle(), "Template description -Gearbox");
    EXPECT_EQ(window->rtfBoxNotes->Text(), "two stages");
    window->close();
    QString description, name;
    EXPECT_TRUE(modDatabaseDAO::GetTemplateDescription(later, templateMachine, description, name));
    EXPECT_EQ(description, "{\\rtf1 two stages}");
}

// Text typed into Fan 1's note, then the window closed (Ctrl+W, or the window manager's close) or
// turned to Fan 2 while the lock refuses the store: the user is asked, No (the default) keeps the
// window on Fan 1 with the text, which a later close stores; Yes drops it and does what was asked.
// The whole action waits for the lock once, though the box lets the event loop run.
TEST_F(UnreadNotes, ATextTheLockRefusesIsKeptOrDroppedByTheUsersWord)
{
    enum class Leave { CtrlW, WindowClose, OtherMachine };
    struct Case {
        const char *name;
        Leave leave;
        MsgResult answer;
    };
    const Case cases[] = {
        {"Ctrl+W, kept", Leave::CtrlW, MsgResult::No},
        {"Ctrl+W, dropped", Leave::CtrlW, MsgResult::Yes},
        {"closed by the window manager, kept", Leave::WindowClose, MsgResult::No},
        {"closed by the window manager, dropped", Leave::WindowClose, MsgResult::Yes},
        {"turned to another machine, kept", Leave::OtherMachine, MsgResult::No},
        {"turned to another machine, dropped", Leave::OtherMachine, MsgResult::Yes},
    };
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(databasePath()));
    const QString stored = this->stored("SELECT Notes FROM NotePad WHERE MachineID = ?", {machineId});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool keep = c.answer == MsgResult::No;
        showOn(Notepad::DatedNotes);
        window->rtfBoxNotes->setFocus();
        window->rtfBoxNotes->moveCursor(QTextCursor::End);
        UserEvents::type(window->rtfBoxNotes, " typed");

        {
            WaitNotingConnection noting;
            lock();
            prompts.beforeNextMessage = [] { UserEvents::settle(); };
            prompts.expectMessage("The text could not be saved:\n" + locked + "\r\n\r\n"
                                      + (c.leave == Leave::OtherMachine
                                             ? "Show the other machine without it?"
                                             : "Close the window without it?"),
                                  MsgButtons::YesNo, MsgIcon::Exclamation, 2, c.answer);
            noting.mayWait.clear();
            switch (c.leave) {
            case Leave::CtrlW:
                QApplication::setActiveWindow(window.get());   // its shortcuts act when active
                pressKey(window->rtfBoxNotes, Qt::Key_W, Qt::ControlModifier);
                break;
            case Leave::WindowClose: window->close(); break;
            case Leave::OtherMachine: modGeneral::SetNotepadMachine(fan2); break;
            }
            prompts.verifyDone();
            EXPECT_EQ(noting.mayWait.count(true), 1) << "one action, one wait";
            ASSERT_TRUE(otherProgram.release());
            UserEvents::settle();
        }
        EXPECT_EQ(this->stored("SELECT Notes FROM NotePad WHERE MachineID = ?", {machineId}), stored)
            << "nothing stored under the lock";
        if (keep) {
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->NrMach(), machineId);
            EXPECT_EQ(window->rtfBoxNotes->Text(), "first machine's note typed");
            EXPECT_TRUE(window->contentChanged());
            window->close();
            EXPECT_EQ(plainOf(this->stored("SELECT Notes FROM NotePad WHERE MachineID = ?", {machineId})),
                      "first machine's note typed");
            ASSERT_TRUE(db().exec("UPDATE NotePad SET Notes = ? WHERE MachineID = ?", {stored, machineId}));
        } else if (c.leave == Leave::OtherMachine) {
            EXPECT_EQ(window->NrMach(), fan2);
            EXPECT_FALSE(window->contentChanged());
            EXPECT_FALSE(window->rtfBoxNotes->Text().contains("typed"));
            window->close();
            EXPECT_EQ(this->stored("SELECT Notes FROM NotePad WHERE MachineID = ?", {machineId}), stored);
        } else {
            EXPECT_FALSE(window->isLoaded());
            EXPECT_FALSE(window->isVisible());
        }
        EXPECT_FALSE(window->isLoaded());
        globals().NotesWindow.clear();
        window.reset();
    }
}
