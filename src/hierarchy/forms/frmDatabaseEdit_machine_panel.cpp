// The machine panel of the database editor: the picture with its commands and the description
// button.
#include "documents/machine_note.h"
#include "documents/machine_picture.h"
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "hierarchy/picture_fit.h"
#include "platform/windows/command_bar.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "shared/globals.h"
#include "shared/notepad_machine.h"
#include "shared/translation.h"
#include "shared/forms/main_window_services.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <exception>

using DatabaseEdit::Level;

namespace {

constexpr int RightButton = 2;

// Button code of the right mouse button in the control's numbering; showPicturePopup opens its
// popup only for this code.
QString msg(const char *english, int number)
{
    // Hands the English text and its message number to the shared translation lookup, for the
    // prompt texts built below.
    return ModShare::TranslateMessage(QString::fromLatin1(english), number);
}

// Pairs of a label and its patterns, separated by '|': the first pair takes all seven picture
// extensions at once, and each later pair takes one.
const QString PictureFilter = QStringLiteral(
    "(*.bmp,*.jpg,*.gif,*.wmf,*.rle,*.cur,*.ico)|*.bmp;*.jpg;*.gif;*.wmf;*.rle;*.cur;*.ico|"
    " (*.bmp)|*.bmp| (*.jpg)|*.jpg| (*.gif)|*.gif| (*.wmf)|*.wmf| (*.rle)|*.rle|"
    " (*.cur)|*.cur| (*.ico)|*.ico");

} // namespace

// Finds the machine above the selection by its level: a machine is itself, a vibration point's
// parent is the machine, and a direction's grandparent is. A value point counts only when
// valuePointsToo is set. Example: a direction under a point under machine 12 gives
// parent.parent(), whose key parses to Machine with id 12.
std::int32_t frmDatabaseEdit::machineOfSelection(bool valuePointsToo) const
{
    const KeyedTreeNode node = tree().node(selectedKey());
    const KeyedTreeNode parent = node.parent();
    KeyedTreeNode machine;
    switch (selectedNode().level) {
    case Level::Machine:
        machine = node;
        break;
    case Level::VibrationPoint:
        machine = parent;
        break;
    case Level::ValuePoint:
        machine = valuePointsToo ? parent : KeyedTreeNode();
        break;
    case Level::Direction:
        machine = parent.parent();
        break;
    default:
        break;
    }
    // No machine node (another level, or a value point without valuePointsToo) gives 0.
    if (!machine)
        return 0;
    const DatabaseEdit::NodeKey key = DatabaseEdit::parseNodeKey(machine.key());
    // A node that is not at machine level also yields 0, never another level's id.
    return key.level == Level::Machine ? key.id : 0;
}

void frmDatabaseEdit::setPicture(const QImage &image)
{
    picture = image;
    // A null image clears the label rather than setting an empty pixmap.
    if (picture.isNull())
        Image1->clear();
    else
        Image1->setPixmap(QPixmap::fromImage(picture));
}

// Fits the picture into picBear's content area: sizes go to fitPicture in twips, and its rectangle
// comes back as pixels. Image1 stays hidden while its geometry changes, and also when there is no
// picture.
void frmDatabaseEdit::RePaint_Image1()
{
    picBear->setBackgroundRole(QPalette::Button);
    if (picture.isNull()) {
        Image1->hide();
        return;
    }
    Image1->hide();
    const QRect inner = picBear->contentsRect();
    const QRectF fitted = DatabaseEdit::fitPicture(
        Twips::fromPixelsX(inner.width()), Twips::fromPixelsY(inner.height()),
        Twips::fromPixelsX(picture.width()), Twips::fromPixelsY(picture.height()));
    Image1->setGeometry(
        Twips::toPixels(fitted.left(), fitted.top(), fitted.width(), fitted.height()));
    Image1->show();
}

void frmDatabaseEdit::showPicturePopup(int button)
{
    CommandBar &bar = services.commandBar();
    // The Delete tool follows the picture's presence for any button, but only the right button
    // opens the popup.
    if (CommandTool *remove = bar.tool(QStringLiteral("butMPDelete")))
        remove->setEnabled(!picture.isNull());
    if (button == RightButton)
        bar.ShowPopup(QStringLiteral("popMachPicture"), QCursor::pos());
}

void frmDatabaseEdit::cmdZoom_Click()
{
    runCommand(DatabaseEdit::Command::ZoomPicture);
}

void frmDatabaseEdit::cmdBrowse_Click()
{
    if (tree().count() == 0)
        return;
    // The machine is taken before the dialog opens. A selected value point gives machine 0.
    const std::int32_t machine = machineOfSelection(false);
    FileRequest request;
    request.title = tree().node(selectedKey()).text() + QLatin1Char(' ')
                    + msg("Open picture file", 107);
    request.filter = PictureFilter;
    request.filterIndex = 1;
    request.fileMustExist = true;
    const std::optional<QString> path = prompter().openFile(request);
    if (!path)
        return;

    // With no connection, storePicture stores nothing, reports size 0 and succeeds.
    Connection *connection = openMainConnection();
    Image1->hide();
    const QImage loaded = modDatabase::LoadPictureScaled(*path);
    // A file that is no picture clears the machine's stored picture.
    const QString stored = loaded.isNull() ? QString() : *path;
    setPicture(loaded);
    // The shown picture belongs to this machine from here on, whether or not the store succeeds.
    pictureMachine = machine;
    if (!storePicture(connection, machine, stored))
        return;
    Text3->setText(sizeText(pictureSize));
    if (!loaded.isNull())
        Image1->show();
}

void frmDatabaseEdit::cmdDeletePicture_Click()
{
    if (tree().count() == 0 || selectedNode().level != Level::Machine)
        return;
    const MsgResult answer = prompter().message(
        msg("Do you really want to delete associated picture for machine", 105) + QLatin1Char(' ')
            + tree().node(selectedKey()).text() + QLatin1Char('?'),
        MsgButtons::YesNo, MsgIcon::Question, 1);
    if (answer != MsgResult::Yes)
        return;
    // An empty path clears the machine's stored picture, as for a file that is no picture in
    // cmdBrowse_Click.
    if (!storePicture(openMainConnection(), selectedNode().id, {}))
        return;
    Text3->setText(sizeText(pictureSize));
    Image1->hide();
    setPicture({});
    Image1->show();
}

void frmDatabaseEdit::cmdDescription_Click()
{
    Globals &g = globals();
    auto *window = qobject_cast<QWidget *>(g.DescriptionWindow.data());
    auto *description = dynamic_cast<NotepadMachineWindow *>(g.DescriptionWindow.data());
    // The description window must be both a widget and a notepad machine window, or nothing
    // happens.
    if (!window || !description)
        return;
    g.DescriptionWindowShown = true;
    window->show();
    window->raise();
    // The machine is set only after the window is shown and raised, and the refresh then reads
    // that machine's description.
    description->setNrMach(SelectedMachineID);
    description->RefaceDescription();
}

bool frmDatabaseEdit::storePicture(Connection *connection, std::int32_t machine,
                                   const QString &path)
{
    try {
        // A null connection makes no call and so cannot throw; the catch below therefore always
        // has a connection.
        pictureSize = connection ? modDatabase::SaveMachinePicture(*connection, machine, path) : 0;
        return true;
    } catch (const std::exception &error) {
        // The stored picture is as it was: the panel shows it again.
        pictureMachine = machine;
        pictureSize = 0;
        // Reloads what the database holds for this machine; the load also sets pictureSize.
        setPicture(modDatabase::GetMachinePicture(*connection, machine, pictureSize));
        RePaint_Image1();
        Text3->setText(sizeText(pictureSize));
        Image1->show();
        prompter().message(QStringLiteral("The picture could not be saved:\n%1")
                               .arg(QString::fromStdString(error.what())),
                           MsgButtons::OK, MsgIcon::Exclamation);
        return false;
    }
}
