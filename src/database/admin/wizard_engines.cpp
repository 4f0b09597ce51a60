#include "database/admin/wizard_engines.h"

#include "shared/translation.h"

namespace CreateDatabase {

namespace {

QString text(const char *english, int number)
{
    return ModShare::TranslateMessage(QLatin1String(english), number);
}

constexpr int kFirstEngine = 1;
constexpr int kLastEngine = 4;

} // namespace

std::optional<WizardEngine> WizardEngineOf(int engineCode)
{
    WizardEngine fields;
    switch (engineCode) {
    case 1:
        fields.server = QStringLiteral("(Local)");
        fields.adminUser = QStringLiteral("SA");
        fields.loginFixed = true;
        fields.pathCaption = text("Database file path in local server", 431);
        fields.pathFromSetting = true;
        break;
    case 2:
        fields.pathCaption = text("Database file path in remote server", 432);
        break;
    case 3:
        // The label keeps the local server's caption while it is hidden.
        fields.pathCaption = text("Database file path in local server", 431);
        fields.pathShown = false;
        break;
    case 4:
        fields.server = QStringLiteral("MS Access");
        fields.adminUser = QStringLiteral("admin");
        fields.loginFixed = true;
        fields.pathCaption = text("Database files path", 415);
        fields.pathFromSetting = true;
        break;
    default:
        return std::nullopt;
    }
    const bool oracle = engineCode == 3;
    fields.serverCaption = oracle ? text("Service name", 414) : text("Server name", 410);
    fields.nameCaption = oracle ? text("Database name (UserID)", 433) : text("Database name", 221);
    return fields;
}

QStringList EveryCaption(QString WizardEngine::*caption)
{
    QStringList captions;
    for (int engine = kFirstEngine; engine <= kLastEngine; ++engine) {
        const QString shown = (*WizardEngineOf(engine)).*caption;
        if (!captions.contains(shown))
            captions << shown;
    }
    return captions;
}

} // namespace CreateDatabase
