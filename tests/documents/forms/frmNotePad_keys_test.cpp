// The keys of the document editor's commands: typed in the editing box they format its
// selection, and every key the menus list reaches its command from anywhere in the window.
#include "documents/notepad_bar.h"
#include "documents/notepad_modes.h"
#include "notepad_fixture.h"

#include <QClipboard>
#include <QTextBlock>
#include <QTextCursor>

class NotepadKeys : public NotepadWindow {
protected:
    ScopedPrompter prompts;   // outlives the window, which the fixture closes
    QStringList clicks;

    void SetUp() override
    {
        NotepadWindow::SetUp();
        ASSERT_TRUE(db().exec("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?)",
                              {machineId, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 one "
                                          "{\\b two} three\\par second\\par}"}));
        globals().DescriptionWindowShown = true;
        open(Notepad::Description).setNrMach(machineId);
        window->RefaceDescription();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(window->isActiveWindow());
        QObject::connect(&window->abDDWordPad(), &CommandBar::ToolClick,
                         [this](const QString &name) { clicks << name; });
    }

    RichTextBox &box() { return *window->rtfBoxNotes; }
    // Selects text with the keys, as the user does.
    void select(int start, int length) { WindowClicks::selectText(&box(), start, length); }
    QTextCharFormat formatAt(int position)
    {
        QTextCursor at(box().document());
        at.setPosition(position);
        return at.charFormat();
    }
    Qt::Alignment alignment() { return box().document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask; }
};

TEST_F(NotepadKeys, FormattingKeysTypedInTheBoxActOnItsSelection)
{
    struct Case {
        Qt::Key key;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {Qt::Key_B, [this] { return formatAt(2).fontWeight() == QFont::Bold; }},
        {Qt::Key_I, [this] { return formatAt(2).fontItalic(); }},
        {Qt::Key_U, [this] { return formatAt(2).fontUnderline(); }},
        {Qt::Key_E, [this] { return alignment() == Qt::AlignHCenter; }},
        {Qt::Key_R, [this] { return alignment() == Qt::AlignRight; }},
        {Qt::Key_L, [this] { return alignment() == Qt::AlignLeft; }},
    };
    box().setFocus();
    for (const Case &c : cases) {
        SCOPED_TRACE(QKeySequence(Qt::CTRL | c.key).toString().toStdString());
        select(0, 3);   // "one"
        EXPECT_FALSE(c.done());
        pressKey(&box(), c.key, Qt::ControlModifier);
        EXPECT_TRUE(c.done());
        EXPECT_EQ(box().SelText(), "one");   // the selection stays
    }
    // The same key again takes bold off.
    select(0, 3);
    pressKey(&box(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(formatAt(2).fontWeight(), QFont::Normal);
    EXPECT_TRUE(window->contentChanged());
}

TEST_F(NotepadKeys, EveryListedKeyReachesItsCommandFromAnywhereInTheWindow)
{
    QStringList printed;
    window->hooks.print = [&printed](const QString &, bool preview) {
        printed << (preview ? "preview" : "print");
    };
    QApplication::clipboard()->setText("pasted");
    const QString openTitle = "Open Document...";
    const QString openFilter = "Rich or Text Files (*.rtf, *.txt)|*.rtf;*.txt";
    // The focus out of the editing box: no text box takes the keys first.
    box().clearFocus();

    for (const Notepad::ToolKeys &entry : Notepad::Shortcuts()) {
        const QString tool = QString::fromLatin1(entry.tool);
        if (tool == "miFExit")
            continue;   // below: it closes the window
        for (const QKeySequence &keys : entry.keys) {
            SCOPED_TRACE(tool.toStdString() + " " + keys.toString().toStdString());
            // An edit to undo (or one undone to redo), and a selection: every command is usable.
            box().moveCursor(QTextCursor::End);
            box().insertPlainText("x");
            if (tool == "miERedo")
                box().undo();
            select(0, 3);
            if (tool == "miFOpen")
                prompts.expectOpenFile(openTitle, openFilter, std::nullopt);
            if (tool == "miFSaveAs")
                prompts.expectSaveFile("Save As...", "Rich Text File (*.rtf)|*.rtf", std::nullopt);
            clicks.clear();
            pressKey(window.get(), keys[0].key(), keys[0].keyboardModifiers());
            EXPECT_EQ(clicks, QStringList{tool});
            prompts.verifyDone();
        }
    }
    EXPECT_EQ(printed, QStringList{"print"});

    // The key of "Close and save" closes the window, which stores the description.
    box().moveCursor(QTextCursor::End);
    box().insertPlainText("!");
    for (const Notepad::ToolKeys &entry : Notepad::Shortcuts())
        if (QLatin1String(entry.tool) == QLatin1String("miFExit"))
            pressKey(window.get(), entry.keys[0][0].key(), entry.keys[0][0].keyboardModifiers());
    EXPECT_FALSE(window->isLoaded());
    EXPECT_TRUE(plainOf(db().scalar("SELECT Description FROM MachDesc").toString()).endsWith("!"));
}
