// The database editor's window: opening, stored rectangle, node selection, the machine panel and
// the tree popup.
#include "frmDatabaseEdit_fixture.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms/elided_label.h"
#include "platform/windows/forms_registry.h"
#include "platform/system/settings.h"
#include "platform/windows/twips.h"

#include <QGroupBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

namespace {

QString stored(const char *key)
{
    return Settings::GetSetting("Tavrel", "DatabaseEdit", key);
}

} // namespace

TEST_F(DatabaseEditTest, OpensOnceWithThePlantsOfTheWholeDatabase)
{
    EXPECT_TRUE(main->ABar2().tool("butDEdit")->usable());
    EXPECT_TRUE(main->ABar2().tool("butTBEdit")->usable());
    globals().ActiveFilterID = 99;   // the editor ignores the filter of the other trees
    open();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("DataBase Edit"));
    EXPECT_EQ(tree().node("R").text(), QStringLiteral("Demo"));
    EXPECT_EQ(tree().children("R"), QStringList({key('I', mill), key('I', yard)}));
    EXPECT_EQ(tree().selectedKey(), QStringLiteral("R"));
    EXPECT_FALSE(editor->Frame3->isVisibleTo(editor));
    EXPECT_FALSE(editor->Frame1->isVisibleTo(editor));
    EXPECT_TRUE(editor->Frame2->isVisibleTo(editor));
    EXPECT_TRUE(editor->cmdAdd->isEnabled());
    EXPECT_FALSE(editor->cmdDelete->isEnabled());
    EXPECT_FALSE(editor->cmdSetAlarm->isEnabled());

    click(key('I', mill));
    ASSERT_TRUE(MainWindowClicks::clickToolButton(*main, "bandToolBar", "butTBEdit"));
    EXPECT_EQ(frmDatabaseEdit::loaded(), editor.data());
    EXPECT_EQ(Forms::byName("frmDatabaseEdit").size(), 1);
    EXPECT_EQ(tree().childCount(key('I', mill)), 2) << "the tree is not loaded again";
}

TEST_F(DatabaseEditTest, TheOuterRectangleIsStoredAndRestored)
{
    open();
    QWidget *frame = editor->parentWidget();
    // 8200 x 6300 twips, or wider where the captions need it in this font.
    const QSize defaultSize = editor->minimumFrameSize();
    EXPECT_GE(defaultSize.width(), Twips::pixelsX(8200));
    EXPECT_EQ(defaultSize.height(), Twips::pixelsY(6300));
    EXPECT_EQ(frame->size(), defaultSize) << "no stored rectangle: the default size";

    // Larger than the default, as a user drags it.
    const QRect dragged(Twips::pixelsX(300), Twips::pixelsY(450),
                        defaultSize.width() + Twips::pixelsX(800), Twips::pixelsY(7200));
    frame->setGeometry(dragged);
    press(editor->cmdExit);
    EXPECT_FALSE(frmDatabaseEdit::loaded());
    EXPECT_EQ(stored("Left"), QString::number(qRound(Twips::fromPixelsX(dragged.left()))));
    EXPECT_EQ(stored("Width"), QString::number(qRound(Twips::fromPixelsX(dragged.width()))));

    open();
    EXPECT_EQ(editor->parentWidget()->geometry(), dragged);
}

TEST_F(DatabaseEditTest, AStoredLeftOfZeroGivesTheDefaultSize)
{
    Settings::SaveSetting("Tavrel", "DatabaseEdit", "Left", "0");
    Settings::SaveSetting("Tavrel", "DatabaseEdit", "Width", "12000");
    open();
    EXPECT_EQ(editor->parentWidget()->size(), editor->minimumFrameSize());
}

TEST_F(DatabaseEditTest, TheWindowIsNeverSmallerThanItsMinimum)
{
    open();
    QWidget *frame = editor->parentWidget();
    frame->resize(200, 150);
    EXPECT_GE(frame->width(), Twips::pixelsX(8200));
    EXPECT_GE(frame->height(), Twips::pixelsY(6300));
}

TEST_F(DatabaseEditTest, AMachineShowsItsPanelWithNoteAndPictureSize)
{
    open();
    click(key('I', mill));
    click(key('M', fan1));
    EXPECT_TRUE(editor->Frame3->isVisibleTo(editor));
    EXPECT_TRUE(editor->Frame2->isVisibleTo(editor));
    EXPECT_FALSE(editor->Frame1->isVisibleTo(editor));
    EXPECT_EQ(editor->lblMachineName->text(), QStringLiteral("Fan 1"));
    EXPECT_EQ(editor->Text1->text(), QStringLiteral("Bearing replaced"));
    EXPECT_EQ(editor->Label4->text(), QStringLiteral("Picture size:"));
    EXPECT_EQ(editor->Text3->text(), QStringLiteral("0 bytes"));
    EXPECT_EQ(editor->StatusPanel1->text(), QStringLiteral("Demo\\Mill\\Fan 1"));
    EXPECT_EQ(editor->SelectedMachineID, fan1);
    EXPECT_EQ(tree().children(key('M', fan1)), QStringList({key('S', point1A), key('T', oil)}));
    EXPECT_EQ(tree().children(key('S', point1A)), QStringList({key('D', directionH)}));
    EXPECT_FALSE(editor->cmdShow->isEnabled());

    // A point shows the panel of its own machine; a direction the list in its place.
    click(key('S', point1A));
    EXPECT_EQ(editor->lblMachineName->text(), QStringLiteral("Fan 1"));
    EXPECT_EQ(editor->SelectedMachineID, fan1);
    click(key('D', directionH));
    EXPECT_TRUE(editor->Frame1->isVisibleTo(editor));
    EXPECT_FALSE(editor->Frame3->isVisibleTo(editor));
    EXPECT_EQ(editor->Frame1->pos(), editor->Frame3->pos());
    EXPECT_EQ(editor->SelectedMachineID, fan1);
    // Both panels are there.
    EXPECT_TRUE(editor->cmdSetAlarm->isEnabled());
    EXPECT_TRUE(editor->cmdSetRoute->isEnabled());

    click("R");
    EXPECT_EQ(editor->SelectedMachineID, 0);
    EXPECT_FALSE(editor->Frame2->isVisibleTo(editor));
}

TEST_F(DatabaseEditTest, NothingHappensWhileTheWindowLoads)
{
    open();
    editor->FormLoading = true;
    editor->cmdShow->setProperty("Tag", QString());
    click(key('I', mill));
    EXPECT_EQ(editor->paneMarker(), QString());
    EXPECT_EQ(tree().childCount(key('I', mill)), 0);
}

TEST_F(DatabaseEditTest, AChangedNoteIsStoredTrimmedWhenTheBoxLosesTheFocus)
{
    showActive();
    open();
    click(key('I', mill));
    click(key('M', fan1));
    const auto storedElsewhere = [this] {
        return db->exec("UPDATE Machine SET Note = 'elsewhere' WHERE MachineID = ?", {fan1});
    };

    // Entered and left unchanged: nothing is written.
    ASSERT_TRUE(storedElsewhere());
    typeNote(nullptr);
    leaveNote();
    EXPECT_EQ(storedNote(fan1), QStringLiteral("elsewhere"));

    typeNote("  it's [new]  ");
    EXPECT_EQ(storedNote(fan1), QStringLiteral("elsewhere")) << "stored only when the box is left";
    leaveNote();
    EXPECT_EQ(storedNote(fan1), QStringLiteral("it's [new]"));
    EXPECT_TRUE(editor->tvTreeView->hasFocus()) << "the tree takes the focus back";

    // Unchanged since the last visit: nothing is written.
    ASSERT_TRUE(storedElsewhere());
    typeNote(nullptr);
    leaveNote();
    EXPECT_EQ(storedNote(fan1), QStringLiteral("elsewhere"));
}

TEST_F(DatabaseEditTest, BrowsingStoresThePictureOfTheMachine)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = TestEnvironment::programFolder() + "/fan.bmp";
    ASSERT_TRUE(image.save(path, "BMP"));
    const qint64 length = QFileInfo(path).size();

    open();
    click(key('I', mill));
    click(key('M', fan1));
    click(key('S', point1A));   // the point's machine takes the picture
    prompts.expectOpenFile("1A Open picture file",
                           "(*.bmp,*.jpg,*.gif,*.wmf,*.rle,*.cur,*.ico)|*.bmp;*.jpg;*.gif;*.wmf;"
                           "*.rle;*.cur;*.ico| (*.bmp)|*.bmp| (*.jpg)|*.jpg| (*.gif)|*.gif| "
                           "(*.wmf)|*.wmf| (*.rle)|*.rle| (*.cur)|*.cur| (*.ico)|*.ico",
                           path);
    press(editor->cmdBrowse);
    EXPECT_EQ(editor->Text3->text(), QString::number(length) + " bytes");
    EXPECT_EQ(db->scalar("SELECT MachPicture FROM Machine WHERE MachineID = ?", {fan1})
                  .toByteArray()
                  .size(),
              length);

    // Deleting, from the popup of the right button on the picture's buttons, asks on a machine
    // node only.
    deletePicture();
    click(key('M', fan1));
    EXPECT_FALSE(editor->machinePicture().isNull());
    prompts.expectMessage("Do you really want to delete associated picture for machine Fan 1?",
                          MsgButtons::YesNo, MsgIcon::Question, 1, MsgResult::No);
    deletePicture();
    EXPECT_FALSE(editor->machinePicture().isNull());
    prompts.expectMessage("Do you really want to delete associated picture for machine Fan 1?",
                          MsgButtons::YesNo, MsgIcon::Question, 1, MsgResult::Yes);
    deletePicture();
    EXPECT_TRUE(editor->machinePicture().isNull());
    EXPECT_EQ(editor->Text3->text(), QStringLiteral("0 bytes"));
    EXPECT_EQ(db->scalar("SELECT LENGTH(MachPicture) FROM Machine WHERE MachineID = ?", {fan1})
                  .toInt(),
              0);
}

TEST_F(DatabaseEditTest, ARefusedNoteOrPictureIsToldAndTheNoteIsTriedAgain)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = TestEnvironment::programFolder() + "/fan.bmp";
    ASSERT_TRUE(image.save(path, "BMP"));
    showActive();
    open();
    click(key('I', mill));
    click(key('M', fan1));

    // The engine's reasons for statements of the same kind as the stores'.
    const QString noteReason = refuseMachineChanges();
    EXPECT_FALSE(db->exec("UPDATE Machine SET MachPicture = ? WHERE MachineID = ?", {QByteArray("x"), fan1}));
    const QString pictureReason = db->lastError();
    ASSERT_TRUE(noteReason.contains("machines are locked"));

    typeNote("typed");
    prompts.expectMessage("The note could not be saved:\n" + noteReason, MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK);
    leaveNote();
    prompts.verifyDone();
    EXPECT_EQ(editor->Text1->text(), "typed");
    EXPECT_EQ(storedNote(fan1), "Bearing replaced");
    // Leaving the box again tries again, though the text did not change meanwhile.
    prompts.expectMessage("The note could not be saved:\n" + noteReason, MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK);
    typeNote(nullptr);
    leaveNote();
    prompts.verifyDone();

    prompts.expectOpenFile("Fan 1 Open picture file",
                           "(*.bmp,*.jpg,*.gif,*.wmf,*.rle,*.cur,*.ico)|*.bmp;*.jpg;*.gif;*.wmf;"
                           "*.rle;*.cur;*.ico| (*.bmp)|*.bmp| (*.jpg)|*.jpg| (*.gif)|*.gif| "
                           "(*.wmf)|*.wmf| (*.rle)|*.rle| (*.cur)|*.cur| (*.ico)|*.ico",
                           path);
    prompts.expectMessage("The picture could not be saved:\n" + pictureReason, MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK);
    press(editor->cmdBrowse);
    prompts.verifyDone();
    EXPECT_TRUE(editor->machinePicture().isNull());   // the panel shows what is stored
    EXPECT_EQ(editor->Text3->text(), QStringLiteral("0 bytes"));

    ASSERT_TRUE(db->exec("DROP TRIGGER refuse_machine"));
    typeNote(nullptr);
    leaveNote();
    EXPECT_EQ(storedNote(fan1), "typed");
}

// Closing the editor over a typed note the database refused tries it once more, then lets the
// user keep the window with the note (No, the default) or close without it.
class ClosingOverARefusedNote : public DatabaseEditTest {
protected:
    QString reason;

    // Fan 1's note typed while the database refuses machine changes; `leave` leaves the box
    // (its store refused and told) before the test goes on.
    void typeRefusedNote(bool leave)
    {
        showActive();
        open();
        click(key('I', mill));
        click(key('M', fan1));
        reason = refuseMachineChanges();
        typeNote("typed for Fan 1");
        prompts.expectMessage("The note could not be saved:\n" + reason, MsgButtons::OK,
                              MsgIcon::Exclamation, 1, MsgResult::OK);
        if (leave) {
            leaveNote();
            prompts.verifyDone();
        }
    }
    void expectCloseQuestion(MsgResult answer)
    {
        prompts.expectMessage("The note could not be saved:\n" + reason
                                  + "\n\nClose the window without it?",
                              MsgButtons::YesNo, MsgIcon::Exclamation, 2, answer);
    }
};

TEST_F(ClosingOverARefusedNote, NoKeepsTheWindowAndTheNoteIsStoredOnceTheDatabaseTakesIt)
{
    typeRefusedNote(true);
    expectCloseQuestion(MsgResult::No);
    press(editor->cmdExit);
    prompts.verifyDone();
    ASSERT_EQ(frmDatabaseEdit::loaded(), editor.data()) << "No keeps the window";
    EXPECT_EQ(editor->Text1->text(), "typed for Fan 1");
    EXPECT_EQ(editor->lblMachineName->text(), "Fan 1");

    // Once the database takes changes again, the close stores the note without a word.
    ASSERT_TRUE(db->exec("DROP TRIGGER refuse_machine"));
    press(editor->cmdExit);
    EXPECT_FALSE(frmDatabaseEdit::loaded());
    EXPECT_EQ(storedNote(fan1), "typed for Fan 1");
}

TEST_F(ClosingOverARefusedNote, YesClosesTheEditorWithoutTheNote)
{
    // The button takes the focus from the box first: its store is refused and told, then the
    // close asks; nothing is tried after the answer.
    typeRefusedNote(false);
    expectCloseQuestion(MsgResult::Yes);
    press(editor->cmdExit);
    prompts.verifyDone();
    EXPECT_FALSE(frmDatabaseEdit::loaded());
    EXPECT_EQ(storedNote(fan1), "Bearing replaced");
}

TEST_F(DatabaseEditTest, CtrlEnablesTheMoveButtonsWhileItIsHeld)
{
    open();
    EXPECT_FALSE(editor->cmdMoveUP->isEnabled());
    EXPECT_FALSE(editor->cmdMoveDOWN->isEnabled());
    // Ctrl pressed and let go while the tree has the focus.
    QTest::keyPress(editor->tvTreeView, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(editor->CtrlKeyDown);
    EXPECT_TRUE(editor->cmdMoveUP->isEnabled());
    EXPECT_TRUE(editor->cmdMoveDOWN->isEnabled());
    QTest::keyRelease(editor->tvTreeView, Qt::Key_Control, Qt::NoModifier);
    EXPECT_FALSE(editor->CtrlKeyDown);
    EXPECT_FALSE(editor->cmdMoveUP->isEnabled());
    EXPECT_FALSE(editor->cmdMoveDOWN->isEnabled());
}

TEST_F(DatabaseEditTest, TheTreePopupEnablesItsItemsByLevel)
{
    open();
    CommandBar &bar = main->ABar2();
    const auto usable = [&](const char *tool) { return bar.tool(tool)->usable(); };
    EXPECT_EQ(bar.tool("butTVAdd")->caption(), QStringLiteral("Add"));
    EXPECT_EQ(bar.tool("butTVCopyToTemplate")->caption(), QStringLiteral("Copy as template"));

    rightClick("R");
    EXPECT_EQ(tree().selectedKey(), QStringLiteral("R"));
    EXPECT_TRUE(usable("butTVAdd"));
    EXPECT_FALSE(usable("butTVDelete"));
    EXPECT_FALSE(usable("butTVRename"));

    click(key('I', mill));
    rightClick(key('M', fan1));
    EXPECT_EQ(tree().selectedKey(), key('M', fan1)) << "the right button selects the node";
    EXPECT_EQ(editor->SelectedMachineID, fan1) << "the selection ran";
    EXPECT_TRUE(usable("butTVAdd") && usable("butTVDelete") && usable("butTVRename"));
    // Copy and the templates work on a machine; Paste waits for a copied machine.
    EXPECT_TRUE(usable("butTVCopy") && usable("butTVCopyToTemplate")
                && usable("butTVCopyFromTemplate"));
    EXPECT_FALSE(usable("butTVPaste"));

    // The popup's items run the editor's commands through the main window.
    rightClick(key('M', fan2), true);
    expectDeleteQuestion("Fan 2", MsgResult::No);
    clickPopupEntry("butTVDelete");
    EXPECT_EQ(tree().selectedKey(), key('I', mill));
}

TEST_F(DatabaseEditTest, TheNoteBelongsToTheMachineOfAPointOrDirection)
{
    showActive();
    open();
    click(key('I', mill));
    click(key('M', fan1));
    click(key('S', point1A));   // the note box is on the panel of the point's machine
    KeyedTreeView *view = editor->tvTreeView;
    view->expand(tree().indexOf(key('S', point1A)));
    typeNote("Checked");
    // Left with a click on the point's direction in the tree.
    const QRect direction = view->visualRect(tree().indexOf(key('D', directionH)));
    ASSERT_FALSE(direction.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, direction.center());
    EXPECT_EQ(tree().selectedKey(), key('D', directionH));
    EXPECT_EQ(editor->SelectedMachineID, fan1);
    EXPECT_EQ(db->scalar("SELECT Note FROM Machine WHERE MachineID = ?", {fan1}).toString(),
              QStringLiteral("Checked"));
    EXPECT_EQ(db->scalar("SELECT Note FROM Machine WHERE MachineID = ?", {fan2}).toString(),
              QStringLiteral(" "));
}

TEST_F(DatabaseEditTest, EveryButtonShowsItsCaptionWholeAndThePathElides)
{
    open();
    const QList<QAbstractButton *> buttons = {
        editor->cmdAdd,      editor->cmdDelete,        editor->cmdRename,      editor->cmdShow,
        editor->cmdExit,     editor->cmdSetAlarm,      editor->cmdSetRoute,    editor->cmdCopyFromTempl,
        editor->cmdCopyToTempl};
    for (QAbstractButton *button : buttons)
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    // The settings frame holds its widened buttons.
    for (QAbstractButton *button : {editor->cmdSetAlarm, editor->cmdSetRoute,
                                    editor->cmdCopyFromTempl, editor->cmdCopyToTempl})
        EXPECT_TRUE(editor->Frame2->rect().contains(button->geometry()))
            << button->text().toStdString();
    // The buttons below the tree do not run into each other.
    EXPECT_LT(editor->cmdAdd->geometry().right(), editor->cmdDelete->x());
    EXPECT_LT(editor->cmdDelete->geometry().right(), editor->cmdRename->x());
    EXPECT_LT(editor->cmdRename->geometry().right(), editor->cmdMoveUP->x());
    EXPECT_LT(editor->cmdMoveUP->geometry().right(), editor->cmdShow->x());

    // A path longer than the status bar shows its ends with "…" between them.
    EXPECT_TRUE(db->exec(QStringLiteral("UPDATE Machine SET Name = ? WHERE MachineID = ?"),
             {QStringLiteral("Primary crusher drive with a name far longer than the window is wide"), fan1}));
    editor->tvTreeView->tree().setText(key('M', fan1),
                                       QStringLiteral("Primary crusher drive with a name far longer "
                                                      "than the window is wide"));
    click(key('I', mill));
    click(key('M', fan1));
    auto *path = qobject_cast<ElidedLabel *>(editor->StatusPanel1);
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->text().endsWith(QStringLiteral("than the window is wide\\1A")) ||
                path->text().endsWith(QStringLiteral("than the window is wide")))
        << path->text().toStdString();
    // The path asks for no more room than a few characters; the rest gives way.
    EXPECT_LT(path->minimumSizeHint().width(), path->fontMetrics().horizontalAdvance(path->text()) / 4);
}

// A note the database refused stays in the box for the machine it was typed for, and the tree
// and the panel show that machine. The press on another machine that took the focus from the
// box selects nothing (the message box took its release); a click on another machine tries the
// note again first, and while it is refused the tree goes back to the note's machine. Once the
// database takes it, the note is stored on the machine it was typed for, and the click goes on.
TEST_F(DatabaseEditTest, ARefusedNoteKeepsTheTreeAndThePanelOnItsMachineUntilItIsStored)
{
    showActive();
    open();
    click(key('I', mill));
    click(key('M', fan1));
    const QString reason = refuseMachineChanges();
    const auto expectRefusal = [&] {
        prompts.expectMessage("The note could not be saved:\n" + reason, MsgButtons::OK,
                              MsgIcon::Exclamation, 1, MsgResult::OK);
    };
    const auto panelShowsFan1 = [&](const char *when) {
        EXPECT_EQ(tree().selectedKey(), key('M', fan1)) << when;
        EXPECT_EQ(editor->lblMachineName->text(), "Fan 1") << when;
        EXPECT_EQ(editor->Text1->text(), "typed for Fan 1") << when;
        EXPECT_EQ(editor->StatusPanel1->text(), "Demo\\Mill\\Fan 1") << when;
    };

    typeNote("typed for Fan 1");
    expectRefusal();
    const QRect fan2Place = WindowClicks::placeOf(editor->tvTreeView, tree().indexOf(key('M', fan2)),
                                                  "Fan 2");
    QTest::mousePress(editor->tvTreeView->viewport(), Qt::LeftButton, {}, fan2Place.center());
    prompts.verifyDone();
    panelShowsFan1("after the press that took the focus");

    // Clicks on the note's machine keep the typed note; one elsewhere tries it first.
    click(key('M', fan1));
    panelShowsFan1("after a click on Fan 1");
    expectRefusal();
    ASSERT_TRUE(WindowClicks::clickNode(editor->tvTreeView, key('M', fan2)));
    prompts.verifyDone();
    panelShowsFan1("after a click on Fan 2 the database refused");
    expectRefusal();
    QTest::keyClick(editor->tvTreeView, Qt::Key_Down);
    prompts.verifyDone();
    panelShowsFan1("after the arrow key");
    EXPECT_EQ(storedNote(fan1), "Bearing replaced");

    ASSERT_TRUE(db->exec("DROP TRIGGER refuse_machine"));
    click(key('M', fan2));
    EXPECT_EQ(storedNote(fan1), "typed for Fan 1");
    EXPECT_EQ(storedNote(fan2), " ");
    EXPECT_EQ(editor->lblMachineName->text(), "Fan 2");
    EXPECT_EQ(editor->Text1->text(), " ");
}
