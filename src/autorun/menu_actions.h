// What the buttons of the start menu start: the installers in sibling folders of the menu's own
// folder, started without a shell and remembered, so that the installer window watch looks at
// the menu's own installers only.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace AutorunActions {

// The folder beside the menu's folder and the program a button starts, as the CD names them.
struct ButtonProgram {
    QString folder;
    QString program;
};

// Buttons 1 to 3 start an installer; every other number starts nothing.
std::optional<ButtonProgram> buttonProgram(int button);

// True for the button that ends the menu (4).
bool endsMenu(int button);

// The folder a button's installer runs in: the menu's folder, "..", then the button's folder.
// In the root folder ".." stays in the root.
QString buttonFolder(const QString &programFolder, const QString &folder);

// The name a program of the CD has on this system: without ".exe", in lower case ("ambrin"
// for "Ambrin.exe"); a name without ".exe" stays as it is.
QString systemName(const QString &name);

// The file to start in `folder`: the name as the CD gives it ("Ambrin.exe") or its name on this
// system ("ambrin"); the first that is an executable file. Empty when neither is.
QString programFile(const QString &folder, const QString &name);

// The names programFile looks for, as a message gives them: "ambrin (or Ambrin.exe)".
QString lookedForNames(const QString &name);

// What came of a button's start: whether its installer runs, and if it does not, why (empty
// for a number that starts nothing).
struct StartOutcome {
    bool started = false;
    QString why;
};

// Starts the installers of the buttons and keeps the ids of the processes it started.
class ProgramStarter {
public:
    // Runs the action of a button of the menu in `programFolder`: for buttons 1 to 3 the
    // installer is started in its folder, without arguments and without a shell; the menu does
    // not wait for it.
    StartOutcome start(const QString &programFolder, int button);

    // The started processes that still run.
    QList<qint64> runningProcesses() const;

private:
    QList<qint64> started;
};

} // namespace AutorunActions
