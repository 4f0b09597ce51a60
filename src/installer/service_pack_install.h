// The install sequence of the service-pack installer: the checks before anything is written,
// the unpacking of the cabinet, the replacement of the program's files and the merge of the
// messages database, all undone when a step fails.
#pragma once

#include "installer/install_transaction.h"
#include "platform/cabinet/cabinet_reader.h"

#include <QString>
#include <optional>

namespace ServicePack {

inline constexpr int Number = 18;
QString Name();                       // "SP18"
QString CabinetFileName();            // "Ambrin18.cab"
// The main program's executable, whose presence tells that the program is installed.
inline constexpr char MainProgramFile[] = "tavrel";
inline constexpr char MessagesFile[] = "MESSAGETL.MDB";
inline constexpr char FirmwareFile[] = "DRAVON_534.bin";

// What the sequence shows while it runs.
class InstallView {
public:
    virtual ~InstallView() = default;
    // The checks passed: the page turns to the unpacking, with the progress bar.
    virtual void startWork() = 0;
    // The text of the current file ("Extracting file x"); the window shows it at once.
    virtual void status(const QString &text) = 0;
    virtual void progress(double fraction) = 0;
};

struct Outcome {
    bool success = false;
    // The page text: the reason of a failure, or "Setup successfully done".
    QString text;
    // A failure of the cabinet reader, also shown in a message box.
    std::optional<Cabinet::Error> cabinetError;
};

struct Options {
    QString installerFolder;   // where the cabinet lies
    // Asked before each change on disk; tests stop the process or fail the change there.
    InstallTransaction::StepHook beforeEachChange;
};

// Runs the whole sequence (InstallRun, step by step). The program folder is the per-user
// "General" "AppPath" of the main program. An install of it that was cut off earlier is put back
// first. Nothing is written
// outside the program folder, and nothing is read or changed through a link; on any failure,
// and after a kill at any step once put back, every file it holds is as before. The text says
// what stands: "Installation aborted!" only with every file as before; a failure that could not
// put every file back says so; a refusal once every new file is in place says that they are.
[[nodiscard]] Outcome Install(InstallView &view, const Options &options);

// Puts back an install that was cut off in the program folder of "General" "AppPath", before
// anything else is done (PutBack::settle): nullopt when there is nothing to say (none was under
// way, or what one left stood for nothing and is cleared: a finished install, one that changed no
// file, what the installer made in a work folder without a journal, links in it not followed);
// else whether it was put back, with the text for the user. An install cut off while it replaced
// files whose journal was taken out of reach is told as such, with the files that are new, and so
// are the journal of another install, one whose files do not all stand as before it or as it
// left it, one whose backups are not as it kept them, and a journal that cannot be removed;
// nothing is removed then.
[[nodiscard]] std::optional<Outcome> PutBackInterruptedInstall(const InstallTransaction::StepHook &hook = {});

// The program folder named by the main program's "General" "AppPath", with its trailing
// separator; empty when the main program never ran.
QString InstallFolder();

// The line of one file in a list of files ("       - name" and a line break).
QString listLine(const QString &fileName);

} // namespace ServicePack
