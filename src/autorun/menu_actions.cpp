/*
 * Maps button numbers to installers in sibling folders of the menu's folder. Each installer's file
 * is found under its name from the CD or its lower-case name without .exe, and is started detached
 * in its own folder. ProgramStarter keeps the id of each process it starts, and runningProcesses
 * narrows that list to processes that exist and have not ended; this is what the installer window
 * watch receives. Failures come back as a StartOutcome carrying a message for the user.
 */
#include "autorun/menu_actions.h"

#include "autorun/menu_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <signal.h>

namespace AutorunActions {

namespace {

// An ended process that its parent has not collected yet no longer runs.
bool isZombie(qint64 pid)
{
    // When the stat file cannot be opened, the process is not taken as a zombie.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state follows the program name, which stands in parentheses and may hold blanks.
    const qsizetype close = line.lastIndexOf(')');
    // Worked example: in "42 (a b) Z 1" the last ')' is at 7, so the state is at 9, 'Z'. Searching
    // from the end keeps a ')' inside the name from misleading it.
    return close >= 0 && line.size() > close + 2 && line[close + 2] == 'Z';
}

} // namespace

std::optional<ButtonProgram> buttonProgram(int button)
{
    switch (button) {
    case 1:
        return ButtonProgram{QStringLiteral("Tavrel"), QStringLiteral("setup.exe")};
    case 2:
        return ButtonProgram{QStringLiteral("ServicePack"), QStringLiteral("Ambrin.exe")};
    case 3:
        return ButtonProgram{QStringLiteral("Corvello"), QStringLiteral("CorvelloSetup.exe")};
    default:
        return std::nullopt;
    }
}

bool endsMenu(int button) { return button == 4; }

QString buttonFolder(const QString &programFolder, const QString &folder)
{
    // The root folder's parent is the root itself.
    const QString own = QDir::cleanPath(AutorunMenu::normPath(programFolder));
    // Worked example: normPath gives "/media/cd/menu" a trailing '/' that cleanPath removes again.
    // Its parent is "/media/cd", so a button folder "Setup" gives "/media/cd/Setup".
    const QString parent = own == QStringLiteral("/") ? own : QFileInfo(own).path();
    return QDir::cleanPath(parent + QLatin1Char('/') + folder);
}

QString systemName(const QString &name)
{
    // Worked example: "Setup.EXE" loses its last four characters and becomes "setup". Lower-casing
    // happens only when the ending is found.
    return name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive) ? name.left(name.size() - 4).toLower()
                                                                       : name;
}

QString lookedForNames(const QString &name)
{
    const QString own = systemName(name);
    return own == name ? name : own + QStringLiteral(" (or ") + name + QLatin1Char(')');
}

QString programFile(const QString &folder, const QString &name)
{
    QStringList names{name};
    // The system name is added only when it differs, so a name without .exe is looked for once.
    if (systemName(name) != name)
        names << systemName(name);
    for (const QString &candidate : names) {
        const QFileInfo file(QDir(folder).filePath(candidate));
        // The name from the CD wins when both files exist.
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    return {};
}

StartOutcome ProgramStarter::start(const QString &programFolder, int button)
{
    const std::optional<ButtonProgram> action = buttonProgram(button);
    if (!action)
        return {};
    const QString folder = buttonFolder(programFolder, action->folder);
    const QString file = programFile(folder, action->program);
    if (file.isEmpty())
        return {false, QStringLiteral("The installer %1 was not found in %2, or cannot be run "
                                      "there, so nothing was started.")
                           .arg(lookedForNames(action->program), QDir::toNativeSeparators(folder))};
    qint64 pid = 0;
    // startDetached reports the new process's id through pid. The installer is not waited on.
    if (!QProcess::startDetached(file, {}, folder, &pid))
        return {false, QStringLiteral("The installer %1 could not be started.")
                           .arg(QDir::toNativeSeparators(file))};
    // The id list only grows; runningProcesses filters it at each call.
    started.append(pid);
    return {true, {}};
}

QList<qint64> ProgramStarter::runningProcesses() const
{
    QList<qint64> running;
    for (qint64 pid : started) {
        // Signal 0 only checks that the process exists and may be signalled. Ids of 0 or below are
        // skipped, since kill would then address process groups.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0 && !isZombie(pid))
            running.append(pid);
    }
    return running;
}

} // namespace AutorunActions
