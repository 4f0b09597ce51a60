// What the create-database wizard's fields and labels show for each engine of its list.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace CreateDatabase {

struct WizardEngine {
    QString server;           // the server field's text
    QString adminUser;        // the administrator ID's text
    bool loginFixed = false;  // server, ID and password cannot be changed
    QString serverCaption;    // lblSrvName
    QString nameCaption;      // lblDBName
    QString pathCaption;      // lblPath
    bool pathShown = true;    // the folder and its label are shown
    bool pathFromSetting = false;   // the folder starts as the "DataPath" setting, else empty
};

// The fields of engine 1 (local SQL Server), 2 (SQL Server on a named server), 3 (Oracle) or
// 4 (MS Access), captions translated; nullopt for another code, which changes nothing.
std::optional<WizardEngine> WizardEngineOf(int engineCode);

// Every caption that the engines give one label (&WizardEngine::pathCaption, ...), each once:
// the label's column keeps one width whichever engine is chosen.
QStringList EveryCaption(QString WizardEngine::*caption);

} // namespace CreateDatabase
