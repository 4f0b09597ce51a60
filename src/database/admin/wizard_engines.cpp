/*
 * Fills the create-database wizard's per-engine fields from a fixed table of four rows keyed by
 * engine code, each caption translated by its message number. WizardEngineOf finds a row by code
 * and copies it into a WizardEngine, choosing the service-name and UserID captions for code 3
 * alone. EveryCaption runs WizardEngineOf over every row to gather the distinct texts one label
 * can show.
 */
#include "database/admin/wizard_engines.h"

#include "shared/translation.h"

namespace CreateDatabase {

namespace {

// Hands the English text and its message number to the translation lookup.
QString text(const char *english, int number)
{
    return ModShare::TranslateMessage(QLatin1String(english), number);
}

// The engines of the list, by their code.
struct EngineRow {
    int code;
    const char *server;
    const char *adminUser;
    bool loginFixed;
    const char *pathEnglish;   // the Oracle row keeps the local server's caption while hidden
    int pathNumber;
    bool pathShown;
    bool pathFromSetting;
};

// EveryCaption lists captions in this row order; codes 1 and 3 share message 431, so that caption
// is listed once.
constexpr EngineRow kEngines[] = {
    {1, "(Local)", "SA", true, "Database file path in local server", 431, true, true},
    {2, "", "", false, "Database file path in remote server", 432, true, false},
    {3, "", "", false, "Database file path in local server", 431, false, false},
    {4, "MS Access", "admin", true, "Database files path", 415, true, true},
};

} // namespace

std::optional<WizardEngine> WizardEngineOf(int engineCode)
{
    for (const EngineRow &row : kEngines) {
        if (row.code != engineCode)
            continue;
        const bool oracle = engineCode == 3;
        WizardEngine fields;
        fields.server = QLatin1String(row.server);
        fields.adminUser = QLatin1String(row.adminUser);
        fields.loginFixed = row.loginFixed;
        fields.serverCaption = oracle ? text("Service name", 414) : text("Server name", 410);
        fields.nameCaption = oracle ? text("Database name (UserID)", 433) : text("Database name", 221);
        fields.pathCaption = text(row.pathEnglish, row.pathNumber);
        fields.pathShown = row.pathShown;
        fields.pathFromSetting = row.pathFromSetting;
        return fields;
    }
    return std::nullopt;
}

QStringList EveryCaption(QString WizardEngine::*caption)
{
    QStringList captions;
    for (const EngineRow &row : kEngines) {
        // Each code comes from kEngines itself, so WizardEngineOf finds its row here and never
        // gives nullopt.
        const QString shown = (*WizardEngineOf(row.code)).*caption;
        if (!captions.contains(shown))
            captions << shown;
    }
    return captions;
}

} // namespace CreateDatabase
