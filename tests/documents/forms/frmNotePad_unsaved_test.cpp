// Texts of the document editor that the database refuses (another connection holds the write
// lock, the disk is full): the window says why, keeps the text and its changed flag, stays on
// the note, and stores the text once the database takes it again. A "Save as..." that cannot be
// written leaves the old file whole.
#include "database/connection/registry_file.h"
#include "database/schema/create_database_dao.h"
#include "documents/machine_description.h"
#include "documents/machine_notes.h"
#include "documents/notepad_modes.h"
#include "documents/report_designs.h"
#include "documents/template_descriptions.h"
#include "notepad_fixture.h"
#include "platform/windows/forms/qt_command_bar.h"
#include "platform/sql/sql_connection.h"
#include "shared/notepad_machine.h"
#include "support/file_size_limit.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QToolBar>
#include <QStatusBar>
#include <QTextCursor>
#include <QToolButton>
#include <csignal>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sys/resource.h>
#include <tuple>

namespace {

// 10 and 17 May 2004.
constexpr double EarlierDay = 38117, ShownDay = 38124;

enum class Refusal { Locked, DiskFull, Refused };

QString refusedText(const QString &reason)
{
    return QStringLiteral("The text could not be saved:\n%1\n\nIt stays in the window, so that "
                          "you can try again or copy it.")
        .arg(reason);
}

// The question put where the window would leave a text the database refuses.
QString refusedQuestion(const QString &reason, const char *question)
{
    return QStringLiteral("The text could not be saved:\n%1\r\n\r\n").arg(reason)
           + QString::fromLatin1(question);
}

// A text that needs more room than one free page of the database.
QString largeText() { return QStringLiteral("typed words ").repeated(3000); }

} // namespace

class UnsavedText : public NotepadWindow {
protected:
    ScopedPrompter prompts;   // outlives the window, which the fixture closes
    std::unique_ptr<SqlConnection> holder;
    QString templatePath;
    int templateMachine = 0;

    void TearDown() override
    {
        lift();
        NotepadWindow::TearDown();
    }

    // Keeps the database at `path`, open here as `mine`, from taking writes.
    void refuse(Connection &mine, const QString &path, Refusal refusal)
    {
        switch (refusal) {
        case Refusal::Locked: {
            // A short wait, so that the lock is given up on at once.
            ASSERT_TRUE(mine.execDirect(QStringLiteral("PRAGMA busy_timeout = 20")));
            QString error;
            holder = SqlConnection::openSqlite(path, &error);
            ASSERT_TRUE(holder) << error.toStdString();
            ASSERT_TRUE(holder->execDirect(QStringLiteral("BEGIN EXCLUSIVE")));
            break;
        }
        case Refusal::DiskFull: {
            // No free page left inside the file either.
            ASSERT_TRUE(mine.execDirect(QStringLiteral("VACUUM")));
            const int pages = mine.scalar(QStringLiteral("PRAGMA page_count")).toInt();
            ASSERT_TRUE(mine.execDirect(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 1)));
            break;
        }
        case Refusal::Refused: {
            QString error;
            holder = SqlConnection::openSqlite(path, &error);
            ASSERT_TRUE(holder) << error.toStdString();
            for (const char *event : {"INSERT", "UPDATE"})
                ASSERT_TRUE(holder->exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON MachDesc "
                                                        "BEGIN SELECT RAISE(ABORT, 'read-only template'); END")
                                             .arg(QString::fromLatin1(event))));
            break;
        }
        }
    }

    void lift()
    {
        if (holder) {
            // No transaction is open once the holder's own work ended.
            std::ignore = holder->execDirect(QStringLiteral("ROLLBACK"));
            EXPECT_TRUE(holder->execDirect(QStringLiteral("DROP TRIGGER IF EXISTS refuse_INSERT")));
            EXPECT_TRUE(holder->execDirect(QStringLiteral("DROP TRIGGER IF EXISTS refuse_UPDATE")));
            holder.reset();
        }
        for (Connection *c : {globals().MainConnection.get(), globals().SettingsDatabase.get()}) {
            if (!c)
                continue;
            EXPECT_TRUE(c->execDirect(QStringLiteral("PRAGMA max_page_count = 1073741823")));
        }
    }

    // Pastes a text into the editing box with the keyboard.
    void pasteIntoBox(const QString &text)
    {
        QApplication::clipboard()->setText(text);
        window->rtfBoxNotes->moveCursor(QTextCursor::End);
        pressKey(window->rtfBoxNotes, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(window->rtfBoxNotes->Text().contains(text.left(40)));
    }

    // The reason a file written in full at `path` cannot be saved, as the file layer gives it.
    static QString saveError(const QString &path)
    {
        QSaveFile probe(path);
        if (probe.open(QIODevice::WriteOnly) && probe.write(QByteArray(200, 'x')) == 200
            && probe.flush())
            probe.cancelWriting();   // writable after all: nothing is put in place
        return probe.errorString();
    }

    void clickToolbarButton(const char *band, const char *toolName)
    {
        QtCommandBar &view = window->abDDWordPadView();
        QWidget *button = view.toolBar(QString::fromLatin1(band))
                              ->widgetForAction(view.action(QString::fromLatin1(toolName)));
        ASSERT_TRUE(button) << toolName;
        clickWidget(button);
    }

    // Clicks the button of a tool of the status band.
    void clickStatusButton(const char *toolName)
    {
        auto *button = window->statusBar()->findChild<QToolButton *>(QString::fromLatin1(toolName));
        ASSERT_TRUE(button) << toolName;
        clickWidget(button);
    }

    void showNotes()
    {
        globals().NotesWindowShown = true;
        open(Notepad::DatedNotes).setNrMach(machineId);
        window->RefaceNotepad();
        window->show();
    }

    void makeTemplate()
    {
        templatePath = TestEnvironment::programFolder() + "/Template.tp7";
        QFile::remove(templatePath);
        modCreateDatabaseDAO::CreateTemplate(templatePath);
        QString error;
        auto file = SqlConnection::openSqlite(templatePath, &error);
        ASSERT_TRUE(file) << error.toStdString();
        ASSERT_TRUE(file->exec("INSERT INTO Machine (Name) VALUES ('Gearbox')"));
        templateMachine = file->lastInsertId().toInt();
        file.reset();
        ASSERT_TRUE(modDatabaseDAO::SaveTemplateDescription(templatePath, templateMachine,
                                                            "{\\rtf1 old text}"));
    }

    QString templateDescription()
    {
        QString description, name;
        EXPECT_TRUE(modDatabaseDAO::GetTemplateDescription(templatePath, templateMachine, description, name));
        return description;
    }
};

TEST_F(UnsavedText, EveryModeKeepsATextTheDatabaseRefusesUntilItIsStored)
{
    const QString mainPath = TestEnvironment::programFolder() + "/Measure.lv3";
    struct Mode {
        const char *name;
        std::function<void()> open;
        std::function<QString()> stored;       // the stored text, as stored
        std::function<QString()> reason;       // the engine's reason for a refused store
        Connection *database;                   // null: the template file
        QString path;
    };
    const QList<Mode> modes = {
        {"notes",
         [&] {
             addNote(ShownDay, "old text");
             showNotes();
         },
         [&] { return storedNote(ShownDay); },
         [&] {
             double day = ShownDay;
             EXPECT_FALSE(modDatabase::SaveNote(db(), machineId, day, largeText()));
             return db().lastError();
         },
         &db(), mainPath},
        {"description",
         [&] {
             ASSERT_TRUE(db().exec("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?)",
                                   {machineId, "{\\rtf1 old text}"}));
             globals().DescriptionWindowShown = true;
             open(Notepad::Description).setNrMach(machineId);
             window->RefaceDescription();
             window->show();
         },
         [&] { return db().scalar("SELECT Description FROM MachDesc").toString(); },
         [&] {
             EXPECT_FALSE(modDatabase::SaveMachineDescription(db(), machineId, largeText()));
             return db().lastError();
         },
         &db(), mainPath},
        {"design",
         [&] {
             modDatabaseDAO::SaveReportDesign(registry(), 1, "{\\rtf1 old text}");
             open(Notepad::ReportDesign).setNrHeader(1);
             window->setNrMach(machineId);
             window->RefaceHeader();
             window->show();
         },
         [&] { return storedDesign(1); },
         [&] {
             try {
                 modDatabaseDAO::SaveReportDesign(registry(), 1, largeText());
             } catch (const std::runtime_error &error) {
                 return QString::fromStdString(error.what());
             }
             return QString();
         },
         &registry(), RegistryFile::path()},
        {"template description",
         [&] {
             makeTemplate();
             open(Notepad::TemplateDescription).setTemplateDBName(templatePath);
             window->setNrMach(templateMachine);
             window->RefaceTemplateDescription();
             window->show();
         },
         [&] { return templateDescription(); },
         [&] {
             QString error;
             EXPECT_FALSE(modDatabaseDAO::SaveTemplateDescription(templatePath, templateMachine, largeText(), &error));
             return error;
         },
         nullptr, QString()},
    };
    for (const Mode &mode : modes)
        for (Refusal refusal : {Refusal::Locked, Refusal::DiskFull}) {
            if (!mode.database && refusal == Refusal::DiskFull)
                continue;   // the template file is refused by its own trigger, once
            SCOPED_TRACE(std::string(mode.name)
                         + (!mode.database                 ? ", refused by the file"
                            : refusal == Refusal::Locked ? ", locked"
                                                         : ", disk full"));
            mode.open();
            const QString old = mode.stored();
            ASSERT_EQ(plainOf(old).trimmed(), "old text");
            pasteIntoBox(largeText());
            if (mode.database)
                refuse(*mode.database, mode.path, refusal);
            else
                refuse(db(), templatePath, Refusal::Refused);
            const QString reason = mode.reason();
            ASSERT_FALSE(reason.isEmpty());
            // The close asks; No, the default, keeps the window and the text.
            prompts.expectMessage(refusedQuestion(reason, "Close the window without it?"),
                                  MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::No);

            window->close();
            prompts.verifyDone();
            EXPECT_TRUE(window->isLoaded());
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(window->contentChanged());
            EXPECT_TRUE(window->rtfBoxNotes->Text().contains(largeText()));
            lift();
            EXPECT_EQ(mode.stored(), old);

            // Once the database takes writes again, closing stores the text.
            window->close();
            EXPECT_FALSE(window->isLoaded());
            EXPECT_TRUE(plainOf(mode.stored()).contains(largeText()));
            window.reset();
            ASSERT_TRUE(db().exec("DELETE FROM NotePad"));
            ASSERT_TRUE(db().exec("DELETE FROM MachDesc"));
        }
}

TEST_F(UnsavedText, TheNotesWindowStaysOnANoteItCouldNotStore)
{
    addNote(EarlierDay, "earlier");
    addNote(ShownDay, "old text");
    ASSERT_TRUE(db().exec("INSERT INTO Machine (PlantID, Name) VALUES (1, 'Fan 2')"));
    const int second = db().lastInsertId().toInt();
    showNotes();
    globals().NotesWindow = window.get();
    pasteIntoBox(QStringLiteral("typed"));
    refuse(db(), TestEnvironment::programFolder() + "/Measure.lv3", Refusal::Locked);
    double day = ShownDay;
    EXPECT_FALSE(modDatabase::SaveNote(db(), machineId, day, "x"));
    const QString reason = db().lastError();
    const QString text = refusedText(reason);

    // A step to the earlier note, the all-notes view, another machine: each is told, once (the
    // turn to another machine asks whether to go without the text; No keeps it), and none of
    // them loads another text over the typed one.
    prompts.expectMessage(text, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    clickStatusButton("butPrev");
    prompts.verifyDone();
    EXPECT_EQ(window->NoteDate(), ShownDay);
    prompts.expectMessage(text, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    clickStatusButton("butShowAll");
    prompts.verifyDone();
    EXPECT_FALSE(tool("butShowAll").checked());
    EXPECT_TRUE(window->rtfBoxAll->isHidden());
    prompts.expectMessage(refusedQuestion(reason, "Show the other machine without it?"),
                          MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::No);
    modGeneral::SetNotepadMachine(second);
    prompts.verifyDone();
    EXPECT_EQ(window->NrMach(), machineId);
    EXPECT_EQ(window->NoteDate(), ShownDay);
    EXPECT_TRUE(window->rtfBoxNotes->Text().endsWith("old texttyped"));
    EXPECT_TRUE(window->contentChanged());

    // The lock gone, the next step stores the note and goes on.
    lift();
    clickStatusButton("butPrev");
    EXPECT_EQ(plainOf(storedNote(ShownDay)), "old texttyped");
    EXPECT_EQ(window->rtfBoxNotes->Text(), "earlier");
    globals().NotesWindow = nullptr;
}

TEST_F(UnsavedText, ATextIsStoredForItsOwnMachineBeforeAnotherIsLoaded)
{
    // The report and database windows hand the open description window another machine and
    // have it load that one's description, without storing the shown one first.
    ASSERT_TRUE(db().exec("INSERT INTO Machine (PlantID, Name) VALUES (1, 'Fan 2')"));
    const int second = db().lastInsertId().toInt();
    ASSERT_TRUE(db().exec("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?), (?, ?)",
                          {machineId, "{\\rtf1 first}", second, "{\\rtf1 second}"}));
    globals().DescriptionWindowShown = true;
    open(Notepad::Description).setNrMach(machineId);
    window->RefaceDescription();
    window->show();
    window->rtfBoxNotes->moveCursor(QTextCursor::End);
    pressKey(window->rtfBoxNotes, Qt::Key_Exclam, Qt::NoModifier, "!");

    window->setNrMach(second);
    window->RefaceDescription();
    EXPECT_EQ(plainOf(db().scalar("SELECT Description FROM MachDesc WHERE MachineID = ?",
                                  {machineId}).toString()),
              "first!");
    EXPECT_EQ(window->rtfBoxNotes->Text(), "second");

    // Refused, the text stays, and so does its machine.
    window->rtfBoxNotes->moveCursor(QTextCursor::End);
    pressKey(window->rtfBoxNotes, Qt::Key_Exclam, Qt::NoModifier, "!");
    refuse(db(), TestEnvironment::programFolder() + "/Measure.lv3", Refusal::Locked);
    EXPECT_FALSE(modDatabase::SaveMachineDescription(db(), second, "x"));
    prompts.expectMessage(refusedQuestion(db().lastError(), "Show the other machine without it?"),
                          MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::No);
    window->setNrMach(machineId);
    window->RefaceDescription();
    prompts.verifyDone();
    EXPECT_EQ(window->NrMach(), second);
    EXPECT_EQ(window->rtfBoxNotes->Text(), "second!");
    lift();
}

TEST_F(UnsavedText, AFailedSaveAsLeavesTheOldFileWhole)
{
    ASSERT_TRUE(db().exec("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?)",
                          {machineId, "{\\rtf1 the description}"}));
    globals().DescriptionWindowShown = true;
    open(Notepad::Description).setNrMach(machineId);
    window->RefaceDescription();
    window->show();

    const QString folder = TestEnvironment::programFolder();
    const QByteArray oldBytes = "{\\rtf1 the old file}";
    const QString oldFile = folder + "/old.rtf";
    {
        QFile file(oldFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(oldBytes);
    }
    ASSERT_TRUE(QDir(folder).mkpath("taken.rtf"));

    struct Case {
        const char *name;
        QString path;
        // Makes writes fail while what it returns lives.
        std::function<std::unique_ptr<FileSizeLimit>()> breakWrites;
    };
    const Case cases[] = {
        {"a folder in its place", folder + "/taken.rtf", [] { return nullptr; }},
        // No file may grow past 16 bytes: a full disk for this process.
        {"no room for the new file", oldFile, [] { return std::make_unique<FileSizeLimit>(16); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompts.expectSaveFile("Save As...", "Rich Text File (*.rtf)|*.rtf", c.path);
        std::unique_ptr<FileSizeLimit> broken = c.breakWrites();
        prompts.expectMessage("The document could not be saved as "
                                  + QDir::toNativeSeparators(c.path) + ":\n" + saveError(c.path),
                              MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
        clickToolbarButton("barStandard", "miFSaveAs");
        broken.reset();
        prompts.verifyDone();
        QFile file(oldFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), oldBytes);
        EXPECT_EQ(QDir(folder).entryList({"old.rtf*"}, QDir::Files), QStringList{"old.rtf"});
    }
    EXPECT_TRUE(window->contentChanged() == false);   // nothing was typed
}
