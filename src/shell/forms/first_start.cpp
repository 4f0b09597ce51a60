/*
 * On a run where the program's settings file does not yet exist, writes the default file and then
 * lets the user choose a language. When the file is already present, nothing happens.
 */
#include "shell/forms/program.h"

#include "platform/windows/prompter.h"
#include "shared/ini_settings.h"
#include "shell/forms/frmSelectLanguage.h"

#include <QDir>
#include <QFileInfo>

namespace modGeneral {

void ChooseLanguageOnFirstStart()
{
    const QString ini = ProgramIniFilePath();
    // The file's existence is the only first-start test.
    if (QFileInfo::exists(ini))
        return;
    // The choice then changes the language of a complete file.
    if (!WriteDefaultIni(ini))
        prompter().message(QStringLiteral("The settings file %1 could not be written.")
                               .arg(QDir::toNativeSeparators(ini)),
                           MsgButtons::OK, MsgIcon::Exclamation);
    // The language choice opens even when writing the file failed and the failure was reported.
    frmSelectLanguage choice;
    choice.exec();
}

} // namespace modGeneral
