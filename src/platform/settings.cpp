#include "platform/settings.h"

#include <QDir>
#include <QSettings>
#include <cmath>
#include <optional>

namespace Settings {

namespace {

QString configFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty())
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

// The name under which `wanted` is stored among `names`, ignoring case; the first one wins
// should a hand-edited file hold several.
std::optional<QString> storedName(const QStringList &names, const QString &wanted)
{
    for (const QString &name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    return std::nullopt;
}

// Enters the group of a section. A section may name nested sections with "\" or "/"; each
// level is matched without regard to case, and a missing level is entered under the given name
// when `create` is set. Returns false when the section is missing and not to be created.
bool enterSection(QSettings &store, const QString &section, bool create)
{
    QString path = section;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QString &level : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const std::optional<QString> name = storedName(store.childGroups(), level);
        if (!name && !create)
            return false;
        store.beginGroup(name.value_or(level));
    }
    return true;
}

} // namespace

double GetNumber(const QString &app, const QString &section, const QString &key,
                 double defaultValue)
{
    bool ok = false;
    const double value = GetSetting(app, section, key).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : defaultValue;
}

QString storeFile(const QString &app)
{
    return configFolder() + QStringLiteral("/Tavrel/") + app + QStringLiteral(".ini");
}

QString GetSetting(const QString &app, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    QSettings store(storeFile(app), QSettings::IniFormat);
    if (!enterSection(store, section, false))
        return defaultValue;
    const std::optional<QString> name = storedName(store.childKeys(), key);
    if (!name)
        return defaultValue;
    return store.value(*name).toString();
}

void SaveSetting(const QString &app, const QString &section, const QString &key,
                 const QString &value)
{
    QSettings store(storeFile(app), QSettings::IniFormat);
    enterSection(store, section, true);
    store.setValue(storedName(store.childKeys(), key).value_or(key), value);
}

void DeleteSetting(const QString &app, const QString &section, const QString &key)
{
    QSettings store(storeFile(app), QSettings::IniFormat);
    if (!enterSection(store, section, false))
        return;
    if (key.isEmpty()) {
        // remove("") inside a group removes the group with everything in it.
        store.remove(QString());
        return;
    }
    if (const std::optional<QString> name = storedName(store.childKeys(), key))
        store.remove(*name);
}

QList<QPair<QString, QString>> GetAllSettings(const QString &app, const QString &section)
{
    QList<QPair<QString, QString>> result;
    QSettings store(storeFile(app), QSettings::IniFormat);
    if (!enterSection(store, section, false))
        return result;
    for (const QString &name : store.childKeys())
        result.append({name, store.value(name).toString()});
    return result;
}

} // namespace Settings
