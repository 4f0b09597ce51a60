/*
 * Reads Autorun.txt from the menu's folder as Windows-1252 text, with a built-in text to fall back
 * on. The text is cut into numbered sections, and each section into a caption and a description.
 * splitSections looks for markers in number order, each search starting where the previous section
 * ended, so a marker counts only after the one before it.
 */
#include "autorun/menu_text.h"

#include "platform/text/cp1252.h"
#include "platform/vb/vb_strings.h"

#include <QDir>
#include <QFile>

namespace AutorunMenu {

const QString BuiltInText = QStringLiteral(
    "[0]TAVREL Installation CD; TAVREL is a true proactive maintenance tool for rotating "
    "machinery.[1]Install TAVREL ; InstallShield will guide you to transfer on your computer all "
    "the files required for a complete TAVREL software installation.[2]Install Service Pack; If "
    "availabe, latest enhancement of the TAVREL software will be install.[3]Install Corvello; "
    "Install a operating system updater and checker, suitable for any Windows OS.[4]Exit; Exit "
    "from Installation procedure.");

namespace {

QString marker(int number) { return QStringLiteral("[%1]").arg(number); }

} // namespace

MenuSections splitSections(const QString &text)
{
    MenuSections sections;
    qsizetype searchFrom = 0;
    // Worked example: for "[0]A[1]B;c[3]D", the general text is "A". No "[2]" follows, so button 1
    // takes "B;c[3]D", lastButtonRead is 1 and the reading stops.
    for (int number = 0;; ++number) {
        const QString own = marker(number);
        const qsizetype at = text.indexOf(own, searchFrom);
        if (at < 0)
            break;
        const qsizetype start = at + own.size();
        const qsizetype next = text.indexOf(marker(number + 1), start);
        const QString section = next < 0 ? text.mid(start) : text.mid(start, next - start);
        // Sections from 5 on are not kept, but they still end the section before them: button 4's
        // section stops at "[5]".
        if (number == 0) {
            sections.general = section;
        } else if (number <= 4) {
            sections.buttons[number - 1] = section;
            sections.lastButtonRead = number;
        }
        if (next < 0)
            break;
        searchFrom = next;
    }
    return sections;
}

CaptionDescription splitCaption(const QString &section)
{
    const qsizetype semicolon = section.indexOf(QLatin1Char(';'));
    if (semicolon < 0)
        return {QString(), VB::trim(section)};
    return {VB::trim(section.left(semicolon)), VB::trim(section.mid(semicolon + 1))};
}

QString normPath(const QString &folder)
{
    QString path = VB::trim(folder);
    // An empty folder becomes "/".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString readMenuText(const QString &folder)
{
    QFile file(normPath(folder) + QStringLiteral("Autorun.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return BuiltInText;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return BuiltInText;
    return Cp1252::decode(bytes);
}

} // namespace AutorunMenu
