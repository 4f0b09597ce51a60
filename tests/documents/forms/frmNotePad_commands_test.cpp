// The editor's commands on the editing box, its captions, and its commands that reach files,
// the clipboard and pictures.
#include "documents/notepad_modes.h"
#include "notepad_fixture.h"
#include "platform/vb/vbformat.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

// Each test opens the notepad in description mode for the fixture's machine, with stored rich text
// whose plain text is "one two three" then "second", where "two" is bold. Positions 0 to 3 cover
// "one" and 4 to 7 cover "two".
class NotepadCommands : public NotepadWindow {
protected:
    void SetUp() override
    {
        NotepadWindow::SetUp();
        // The row is stored before the window opens, so RefaceDescription loads it into the box.
        ASSERT_TRUE(db().exec("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?)",
                              {machineId, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 one "
                                          "{\\b two} three\\par second\\par}"}));
        globals().DescriptionWindowShown = true;
        open(Notepad::Description).setNrMach(machineId);
        window->RefaceDescription();
        window->show();
    }

    RichTextBox &box() { return *window->rtfBoxNotes; }
    // Selects text with the keys, as the user does.
    void select(int start, int length) { WindowClicks::selectText(&box(), start, length); }
    // charFormat gives the format of the character before the position, so formatAt(2) reads the
    // "n" of "one" and formatAt(6) the "w" of "two".
    QTextCharFormat formatAt(int position)
    {
        QTextCursor at(box().document());
        at.setPosition(position);
        return at.charFormat();
    }
    // Writes the bytes into the program folder and returns the path, for a scripted open dialog to
    // hand back.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = TestEnvironment::programFolder() + "/" + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
};

TEST_F(NotepadCommands, CaptionsAndTipsAreTheTranslatedTexts)
{
    EXPECT_EQ(tool("miFOpen").caption(), "Open...");
    EXPECT_EQ(tool("miFOpen").tipText(), "File");
    EXPECT_EQ(tool("miFSaveAs").tipText(), "Save as...");
    EXPECT_EQ(tool("miFPrint").caption(), "Print...");
    EXPECT_EQ(tool("miFPrint").tipText(), "Print");
    EXPECT_EQ(tool("miIPicture").tipText(), "Insert picture");
    EXPECT_EQ(tool("butBOF").tipText(), "Go to first");
    EXPECT_EQ(tool("miClrAutomatic").caption(), "Automatic");
    EXPECT_EQ(tool("butHDate").caption(), "[Date] - Date");
    EXPECT_EQ(tool("miFoFontSize").items().value(1), " 9");
}

TEST_F(NotepadCommands, TheColourToolsColourTheSelectionAndGreyIsGrey)
{
    struct Case {
        const char *tool;
        QColor colour;
    };
    const Case cases[] = {{"miClrGray50", QColor(128, 128, 128)},
                          {"miClrGray25", QColor(224, 224, 224)},
                          {"miClrAutomatic", QColor(0, 0, 0)},
                          {"miClrBlack", QColor(0, 0, 0)},
                          {"miClrDarkRed", QColor(128, 0, 0)},
                          {"miClrPink", QColor(255, 0, 255)}};
    // Each tool is applied to "one" in turn, so each check also shows that the later colour
    // replaced the earlier one.
    for (const Case &c : cases) {
        select(0, 3);
        click(c.tool);
        EXPECT_EQ(formatAt(2).foreground().color(), c.colour) << c.tool;
    }
    // A formatting command counts as a change to the content.
    EXPECT_TRUE(window->contentChanged());
}

TEST_F(NotepadCommands, BoldItalicAndUnderlineToggleOverAMixedSelection)
{
    select(0, 7);   // "one two": half bold
    EXPECT_TRUE(tool("miFoBold").checked());   // mixed shows checked
    // Bold over a mixed selection makes all of it bold. The second click clears it, which is
    // checked inside "two", the part that was bold before.
    click("miFoBold");
    EXPECT_EQ(formatAt(2).fontWeight(), QFont::Bold);
    click("miFoBold");
    EXPECT_EQ(formatAt(6).fontWeight(), QFont::Normal);
    click("miFoItalic");
    EXPECT_TRUE(formatAt(2).fontItalic());
    click("miFoUnderline");
    EXPECT_TRUE(formatAt(2).fontUnderline());
    // Undo reverts only the last command, the underline.
    click("miEUndo");
    EXPECT_FALSE(formatAt(2).fontUnderline());
}

TEST_F(NotepadCommands, BulletsAlignmentAndFontBoxes)
{
    select(0, 20);
    click("miFoBullets");
    ASSERT_TRUE(box().document()->begin().textList());
    EXPECT_TRUE(tool("miFoBullets").checked());
    click("miFoBullets");
    EXPECT_FALSE(box().document()->begin().textList());
    // Removing the bullets also returns the first paragraph's text indent to 0.
    EXPECT_EQ(box().document()->begin().blockFormat().textIndent(), 0);

    click("miFoCenter");
    EXPECT_EQ(box().document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_TRUE(tool("miFoCenter").checked());
    // The alignment tools exclude each other: checking Right unchecks Center.
    click("miFoRight");
    EXPECT_TRUE(tool("miFoRight").checked());
    EXPECT_FALSE(tool("miFoCenter").checked());

    select(0, 3);
    window->abDDWordPad().comboChange("miFoFontSize", " 9");
    EXPECT_EQ(formatAt(2).fontPointSize(), 9);
    // A size that is not a number is ignored, and the 9 set before stays.
    window->abDDWordPad().comboChange("miFoFontSize", "big");
    EXPECT_EQ(formatAt(2).fontPointSize(), 9);
    window->abDDWordPad().comboChange("miFoFontName", "Courier New");
    EXPECT_EQ(formatAt(2).fontFamilies().toStringList().value(0), "Courier New");
    select(0, 9);   // two fonts: the name box is empty
    EXPECT_EQ(tool("miFoFontName").caption(), "");
}

TEST_F(NotepadCommands, TheFontDialogStartsFromTheSelectionAndSetsIt)
{
    ScopedPrompter prompts;
    QFont chosen("Times New Roman", 14);
    chosen.setItalic(true);
    chosen.setStrikeOut(true);
    prompts.expectFont(chosen);
    select(0, 3);
    click("miFoFont");
    prompts.verifyDone();
    // The dialog starts from the selection's font, Arial, and every attribute it returns is
    // applied. A cancelled dialog (nullopt) changes nothing.
    EXPECT_EQ(prompts.log().at(0).initialFont.family(), "Arial");
    EXPECT_EQ(formatAt(2).fontFamilies().toStringList().value(0), "Times New Roman");
    EXPECT_EQ(formatAt(2).fontPointSize(), 14);
    EXPECT_TRUE(formatAt(2).fontItalic());
    EXPECT_TRUE(formatAt(2).fontStrikeOut());
    prompts.expectFont(std::nullopt);
    click("miFoFont");
    EXPECT_EQ(formatAt(2).fontPointSize(), 14);
}

TEST_F(NotepadCommands, DateTimeClearAndSelectAll)
{
    select(0, 3);
    click("miIDate");
    // The date replaces the selected "one" with a space on each side. Together with the space
    // already before "two", that gives two spaces.
    EXPECT_TRUE(box().Text().startsWith(" " + VB::formatDate(VB::now(), "Long Date") + "  two"));
    click("miESelectAll");
    // characterCount includes the document's final paragraph separator, hence the minus one.
    EXPECT_EQ(box().SelLength(), box().document()->characterCount() - 1);
    click("miEClear");
    EXPECT_EQ(box().Text(), "");
    click("miITime");
    EXPECT_TRUE(box().Text().startsWith(" ") && box().Text().endsWith(" "));
}

TEST_F(NotepadCommands, OpeningAFileInsertsItsTextOrItsRichTextAtTheCaret)
{
    ScopedPrompter prompts;
    const QString filter = "Rich or Text Files (*.rtf, *.txt)|*.rtf;*.txt";
    select(4, 3);   // "two"
    prompts.expectOpenFile("Open Document...", filter, file("plain.txt", "{plain}\r\nnext"));
    click("miFOpen");
    // Plain text is inserted as it is, braces included, with CR LF becoming a line break, and it
    // replaces the selected "two".
    EXPECT_TRUE(box().Text().startsWith("one {plain}\nnext three"));

    box().setSelStart(0);
    prompts.expectOpenFile("Open Document...", filter,
                           file("styled.rtf", "{\\rtf1{\\field{\\*\\fldinst INCLUDETEXT x}"
                                              "{\\fldrslt {\\b bold}}} }"));
    click("miFOpen");
    // For rich text only the shown field result is inserted, with its bold kept. An empty file and
    // a cancelled dialog below leave the text unchanged.
    EXPECT_TRUE(box().Text().startsWith("bold one"));
    EXPECT_EQ(formatAt(2).fontWeight(), QFont::Bold);

    const QString before = box().Text();
    prompts.expectOpenFile("Open Document...", filter, file("empty.txt", ""));
    click("miFOpen");
    prompts.expectOpenFile("Open Document...", filter, std::nullopt);
    click("miFOpen");
    EXPECT_EQ(box().Text(), before);
    // The first open dialog starts in the program folder.
    EXPECT_EQ(prompts.log().at(0).file.initialFolder, TestEnvironment::programFolder());
}

TEST_F(NotepadCommands, SaveAsWritesTheShownDocument)
{
    ScopedPrompter prompts;
    const QString path = TestEnvironment::programFolder() + "/out.rtf";
    prompts.expectSaveFile("Save As...", "Rich Text File (*.rtf)|*.rtf", path);
    click("miFSaveAs");
    // The dialog proposes "Machine notes" and asks before overwriting. Saving writes rich text
    // whose plain text is the shown document and clears the changed flag.
    EXPECT_EQ(prompts.log().at(0).file.fileName, "Machine notes");
    EXPECT_TRUE(prompts.log().at(0).file.overwritePrompt);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(plainOf(QString::fromLatin1(written.readAll())), "one two three\nsecond");
    EXPECT_FALSE(window->contentChanged());
}

TEST_F(NotepadCommands, InsertingAPictureLeavesTheClipboardAsItWas)
{
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString path = TestEnvironment::programFolder() + "/pump.png";
    ASSERT_TRUE(picture.save(path));
    QApplication::clipboard()->setText("kept text");

    ScopedPrompter prompts;
    const QString title = "Insert Picture";
    const QString filter = "(*.bmp,*.jpg,*.png,*.gif,*.wmf,*.rle,*.cur,*.ico)|*.bmp;*.jpg;*.png;*.gif;*.wmf;*.rle;"
                           "*.cur;*.ico| (*.bmp)|*.bmp| (*.jpg)|*.jpg| (*.gif)|*.gif| (*.wmf)|*.wmf|"
                           " (*.rle)|*.rle| (*.cur)|*.cur| (*.ico)|*.ico";
    prompts.expectOpenFile(title, filter, path);
    box().setSelStart(3);
    click("miIPicture");
    // The picture arrives as an embedded object stored as PNG in the RTF. The clipboard still
    // holds the text it had before.
    EXPECT_TRUE(box().document()->toRawText().contains(QChar::ObjectReplacementCharacter));
    EXPECT_EQ(QApplication::clipboard()->text(), "kept text");
    EXPECT_TRUE(box().TextRTF().contains("\\pngblip"));

    const QString before = box().TextRTF();
    // A damaged picture and a cancelled dialog both leave the RTF unchanged.
    prompts.expectOpenFile(title, filter, file("damaged.png", "\x89PNG broken"));
    click("miIPicture");
    prompts.expectOpenFile(title, filter, std::nullopt);
    click("miIPicture");
    EXPECT_EQ(box().TextRTF(), before);
    EXPECT_EQ(QApplication::clipboard()->text(), "kept text");
}

TEST_F(NotepadCommands, CloseAndSaveClosesTheWindowAndStoresTheText)
{
    box().moveCursor(QTextCursor::End);
    box().insertPlainText("!");
    // Close and save unloads the window and stores the edited text, with the added "!" at its end,
    // in MachDesc.
    click("miFExit");
    EXPECT_FALSE(window->isLoaded());
    EXPECT_TRUE(plainOf(db().scalar("SELECT Description FROM MachDesc").toString()).endsWith("second!"));
}

TEST_F(NotepadCommands, ARightClickOpensTheEditMenuOrThePlaceholders)
{
    QStringList popups;
    QObject::connect(&window->abDDWordPad(), &CommandBar::popupRequested,
                     [&popups](CommandBand *band, const QPoint &) { popups << band->name(); });
    // Only the right click asks for a popup, and it asks for the mnuEdit band. The left click asks
    // for none.
    QTest::mouseClick(box().viewport(), Qt::RightButton, {}, QPoint(10, 10));
    WindowClicks::closePopup();
    QTest::mouseClick(box().viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(popups, QStringList{"mnuEdit"});
}
