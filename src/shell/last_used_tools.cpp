/*
 * Stores and looks up the last tool of each drop-down button in the per-user "Tavrel" "LastKey"
 * settings. SaveLastKey writes the name and then renews the bar's buttons. LastToolOfButton maps a
 * button name through LastKeyButtons to its settings key, popup and default tool, then checks the
 * stored tool against that popup on the bar.
 */
#include "shell/last_used_tools.h"

#include "platform/windows/command_bar.h"
#include "platform/system/settings.h"
#include "shell/command_bar_layout.h"
#include "shell/command_bar_refresh.h"

#include <QStringList>
#include <algorithm>

namespace modGeneral {

namespace {

const QString AppName = QStringLiteral("Tavrel");
const QString Section = QStringLiteral("LastKey");

// The Transfer button repeats only the tools that open a transfer window; the loader, which
// shares the popup, is never stored and never repeated.
bool isRepeatableTransfer(const QString &tool)
{
    // Compared case-sensitively, so a stored name that differs only in case is not repeated.
    static const QStringList transfers = {
        QStringLiteral("butRouteDR"), QStringLiteral("butRoute2File"),
        QStringLiteral("butTManualEntry"), QStringLiteral("butTDataLogging")};
    return transfers.contains(tool, Qt::CaseSensitive);
}

} // namespace

void SaveLastKey(CommandBar &bar, const QString &section, const QString &toolName)
{
    Settings::SaveSetting(AppName, Section, section, toolName);
    RestoreToolButtons(bar);
}

QString LastToolOfButton(const CommandBar &bar, const QString &buttonName)
{
    const auto &buttons = LastKeyButtons();
    const auto button = std::find_if(buttons.begin(), buttons.end(), [&](const LastKeyButton &b) {
        return buttonName == QLatin1String(b.button);
    });
    if (button == buttons.end())
        return {};

    const QString key = QString::fromLatin1(button->key);
    const QString last = Settings::GetSetting(AppName, Section, key,
                                              QString::fromLatin1(button->defaultTool));
    // Only the Transfer key is filtered this way, so a stored loader name, or a default that names
    // no transfer window, gives an empty answer.
    if (key == QLatin1String("Transfer") && !isRepeatableTransfer(last))
        return {};

    const CommandBand *popup = bar.band(QString::fromLatin1(button->popup));
    const CommandTool *tool = popup ? popup->tool(last) : nullptr;
    // A stored name that the popup no longer holds, or whose tool is disabled, repeats nothing.
    if (!tool || !tool->usable())
        return {};
    return tool->name();
}

} // namespace modGeneral
