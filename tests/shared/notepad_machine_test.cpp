#include "platform/windows/forms_registry.h"
#include "shared/globals.h"
#include "shared/notepad_machine.h"
#include "support/qstring_printer.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

using modGeneral::NoNoteDate;
using modGeneral::SetNotepadMachine;

namespace {

// Stand-ins for the editor and picture windows: they note every call in one shared journal.
class FakeEditor : public QObject, public NotepadMachineWindow {
public:
    FakeEditor(const QString &name, QStringList &journal) : name_(name), journal_(journal) {}

    void setNrMach(std::int32_t id) override { note(QStringLiteral("NrMach=%1").arg(id)); }
    void setNoteDate(double day) override
    {
        // Two decimals make the journal entries exact, so 45000.75 and 44000 read as 45000.75 and
        // 44000.00.
        note(QStringLiteral("NoteDate=") + QString::number(day, 'f', 2));
    }
    void SaveContinutNotepad() override { note(QStringLiteral("SaveContinutNotepad")); }
    void SaveContinutDescription() override { note(QStringLiteral("SaveContinutDescription")); }
    void RefaceNotepad() override { note(QStringLiteral("RefaceNotepad")); }
    void RefaceDescription() override { note(QStringLiteral("RefaceDescription")); }

private:
    void note(const QString &call) { journal_ << name_ + QLatin1Char('.') + call; }
    QString name_;
    QStringList &journal_;
};

class FakePicture : public QObject, public MachinePictureWindow {
public:
    FakePicture(std::int32_t nr, QStringList &journal) : nr_(nr), journal_(journal)
    {
        // Registration under frmPictView is the only way SetNotepadMachine reaches the picture;
        // the last test shows that nothing is reloaded once this object is destroyed.
        Forms::add(this, QStringLiteral("frmPictView"));
    }
    // The stored number is what the call compares against to decide whether the picture must
    // reload.
    std::int32_t Nr() const override { return nr_; }
    void setNr(std::int32_t id) override
    {
        nr_ = id;
        journal_ << QStringLiteral("Picture.Nr=%1").arg(id);
    }

private:
    std::int32_t nr_;
    QStringList &journal_;
};

class SetNotepadMachineTest : public testing::Test {
protected:
    QStringList journal;
    FakeEditor notes{QStringLiteral("Notes"), journal};
    FakeEditor description{QStringLiteral("Description"), journal};

    void SetUp() override
    {
        // Each test starts with both editors installed in the globals; tests null them or replace
        // them to take one out.
        globals().NotesWindow = &notes;
        globals().DescriptionWindow = &description;
    }
};

} // namespace

TEST_F(SetNotepadMachineTest, ShownWindowsSaveTakeTheMachineAndReloadInOrder)
{
    globals().NotesWindowShown = true;
    globals().DescriptionWindowShown = true;
    FakePicture picture(3, journal);

    // The picture holds machine 3, so machine 7 reloads it, after both editors are done.
    SetNotepadMachine(7, 45000.75);
    EXPECT_EQ(journal, QStringList({"Notes.SaveContinutNotepad", "Notes.NoteDate=45000.75",
                                    "Notes.NrMach=7", "Notes.RefaceNotepad",
                                    "Description.SaveContinutDescription",
                                    "Description.NrMach=7", "Description.RefaceDescription",
                                    "Picture.Nr=7"}));
}

TEST_F(SetNotepadMachineTest, ClosedWindowsTakeTheMachineAndDateButStoreAndLoadNothing)
{
    struct Case {
        const char *name;
        bool notesShown;
        bool descriptionShown;
        double date;
        QStringList calls;
    };
    // NoNoteDate leaves the date alone: no NoteDate call is made at all.
    const Case cases[] = {
        {"both closed, no date", false, false, NoNoteDate,
         {"Notes.NrMach=5", "Description.NrMach=5"}},
        {"both closed, a date", false, false, 44000,
         {"Notes.NoteDate=44000.00", "Notes.NrMach=5", "Description.NrMach=5"}},
        {"notes shown, no date", true, false, NoNoteDate,
         {"Notes.SaveContinutNotepad", "Notes.NrMach=5", "Notes.RefaceNotepad",
          "Description.NrMach=5"}},
        {"description shown", false, true, NoNoteDate,
         {"Notes.NrMach=5", "Description.SaveContinutDescription", "Description.NrMach=5",
          "Description.RefaceDescription"}},
    };
    for (const Case &c : cases) {
        journal.clear();
        globals().NotesWindowShown = c.notesShown;
        globals().DescriptionWindowShown = c.descriptionShown;
        SetNotepadMachine(5, c.date);
        EXPECT_EQ(journal, c.calls) << c.name;
    }
}

TEST_F(SetNotepadMachineTest, ThePictureReloadsOnlyForAnotherMachine)
{
    auto picture = std::make_unique<FakePicture>(9, journal);
    // Without editors, the journal shows only the picture's calls.
    globals().NotesWindow = nullptr;
    globals().DescriptionWindow = nullptr;

    // Same machine as the picture already holds, so no reload.
    SetNotepadMachine(9);
    EXPECT_TRUE(journal.isEmpty());
    SetNotepadMachine(4);
    EXPECT_EQ(journal, QStringList({"Picture.Nr=4"}));

    // Without a loaded picture window nothing is loaded.
    picture.reset();
    journal.clear();
    SetNotepadMachine(8);
    EXPECT_TRUE(journal.isEmpty());
}

TEST_F(SetNotepadMachineTest, AnEditorThatIsGoneIsSkipped)
{
    auto gone = std::make_unique<FakeEditor>(QStringLiteral("Gone"), journal);
    globals().NotesWindow = gone.get();
    globals().NotesWindowShown = true;
    // The global still names the destroyed editor; the call must notice this and skip it instead
    // of calling into it.
    gone.reset();

    SetNotepadMachine(2);
    // The description editor is not marked shown here, so like any closed editor it only takes the
    // machine.
    EXPECT_EQ(journal, QStringList({"Description.NrMach=2"}));
}
