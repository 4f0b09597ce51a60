/*
 * Registers on the main window one command that opens the database editor, and one command for
 * each editor member in EditorMembers, named after that member. The member commands find the
 * loaded editor when they run and do nothing when none is open. That lets installation happen
 * before any editor exists. The open command holds the window and the contributions by reference,
 * so both must outlive these handlers.
 */
#include "hierarchy/forms/frmDatabaseEdit_main_commands.h"

#include "hierarchy/forms/frmDatabaseEdit.h"
#include "shared/forms/main_window_services.h"

namespace {

using Member = void (frmDatabaseEdit::*)();

// Paste, zoom and the template commands run what the template work contributes.
const std::pair<const char *, Member> EditorMembers[] = {
    {"frmDatabaseEdit.mnuAdd_Click", &frmDatabaseEdit::mnuAdd_Click},
    {"frmDatabaseEdit.mnuDelete_Click", &frmDatabaseEdit::mnuDelete_Click},
    {"frmDatabaseEdit.mnuRename_Click", &frmDatabaseEdit::mnuRename_Click},
    {"frmDatabaseEdit.cmdBrowse_Click", &frmDatabaseEdit::cmdBrowse_Click},
    {"frmDatabaseEdit.cmdDeletePicture_Click", &frmDatabaseEdit::cmdDeletePicture_Click},
    {"frmDatabaseEdit.cmdShow_Click", &frmDatabaseEdit::cmdShow_Click},
    {"frmDatabaseEdit.mnuCopy_Click", &frmDatabaseEdit::mnuCopy_Click},
    {"frmDatabaseEdit.MnuPaste_Click", &frmDatabaseEdit::MnuPaste_Click},
    {"frmDatabaseEdit.mnuCopyToTemplate_Click", &frmDatabaseEdit::mnuCopyToTemplate_Click},
    {"frmDatabaseEdit.mnuCopyFromTemplate_Click", &frmDatabaseEdit::mnuCopyFromTemplate_Click},
    {"frmDatabaseEdit.cmdZoom_Click", &frmDatabaseEdit::cmdZoom_Click},
};

} // namespace

void InstallDatabaseEditCommands(MainWindowServices &window,
                                 const DatabaseEditContributions &contributions)
{
    // The window keeps its handlers: they never outlive it.
    const auto show = [&window, &contributions](const QString &) {
        frmDatabaseEdit::ShowDatabaseEdit(window, contributions);
    };
    // Both kinds of handler ignore the command's text argument.
    window.setCommandHandler(QStringLiteral("frmMain.ShowDatabaseEdit"), show);
    for (const auto &entry : EditorMembers) {
        const auto member = entry.second;
        // Only the member pointer is captured, by value, so each handler calls its own member on
        // whichever editor is loaded at that moment.
        window.setCommandHandler(QString::fromLatin1(entry.first), [member](const QString &) {
            // The popups run on the one editor window, when it is loaded.
            if (frmDatabaseEdit *editor = frmDatabaseEdit::loaded())
                (editor->*member)();
        });
    }
}
