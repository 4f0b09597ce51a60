// The machine panel's reading and its short note: what another program's lock keeps from the
// panel is said in it, never shown as a machine without a note or a picture, and a typed note
// the database refused stays with its machine, in the box and in the tree, until it is stored.
#include "documents/machine_note.h"
#include "documents/machine_picture.h"
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/windows/prompter.h"
#include "shared/globals.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <exception>
#include <tuple>

void frmDatabaseEdit::readMachinePanel()
{
    Connection *connection = openMainConnection();
    QString unread;   // why a read failed: the first failure says it for the panel
    const auto failed = [&unread, connection] {
        if (unread.isEmpty())
            unread = connection->lastError();
    };
    // A typed note the database refused stays in the box while the panel shows its machine.
    if (!noteStorePending || noteMachine != SelectedMachineID) {
        noteStorePending = false;
        noteMachine = SelectedMachineID;
        const std::optional<modDatabase::MachineNote> note =
            connection ? modDatabase::ReadMachineNote(*connection, SelectedMachineID)
                       : modDatabase::MachineNote{};
        if (!note)
            failed();
        // An empty box that was not read is no note: it takes no typing until the note is read.
        Text1->setEnabled(note.has_value());
        Text1->setText(note ? note->note : QString());
    }
    // The picture is read again only when the machine changes, as the picture window does.
    if (pictureMachine != SelectedMachineID) {
        const std::optional<modDatabase::MachinePicture> read =
            connection ? modDatabase::ReadMachinePicture(*connection, SelectedMachineID)
                       : modDatabase::MachinePicture{};
        if (!read)
            failed();
        pictureMachine = SelectedMachineID;
        pictureSize = read ? read->size : 0;
        setPicture(read ? read->image : QImage());
    }
    panelUnread = !unread.isEmpty();
    if (panelUnread) {
        // No picture and no size of one stand beside the words: all is read again next time.
        pictureMachine = -1;
        setPicture({});
    }
    lblUnread->setText(unread);
    lblUnread->setVisible(panelUnread);
    RePaint_Image1();
    Text3->setText(panelUnread ? QString() : sizeText(pictureSize));
}

bool frmDatabaseEdit::storeNote(QString *refusal)
{
    Connection *connection = openMainConnection();
    if (!connection)
        return true;
    try {
        // False only when the machine's row is gone: there is nothing left to hold the note.
        std::ignore = modDatabase::SaveMachineNote(*connection, noteMachine, Text1->text().trimmed());
        NoteTextAtFocus = Text1->text();
        noteStorePending = false;
        return true;
    } catch (const std::exception &error) {
        // The typed note stays in the box, and leaving the box or the machine tries again.
        noteStorePending = true;
        const QString reason = QString::fromStdString(error.what());
        if (refusal)
            *refusal = reason;
        else
            prompter().message(QStringLiteral("The note could not be saved:\n%1").arg(reason),
                               MsgButtons::OK, MsgIcon::Exclamation);
        return false;
    }
}

HeldAnswer frmDatabaseEdit::noteStoredBeforeClose()
{
    const bool typed = noteStorePending || (Text1->hasFocus() && Text1->text() != NoteTextAtFocus);
    QString refusal;
    if (!typed || storeNote(&refusal))
        return HeldAnswer::Go;
    // Closing would lose what was typed without a word: the user decides, and No keeps both the
    // window and the note.
    const MsgResult answer = prompter().message(
        QStringLiteral("The note could not be saved:\n%1\n\nClose the window without it?")
            .arg(refusal),
        MsgButtons::YesNo, MsgIcon::Exclamation, 2);
    // Given up, but only as the window closes (a close that another window keeps leaves it).
    return answer == MsgResult::Yes ? HeldAnswer::GoWithoutUnstored : HeldAnswer::Keep;
}

bool frmDatabaseEdit::storeNoteBeforeLeaving()
{
    if (!noteStorePending || machineOfSelection(true) == noteMachine || storeNote())
        return true;
    // The window is still that of the node it showed; the tree goes back to it.
    if (tree().contains(shownKey))
        tree().select(shownKey);
    return false;
}

void frmDatabaseEdit::Text1_GotFocus()
{
    if (!noteStorePending)
        NoteTextAtFocus = Text1->text();
}

void frmDatabaseEdit::Text1_LostFocus(Qt::FocusReason reason)
{
    // The window losing the user's attention (a message box or a menu opening over it, another
    // program) does not leave the box, which has the focus again when the window comes back: a
    // store now would wait for another program's lock and tell its refusal on top of the box
    // the user's action opened (the program's end asking first). What was typed waits for the
    // box to be left, its machine to be left or the window to close.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        if (Text1->text() != NoteTextAtFocus)
            noteStorePending = true;
        return;
    }
    // A press on the tree takes the focus before the tree has the press.
    const QWidget *now = QApplication::focusWidget();
    const bool pressOnTree = reason == Qt::MouseFocusReason && now
                             && (now == tvTreeView || tvTreeView->isAncestorOf(now));
    if ((noteStorePending || Text1->text() != NoteTextAtFocus) && !storeNote() && pressOnTree) {
        // The press would select another machine while the panel keeps the note's: it selects
        // nothing. Any later press does.
        swallowTreePress = true;
        QTimer::singleShot(0, this, [this] { swallowTreePress = false; });
    }
    tvTreeView->setFocus();
}
