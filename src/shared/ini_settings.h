// Tavrel.ini, the installation settings file: its default content, the start-up reading of its
// settings, the per-user stamps through which every program finds it, and number-key readers.
#pragma once

#include <QString>

namespace modGeneral {

// The application name under which the per-user settings of the main program are kept.
inline const QString AppName = QStringLiteral("Tavrel");

// The service-pack number of this version, stamped into the per-user settings.
constexpr int ServicePack = 18;

// Tavrel.ini in the folder of the per-user setting "General" "AppPath" (default: the program
// folder), as the start-up reading and the message translation name it.
QString IniFilePath();
// Tavrel.ini in the program folder, as the options dialog, the language choice and the trend
// windows name it. Start-up stamps "AppPath" first, so both name the same file.
QString ProgramIniFilePath();

// Writes the default Tavrel.ini to `path`, overwriting, in Windows-1252 with CR LF. `language`
// is the current language number; the only caller runs before any language has been read, so
// it is 0 there. Returns false when the file could not be written.
[[nodiscard]] bool WriteDefaultIni(const QString &path, int language = 0);

// Sets HelpFilePath, TrendOverallLineWidth and TrendBCLineWidth from IniFilePath(), and
// HiddenEditMode from ProgramIniFilePath() only. A missing file or key gives the key's default,
// without a message.
void ReadIniSettings();

// Stamps "General" "ServicePack", "AppPath" (the program folder) and "Version" into the
// per-user settings of "Tavrel". Runs at every start before anything reads them.
void StampUserSettings();

// A key holding a whole number: the value must be a number as a whole (blanks around it
// allowed, a fraction rounded to the nearest whole number with a half going to the even
// neighbour). A missing key, a value that is not such a number or a number outside
// minimum..maximum gives defaultValue.
int readIniWholeNumber(const QString &file, const QString &section, const QString &key,
                       int defaultValue, int minimum, int maximum);
// The same for a key holding one byte (0 to 255), such as "Language".
int readIniByte(const QString &file, const QString &section, const QString &key, int defaultValue);
// A key read by its leading number, such as "TranslateMode": text that does not begin with a
// number is 0; the number is rounded as above, and one outside 0 to 255 gives defaultValue.
int readIniLeadingByte(const QString &file, const QString &section, const QString &key,
                       int defaultValue);

} // namespace modGeneral
