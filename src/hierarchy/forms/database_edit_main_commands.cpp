#include "hierarchy/forms/database_edit_main_commands.h"

#include "hierarchy/forms/database_edit_measurement_list.h"
#include "hierarchy/forms/frmAlarmSetting.h"
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "shell/forms/frmMain.h"

#include <QPointer>

namespace {

using Member = void (frmDatabaseEdit::*)();

// Copy, paste, zoom and the template commands come with the work that brings them; their
// tools stay disabled until it installs their actions.
const std::pair<const char *, Member> EditorMembers[] = {
    {"frmDatabaseEdit.mnuAdd_Click", &frmDatabaseEdit::mnuAdd_Click},
    {"frmDatabaseEdit.mnuDelete_Click", &frmDatabaseEdit::mnuDelete_Click},
    {"frmDatabaseEdit.mnuRename_Click", &frmDatabaseEdit::mnuRename_Click},
    {"frmDatabaseEdit.cmdBrowse_Click", &frmDatabaseEdit::cmdBrowse_Click},
    {"frmDatabaseEdit.cmdDeletePicture_Click", &frmDatabaseEdit::cmdDeletePicture_Click},
};

} // namespace

void InstallDatabaseEditCommands(frmMain &window)
{
    frmAlarmSetting::InstallInDatabaseEditor();
    QPointer<frmMain> main(&window);
    window.setCommandHandler(QStringLiteral("frmMain.ShowDatabaseEdit"), [main](const QString &) {
        if (main)
            frmDatabaseEdit::ShowDatabaseEdit(*main);
    });
    for (const auto &[action, member] : EditorMembers) {
        window.setCommandHandler(QString::fromLatin1(action), [member](const QString &) {
            // The popups run on the one editor window, when it is loaded.
            if (frmDatabaseEdit *editor = frmDatabaseEdit::loaded())
                (editor->*member)();
        });
    }
    InstallDatabaseEditMeasurementList(window);
}
