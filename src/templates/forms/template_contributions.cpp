/*
 * Adds the template commands to the database editor and to the main window. Each editor command
 * treats the tree's selected node as its machine. It asks the user before acting, opens the main
 * connection and calls the modDatabase copies, with EditorCopyView reporting their progress in the
 * editor. Paste works in two steps: it stages the copied machine as a template in the default
 * template file, then copies that template onto the target. After a copy, the picture window and
 * the editor's picture are reset and the node click is replayed, so the panel reloads.
 */
#include "templates/forms/template_contributions.h"

#include "hierarchy/forms/database_edit_contributions.h"
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "hierarchy/tree_loading.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/keyed_tree.h"
#include "platform/windows/prompter.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "templates/forms/frmPictView.h"
#include "templates/forms/frmTemplate.h"
#include "templates/machine_from_template.h"
#include "templates/machine_to_template.h"
#include "templates/template_file.h"
#include "templates/template_library.h"
#include "trends/trend_command_target.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <tuple>

namespace {

// Shorthand for ModShare::TranslateMessage, taking the English text as Latin-1 together with its
// message number.
QString say(const char *english, int number)
{
    return ModShare::TranslateMessage(QString::fromLatin1(english), number);
}

// The editor's label, progress bar and tree as the copy from a template shows its work.
class EditorCopyView : public modDatabase::TemplateCopyView {
public:
    // Holds the editor by reference, so each view is built on the stack of a single copy command
    // and must not outlive the editor.
    explicit EditorCopyView(frmDatabaseEdit &window) : editor(window) {}

    // The wait cursor pushed here is popped only in copyEnded, so a copy that calls this must also
    // end, or the override cursor stays on the stack.
    void copyStarted(const QString &caption) override
    {
        editor.lblCopy->setText(caption);
        editor.lblCopy->adjustSize();
        editor.lblCopy->show();
        editor.ProgressBar1->setRange(0, 100);
        editor.ProgressBar1->setValue(0);
        editor.ProgressBar1->show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // The value falls on the 0..100 range that copyStarted set.
    void copyProgress(int percent) override { editor.ProgressBar1->setValue(percent); }
    // Drops the machine's old children and adds each node in the given order under its parentKey.
    // The last node placed directly under the machine is scrolled into view. Example: nodes A
    // (under M), A1 (under A) and B (under M) show B.
    void machineReplaced(const QString &machineKey,
                         const QVector<modDatabase::CopiedNode> &nodes) override
    {
        KeyedTree &tree = editor.tvTreeView->tree();
        tree.removeChildren(machineKey);
        QString lastPoint;
        for (const modDatabase::CopiedNode &node : nodes) {
            tree.add(node.parentKey, node.key, node.text, node.image);
            if (node.parentKey == machineKey)
                lastPoint = node.key;
        }
        if (!lastPoint.isEmpty())
            tree.ensureVisible(lastPoint);
    }
    // Undoes copyStarted: it hides and empties the label, resets and hides the bar, and restores
    // the cursor.
    void copyEnded() override
    {
        editor.lblCopy->clear();
        editor.lblCopy->hide();
        editor.ProgressBar1->setValue(0);
        editor.ProgressBar1->hide();
        QApplication::restoreOverrideCursor();
    }

private:
    frmDatabaseEdit &editor;
};

struct SelectedMachine {
    std::int32_t id = 0;
    QString name;
    QString key;
};

// The id is the selected key without its first character. If the rest is not a number,
// QString::toInt gives 0, which the commands treat as no machine.
SelectedMachine selectedMachine(frmDatabaseEdit &editor)
{
    const KeyedTree &tree = editor.tvTreeView->tree();
    const QString key = tree.selectedKey();
    return {key.mid(1).toInt(), tree.node(key).text(), key};
}

// A copy onto a machine that has points deletes them with all their measurements: the user is
// asked a second time, whether the tree has loaded the points yet or not, with No as the default
// so that Enter pressed twice deletes nothing. True to go ahead.
bool replacingPointsConfirmed(frmDatabaseEdit &editor, Connection &connection,
                              const SelectedMachine &target)
{
    // Asking the database as well covers a machine whose children the tree has not loaded yet. The
    // question is skipped only when both the tree and the database show no lower levels.
    if (editor.tvTreeView->tree().childCount(target.key) == 0
        && !modDatabase::HasLowerLevels(connection, target.key))
        return true;
    return prompter().message(target.name + QLatin1Char(' ') + say("has already hierarchy", 120)
                                  + QStringLiteral("!\r\n\r\n")
                                  + say("Do you really want to replace the existing contents", 121)
                                  + QLatin1Char('?'),
                              MsgButtons::YesNo, MsgIcon::Exclamation, 2)
           == MsgResult::Yes;
}

// A copy that the database refused: the reason, and the machine as it was.
void tellCopyFailure(const QString &reason)
{
    prompter().message(reason, MsgButtons::OK, MsgIcon::Critical);
}

// The panel loads the target's new picture when the selection hands the machine over again.
void refreshAfterCopy(frmDatabaseEdit &editor)
{
    if (frmPictView *view = frmPictView::loaded())
        view->setNr(0);
    editor.forgetPicture();
    editor.tvTreeView_NodeClick();
}

void pasteMachine(frmDatabaseEdit &editor)
{
    // A paste needs a copied machine (id 0 means none) and a target other than that machine
    // itself.
    const SelectedMachine target = selectedMachine(editor);
    if (editor.CopiedMachineID == 0 || target.id == editor.CopiedMachineID)
        return;
    const QString question = say("Copy Machine", 123) + QStringLiteral(" '") + editor.CopiedMachineName
                             + QStringLiteral("' ") + say("to", 119) + QStringLiteral(" '")
                             + target.name + QStringLiteral("' ?");
    // Any answer except Yes stops the paste before the connection is opened.
    if (prompter().message(question, MsgButtons::YesNo, MsgIcon::Exclamation, 1) != MsgResult::Yes)
        return;
    Connection *connection = openMainConnection();
    // If no connection can be opened, the paste stops without a message.
    if (!connection || !replacingPointsConfirmed(editor, *connection, target))
        return;
    QString error;
    // Stage one writes the copied machine into the default template file and returns the new
    // template's id. An id of 0 or less stops the paste, and it shows a message only when an error
    // text came back.
    const std::int32_t staged = modDatabase::CopyMachineToTemplate(
        *connection, editor.CopiedMachineID, false, Templates::DefaultTemplateFile(), &error);
    if (staged <= 0) {
        if (!error.isEmpty())
            tellCopyFailure(error);
        return;
    }
    EditorCopyView view(editor);
    // Stage two copies the staged template onto the target, showing its progress in the editor.
    const modDatabase::FromTemplateResult copied =
        modDatabase::CopyMachineFromTemplate(*connection, staged, target.id, &view, true);
    if (!copied.copied) {
        // The staged copy is not wanted any more, whatever became of the paste.
        // A staged copy that cannot be removed stays listed in the library, the user's to
        // remove; the failed paste is told below.
        if (auto file = Templates::OpenTemplateFile(Templates::DefaultTemplateFile(), &error))
            std::ignore = Templates::RemoveTemplate(*file, staged);
        tellCopyFailure(copied.error);
        refreshAfterCopy(editor);
        return;
    }
    // Stored, but the staged copy stayed in the library: say so, it is the user's to remove.
    if (!copied.error.isEmpty())
        tellCopyFailure(copied.error);
    // Shown after any note about the staged copy, so the user first sees that the template is
    // still there and then that the paste succeeded.
    prompter().message(say("Machine", 125) + QStringLiteral(" '") + editor.CopiedMachineName
                           + QStringLiteral("' ") + say("copied", 122) + QLatin1Char('!'),
                       MsgButtons::OK, MsgIcon::Information);
    refreshAfterCopy(editor);
}

void copyFromTemplate(frmDatabaseEdit &editor)
{
    // The library opens as the picker. An id of 0 means the user closed it without choosing.
    QString templateName;
    const std::int32_t templateId =
        frmTemplate::ShowLibrary(&editor.mainWindow().ownerWindow(), false, &templateName);
    // The target is read after the library has closed, so it is whatever node is selected at that
    // point.
    const SelectedMachine target = selectedMachine(editor);
    Connection *connection = openMainConnection();
    if (templateId != 0 && connection) {
        const QString question = say("Copy template", 118) + QStringLiteral(" '") + templateName
                                 + QStringLiteral("' ") + say("to", 119) + QStringLiteral(" '")
                                 + target.name + QStringLiteral("' ?");
        // Because of &&, the second question about replacing points is asked only after a Yes to
        // the first.
        const bool go = prompter().message(question, MsgButtons::YesNo, MsgIcon::Exclamation, 1)
                            == MsgResult::Yes
                        && replacingPointsConfirmed(editor, *connection, target);
        if (go) {
            EditorCopyView view(editor);
            const modDatabase::FromTemplateResult copied =
                modDatabase::CopyMachineFromTemplate(*connection, templateId, target.id, &view, false);
            if (copied.copied) {
                prompter().message(say("Template", 56) + QStringLiteral(" '") + templateName
                                       + QStringLiteral("' ") + say("copied", 122) + QLatin1Char('!'),
                                   MsgButtons::OK, MsgIcon::Information);
                // The picture is reset only after a copy succeeds. The node click below runs in
                // every case, even after a cancel, so the panel always shows the current
                // selection.
                if (frmPictView *view = frmPictView::loaded())
                    view->setNr(0);
                editor.forgetPicture();
            } else {
                tellCopyFailure(copied.error);
            }
        }
    }
    editor.tvTreeView_NodeClick();
}

void copyToTemplate(frmDatabaseEdit &editor)
{
    const SelectedMachine machine = selectedMachine(editor);
    const QString question = say("Copy Machine", 123) + QLatin1Char(' ') + machine.name
                             + say("to Template Database", 124) + QLatin1Char('?');
    // On Yes the library opens as the manager. This happens whether the copy succeeded, failed or
    // found no connection, so the user sees the library's current contents.
    if (prompter().message(question, MsgButtons::YesNo, MsgIcon::Exclamation, 1) == MsgResult::Yes) {
        if (Connection *connection = openMainConnection()) {
            QString error;
            // The new template's id is not needed here: a failure is told through `error`, a
            // machine without a row by the copy itself.
            std::ignore = modDatabase::CopyMachineToTemplate(*connection, machine.id, true,
                                                             Templates::DefaultTemplateFile(),
                                                             &error);
            if (!error.isEmpty())
                tellCopyFailure(error);
        }
        frmTemplate::ShowLibrary(&editor.mainWindow().ownerWindow(), true);
    }
    // Focus returns to the tree whatever the answer was.
    editor.tvTreeView->setFocus();
}

// Reuses the single picture window for the editor's selected machine.
void zoomPicture(frmDatabaseEdit &editor)
{
    frmPictView &view = frmPictView::instance();
    view.setNr(editor.SelectedMachineID);
    // The window flags are passed with the new parent because QWidget::setParent on its own resets
    // them. Without them the picture window would become a child widget instead of staying a
    // separate window.
    view.setParent(&editor.mainWindow().ownerWindow(), view.windowFlags());
    view.show();
    view.raise();
}

} // namespace

// Registers five editor commands, each wrapped by commandRunning. Closing the picture window
// happens only if one is loaded.
void AddTemplatesToDatabaseEditor(DatabaseEditContributions &contributions)
{
    using DatabaseEdit::Command;
    using DatabaseEdit::commandRunning;
    contributions.addCommand(Command::PasteMachine, commandRunning(&pasteMachine));
    contributions.addCommand(Command::CopyFromTemplate, commandRunning(&copyFromTemplate));
    contributions.addCommand(Command::CopyToTemplate, commandRunning(&copyToTemplate));
    contributions.addCommand(Command::ZoomPicture, commandRunning(&zoomPicture));
    contributions.addCommand(Command::UnloadPictureWindow, commandRunning([](frmDatabaseEdit &) {
                                 if (frmPictView *view = frmPictView::loaded())
                                     view->close();
                             }));
}

void InstallTemplateCommands(MainWindowServices &window)
{
    // Both handlers capture the main window by reference, so the services object must outlive its
    // command handlers.
    window.setCommandHandler(QStringLiteral("frmMain.ShowTemplateEdit"), [&window](const QString &) {
        frmTemplate::ShowLibrary(&window.ownerWindow(), true);
    });
    // The picture of the active trend window's machine, in the window shown beside it.
    window.setCommandHandler(QStringLiteral("frmMain.ShowMachinePicture"), [&window](const QString &) {
        QMdiSubWindow *active = window.childArea().activeSubWindow();
        // Acts only when the active sub-window holds a trend window. Otherwise the command does
        // nothing.
        auto *trend = active ? dynamic_cast<TrendCommandTarget *>(active->widget()) : nullptr;
        if (!trend)
            return;
        frmPictView &view = frmPictView::instance();
        view.setParent(&window.ownerWindow(), view.windowFlags());
        view.show();
        // Here the machine is set after the window is shown, while zoomPicture sets it before.
        view.setNr(trend->MachineID());
    });
}
