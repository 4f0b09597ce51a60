/*
 * Opens the help file with the desktop's default handler for local files. When nothing can be
 * opened, a box titled with the caller's title tells why: no file was named, the file is not
 * there, or no handler could be started.
 */
#include "shared/program_help.h"

#include "platform/windows/prompter.h"
#include "shared/translation.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QUrl>

namespace ProgramHelp {

void ShowHelp(const QString &helpFile, const QString &title)
{
    if (helpFile.isEmpty()) {
        prompter().message(
            ModShare::TranslateMessage(QStringLiteral("Unable to display Help Contents. There "
                                                      "is no Help associated with this project."),
                                       89),
            MsgButtons::OK, MsgIcon::Information, 1, title);
        return;
    }
    // The desktop's viewer would only report a missing file where nobody sees it.
    const QString shown = QDir::toNativeSeparators(helpFile);
    // isFile is false for a folder as well as for a missing path, so a folder given as the help
    // file is reported as missing.
    if (!QFileInfo(helpFile).isFile()) {
        prompter().message(QStringLiteral("The help file is missing. It was looked for at\n%1")
                               .arg(shown),
                           MsgButtons::OK, MsgIcon::Exclamation, 1, title);
        return;
    }
    // The result only tells whether a handler could be started, not whether the file was then
    // shown.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile)))
        prompter().message(QStringLiteral("The help file %1 cannot be shown: no program to show "
                                          "it is set up on this computer.")
                               .arg(shown),
                           MsgButtons::OK, MsgIcon::Exclamation, 1, title);
}

} // namespace ProgramHelp
