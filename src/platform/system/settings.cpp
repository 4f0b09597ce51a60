#include "platform/system/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

constexpr QFileDevice::Permissions OwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions OwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The store holds secrets (the server password), so its file is the owner's alone (0600), and
// so is every folder on its way that the store creates (0700). The file is made, or narrowed,
// before anything is written into it: QSettings writes a new copy beside the file and renames
// it over the old one, the copy taking the old file's mode, so no secret lands in a file that
// others may read. Failures here are left to the write itself to report.
QString ownerOnlyStoreFile(const QString &app)
{
    const QString path = storeFile(app);
    QStringList missing;
    for (QString folder = QFileInfo(path).absolutePath(); !QFileInfo::exists(folder);) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    for (const QString &folder : missing)
        QDir().mkdir(folder, OwnerOnlyFolder);
    if (QFileInfo::exists(path))
        QFile::setPermissions(path, OwnerOnlyFile);
    else
        QFile(path).open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnlyFile);
    return path;
}

// The store of an application opened for a change: owner-only before the change, and again
// after it, whatever mode a copy written in between was given.
class WritableStore {
public:
    explicit WritableStore(const QString &app)
        : m_path(ownerOnlyStoreFile(app)), m_store(m_path, QSettings::IniFormat)
    {
    }
    ~WritableStore()
    {
        m_store.sync();
        QFile::setPermissions(m_path, OwnerOnlyFile);
    }
    WritableStore(const WritableStore &) = delete;
    WritableStore &operator=(const WritableStore &) = delete;

    QSettings &operator*() { return m_store; }

private:
    const QString m_path;
    QSettings m_store;
};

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
    WritableStore writable(app);
    QSettings &store = *writable;
    enterSection(store, section, true);
    store.setValue(storedName(store.childKeys(), key).value_or(key), value);
}

void DeleteSetting(const QString &app, const QString &section, const QString &key)
{
    // Deleting from a store that does not exist changes nothing, and creates no file.
    if (!QFileInfo::exists(storeFile(app)))
        return;
    WritableStore writable(app);
    QSettings &store = *writable;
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
