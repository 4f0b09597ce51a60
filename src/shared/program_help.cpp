#include "shared/program_help.h"

#include "platform/prompter.h"
#include "shared/translation.h"

#include <QDesktopServices>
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
    // A named file that is missing is the viewer's to report.
    QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile));
}

} // namespace ProgramHelp
