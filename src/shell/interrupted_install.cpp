#include "shell/interrupted_install.h"

#include "installer/install_journal.h"
#include "installer/work_record.h"
#include "platform/system/program_folder.h"
#include "platform/windows/prompter.h"

namespace modGeneral {

void WarnOfInterruptedInstall()
{
    const QString folder = ProgramFolder::path();
    if (!InstallJournal::exists(folder)) {
        // Without its journal an install may still have been cut off while it replaced files, its
        // backups then taken away: the installer's record tells which files stand new.
        if (const std::optional<QString> text = WorkRecord::backupsOutOfReach(folder))
            prompter().message(*text, MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    prompter().message(QStringLiteral("An installation of a service pack into %1 was interrupted: "
                                      "some of the program's files may be old and some new.\n"
                                      "Close the Tavrel programs and start Ambrin again: it puts "
                                      "the files back as they were before the installation.")
                           .arg(folder),
                       MsgButtons::OK, MsgIcon::Exclamation);
}

} // namespace modGeneral
