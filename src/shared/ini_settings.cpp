#include "shared/ini_settings.h"

#include "platform/system/profile_file.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "platform/vb/vb_numbers.h"
#include "shared/globals.h"

#include <QDir>
#include <QLocale>
#include <QStringList>
#include <cmath>
#include <limits>
#include <optional>

namespace modGeneral {

namespace {

const QString IniFileName = QStringLiteral("Tavrel.ini");
const QString General = QStringLiteral("General");
const QString Trends = QStringLiteral("Trends");

// The installed program's folder as the per-user settings record it.
QString appFolder()
{
    return Settings::GetSetting(AppName, General, QStringLiteral("AppPath"), ProgramFolder::path());
}

// A rounded number as an int, or nothing when it is no finite number inside the int range.
std::optional<int> wholeNumber(double value)
{
    const double rounded = VB::roundHalfEven(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int>::min()
        || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(rounded);
}

// A number as a whole text, with "." as the decimal mark whatever the locale.
std::optional<int> parseWholeNumber(const QString &text)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return wholeNumber(value);
}

std::optional<int> inRange(std::optional<int> value, int minimum, int maximum)
{
    if (value && *value >= minimum && *value <= maximum)
        return value;
    return std::nullopt;
}

// Width rule of the trend pens: the leading number, rounded, and 10 for anything above 9.
// There is no lower bound; only a value too large for a whole number counts as 0.
int lineWidth(const QString &file, const QString &key)
{
    const QString text = ProfileFile::readString(file, Trends, key, QStringLiteral("2"));
    const double rounded = VB::roundHalfEven(VB::val(text));
    if (rounded > 9)
        return 10;
    return wholeNumber(rounded).value_or(0);
}

} // namespace

QString IniFilePath()
{
    return QDir::cleanPath(appFolder() + u'/' + IniFileName);
}

QString ProgramIniFilePath()
{
    return ProgramFolder::file(IniFileName);
}

bool WriteDefaultIni(const QString &path, int language)
{
    const QStringList lines = {
        QStringLiteral("[General]"),
        QStringLiteral("Language=") + QString::number(language),
        QStringLiteral("MessageLvx=") + ProgramFolder::file(QStringLiteral("MessageTL.mdb")),
        QStringLiteral("TranslateMode=0"),
        QStringLiteral("; TranslateMode=0 Un-translated message will be shown in English"),
        QStringLiteral("; TranslateMode=1 Un-translated message will be shown like #NoMessage = "
                       "Message in English"),
        QStringLiteral("; TranslateMode=2 Un-translated message can be edited on fly"),
        QStringLiteral("HelpFile=") + ProgramFolder::file(QStringLiteral("Tavrel.chm")),
        QString(),
        QStringLiteral("[Trends]"),
        QStringLiteral("Buffer=24"),
        QStringLiteral("OverallLineWidth=2"),
        QStringLiteral("BCLineWidth=2"),
        QString(),
    };
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return ProfileFile::writeTextFile(path, text);
}

void ReadIniSettings()
{
    const QString file = IniFilePath();
    Globals &g = globals();
    g.HelpFilePath = ProfileFile::readString(file, General, QStringLiteral("HelpFile"),
                                             QDir::cleanPath(appFolder() + QStringLiteral("/Tavrel.chm")));
    g.TrendOverallLineWidth = lineWidth(file, QStringLiteral("OverallLineWidth"));
    g.TrendBCLineWidth = lineWidth(file, QStringLiteral("BCLineWidth"));
    // The hidden data-editing mode is on when the switch holds the access code in any case. It
    // is read from the installation's own file only: a per-user setting must not be able to
    // point it at a file of the user's making.
    const QString orv = ProfileFile::readString(ProgramIniFilePath(), General, QStringLiteral("ORV"),
                                                QStringLiteral("0"));
    g.HiddenEditMode = orv.toUpper().contains(QStringLiteral("KWQ"));
}

void StampUserSettings()
{
    Settings::SaveSetting(AppName, General, QStringLiteral("ServicePack"), QString::number(ServicePack));
    Settings::SaveSetting(AppName, General, QStringLiteral("AppPath"), ProgramFolder::path());
    Settings::SaveSetting(AppName, General, QStringLiteral("Version"), QStringLiteral(TAVREL_VERSION));
}

int readIniWholeNumber(const QString &file, const QString &section, const QString &key,
                       int defaultValue, int minimum, int maximum)
{
    const QString text = ProfileFile::readString(file, section, key, QString::number(defaultValue));
    return inRange(parseWholeNumber(text), minimum, maximum).value_or(defaultValue);
}

int readIniByte(const QString &file, const QString &section, const QString &key, int defaultValue)
{
    return readIniWholeNumber(file, section, key, defaultValue, 0, 255);
}

int readIniLeadingByte(const QString &file, const QString &section, const QString &key,
                       int defaultValue)
{
    const QString text = ProfileFile::readString(file, section, key, QString::number(defaultValue));
    return inRange(wholeNumber(VB::val(text)), 0, 255).value_or(defaultValue);
}

} // namespace modGeneral
