// The per-user settings store: values kept by application, section and key, names matched
// without regard to case, every read giving the caller's default when the value is missing.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace Settings {

// The value of a key, or defaultValue when the application, section or key is missing.
QString GetSetting(const QString &app, const QString &section, const QString &key,
                   const QString &defaultValue = {});

// A value that holds a number ("." as decimal mark, blanks around it allowed), or defaultValue
// when it is missing or holds anything else.
double GetNumber(const QString &app, const QString &section, const QString &key,
                 double defaultValue);

// Stores a value, creating the section when needed. A key that exists under another case of
// its name keeps that name.
void SaveSetting(const QString &app, const QString &section, const QString &key,
                 const QString &value);

// Deletes one key, or the whole section when key is empty. Nothing happens when it is missing.
void DeleteSetting(const QString &app, const QString &section, const QString &key = {});

// Every key of a section with its value, in the store's order; empty when the section is missing.
QList<QPair<QString, QString>> GetAllSettings(const QString &app, const QString &section);

// The file that holds the settings of an application: <config>/Tavrel/<app>.ini, where <config>
// is $XDG_CONFIG_HOME or ~/.config. Resolved anew at every call. It holds secrets, so every
// change leaves it readable by its owner alone (mode 0600, also when it had another mode), and
// a folder on its way that a change creates is the owner's alone too (0700).
QString storeFile(const QString &app);

} // namespace Settings
