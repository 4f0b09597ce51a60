#include "shell/forms/program.h"

#include "shared/ini_settings.h"
#include "shell/forms/frmSelectLanguage.h"

#include <QFileInfo>

namespace modGeneral {

void ChooseLanguageOnFirstStart()
{
    const QString ini = ProgramIniFilePath();
    if (QFileInfo::exists(ini))
        return;
    // The choice then changes the language of a complete file.
    WriteDefaultIni(ini);
    frmSelectLanguage choice;
    choice.exec();
}

} // namespace modGeneral
