#include "shell/interrupted_install.h"

#include "installer/earlier_install.h"
#include "platform/system/program_folder.h"
#include "platform/windows/prompter.h"

namespace modGeneral {

void WarnOfInterruptedInstall()
{
    const QString folder = ProgramFolder::path();
    const EarlierInstall::Assessment earlier = EarlierInstall::assess(folder);
    if (earlier.found == EarlierInstall::Found::Told) {
        // The installer's marker tells an install cut off while it replaced files whose journal
        // is out of reach (which files stand new), or what stands is no install's to put back.
        prompter().message(earlier.text, MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    // An install cut off before it replaced its first file changed nothing: the installer only
    // clears what it left.
    if (earlier.found != EarlierInstall::Found::ToPutBack || earlier.asBefore)
        return;
    prompter().message(QStringLiteral("An installation of a service pack into %1 was interrupted: "
                                      "some of the program's files may be old and some new.\n")
                               .arg(folder)
                           + EarlierInstall::standing(earlier.newFiles, earlier.otherFiles,
                                                      QStringLiteral("as before, or the "
                                                                     "installer cannot tell"))
                           + QStringLiteral("Close the Tavrel programs and start Ambrin again: it "
                                            "puts the files back as they were before the "
                                            "installation."),
                       MsgButtons::OK, MsgIcon::Exclamation);
}

} // namespace modGeneral
