/*
 * Keeps the tip-of-the-day list. It builds the per-language tips path, writes the built-in default
 * tips, and reads and stores the show-at-startup flag and the last seen file length in per-user
 * settings. Tips holds a loaded list with a current index counted from 1. LoadTips decodes the
 * file as Windows-1252, splits it into lines and picks a tip through the injected random source,
 * which falls back to Qt's global generator. The index stays 0 until a non-empty list is loaded.
 */
#include "shell/tips_of_the_day.h"

#include "platform/text/cp1252.h"
#include "platform/system/profile_file.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cmath>

namespace TipOfTheDay {

namespace {

const QString App = QStringLiteral("Tavrel");
const QString Options = QStringLiteral("Options");
const QString ShowAtStartupKey = QStringLiteral("Show Tips at Startup");
// The key text must match what is already stored. Another spelling would make every stored length
// look new.
const QString FileLengthKey = QStringLiteral("Show Tips file lenght");

double systemRandom() { return QRandomGenerator::global()->generateDouble(); }

} // namespace

QString TipsFilePath(int language)
{
    return ProgramFolder::file(QStringLiteral("Tavrel_TIP%1.txt").arg(language));
}

const QStringList &DefaultTips()
{
    static const QStringList tips = {
        QStringLiteral("If a direct Internet connection is available, you can now download the "
                       "latest version of the DRAVON software and/or the latest TAVREL Service "
                       "Pack. Use 'Check for update now...' command from 'Help' menu to do this. "
                       "Try now!"),
        QStringLiteral("Together with the Total vibration level, five highest amplitude lines "
                       "from the Spectrum are also transferred now in the machine database."),
        QStringLiteral("The easiest way to find the condition of the measured machines is to "
                       "read the latest Transfer Report. To do this use 'Transfer Report' "
                       "commands from 'Report' menu after each transfer procedure."),
        QStringLiteral("You can move a whole machine definition (optionally included all "
                       "existing measurements) from one database to another using the 'Machine "
                       "exchange' command from 'Database' menu."),
        QStringLiteral("For large machine databases you can apply a series of filters to show "
                       "only a part of the machines once. To create a filter, use 'Filter edit' "
                       "command from 'Database' menu. To apply a filter to your database, just "
                       "click the 'Filter' icon from the TAVREL Status Bar."),
        QStringLiteral("A quick way to add a new machine in your database is to use Template "
                       "facility. First you must create, using existing machines, some typical "
                       "machine Templates and after that, use 'Copy from template' instead of "
                       "manually editing of a whole new machine."),
        QStringLiteral("You need more help? Anywhere you are in the TAVREL, just press F1 key "
                       "and a context sensitive help windows will appear."),
    };
    return tips;
}

bool CreateTipsFile(const QString &path)
{
    QString text;
    for (const QString &tip : DefaultTips())
        text += tip + QStringLiteral("\r\n");
    return ProfileFile::writeTextFile(path, text);
}

bool ShowTipsAtStartup()
{
    // The default of 1 means a missing setting shows the window.
    return Settings::GetNumber(App, Options, ShowAtStartupKey, 1) == 1;
}

void SetShowTipsAtStartup(bool show)
{
    Settings::SaveSetting(App, Options, ShowAtStartupKey,
                          show ? QStringLiteral("1") : QStringLiteral("0"));
}

bool NoteFileLength(qint64 length)
{
    // A text that is no number counts as another length; no file is shorter than nothing.
    if (Settings::GetNumber(App, Options, FileLengthKey, -1) == double(length))
        return false;
    Settings::SaveSetting(App, Options, FileLengthKey, QString::number(length));
    return true;
}

Tips::Tips(RandomSource randomSource)
    : random(randomSource ? std::move(randomSource) : RandomSource(systemRandom))
{
}

bool Tips::LoadTips(const QString &path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    // A failure returns before tips or fileLength change, so the earlier list stays in use.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QString text = Cp1252::decode(bytes);
    // The last line end closes the last tip; it does not begin another.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    // Example: "a\r\n\r\nb\r\n" splits into "a", "", "b", "". Only the trailing empty piece is
    // removed, which leaves three tips, the middle one empty.
    QStringList lines = text.split(lineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    tips = lines;
    // The byte size of the file on disk, not the length of the decoded text.
    fileLength = file.size();
    ShowRandomTip();
    return true;
}

void Tips::ShowRandomTip()
{
    if (tips.isEmpty())
        return;
    const double r = random();
    // Maps r in [0,1) to 1..n. With 7 tips, r = 0.5 gives floor(3.5) + 1 = 4. The min clamps a
    // source that returns 1 or more to n, and the max below lifts a negative one to 1 (r = -0.5
    // gives 0, then 1).
    current = std::min(int(tips.size()), int(std::floor(r * double(tips.size()))) + 1);
    current = std::max(current, 1);
}

void Tips::ShowFirstTip()
{
    if (!tips.isEmpty())
        current = 1;
}

QString Tips::CurrentText() const
{
    // The index counts from 1, hence current - 1. A 0 or out-of-range index gives an empty string.
    return current >= 1 && current <= tips.size() ? tips.at(current - 1) : QString();
}

} // namespace TipOfTheDay
