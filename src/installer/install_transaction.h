// Replaces files of the program folder so that a failure, or a kill at any step, can put every
// file back as it was: before the first file is replaced, a flushed backup of each file to be
// replaced, the marker in the program folder that names the install and its files
// (InstallMarker), and the journal that names the backups are on disk, and each new file is
// renamed into place whole.
#pragma once

#include "installer/install_journal.h"
#include "installer/install_marker.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <sys/types.h>
#include <vector>

class InstallTransaction {
public:
    // Called before each change on disk with what it is about to change; false, with the reason
    // in *error, makes that change fail. Tests stop the process or fail the change there.
    using StepHook = std::function<bool(const QString &change, QString *error)>;
    // Asks `hook` (when set) whether `change` may go ahead; a refusal without a reason gets one.
    [[nodiscard]] static bool allowed(const StepHook &hook, const QString &change, QString *error);

    // installFolder: the program folder. Its work folder (InstallJournal::workFolder) must be a
    // real folder the installer made; the backup folder with the backups and the journal goes
    // into it. Both are held open from begin() on, and used only while they are still at their
    // names in the program folder: a link or another folder put in their place is refused.
    explicit InstallTransaction(QString installFolder, StepHook hook = {});
    // A transaction begun and neither committed nor rolled back is rolled back.
    ~InstallTransaction();
    InstallTransaction(const InstallTransaction &) = delete;
    InstallTransaction &operator=(const InstallTransaction &) = delete;

    // Notes the file `relative` (inside the program folder, "/" between folders) that the
    // install replaces or adds; before begin(). `ready`, when given, holds the file made ready
    // for it as `readyName` by then, so that the marker can tell the new file from the old one.
    // A file noted twice is noted once.
    void note(const QString &relative, const FolderHandle *ready = nullptr,
              const QString &readyName = {});

    // Checks every noted file (no link on its way; an existing one is a regular file that may be
    // written), keeps a flushed backup of each existing one, and puts the marker and the journal
    // in place. False with *file naming the noted file refused (empty for the marker or the
    // journal) and *error the reason; nothing in the program folder has changed then (a marker
    // left by a failure stands for nothing: every file is as it names it before).
    [[nodiscard]] bool begin(QString *file, QString *error);

    // Renames `staged`, a finished file in the work folder, over the noted file `relative`, with
    // the permissions of the file it replaces (readable by all when it is new); makes the noted
    // folders that are missing on its way. A link at `staged` is refused and left as it is.
    [[nodiscard]] bool replace(const QString &staged, const QString &relative, QString *error);

    // Puts every noted file back as it was (putBack()).
    [[nodiscard]] bool rollback(QString *error);

    enum class Commit {
        // The marker tells that the install is finished: it is kept. The journal, the backups
        // and the marker are removed; what could not be is cleared by the next start.
        Done,
        // The marker could not tell it: the journal stays (rollback() puts the install back);
        // *error says why.
        Failed,
        // The work folder or the backup folder was taken from its place (a link or another
        // folder put at its name): every new file stays in place, the journal and the backups
        // went with the folder, and nothing in it, nor in what took its place, is touched.
        // *error says why.
        FolderTaken,
    };
    // Keeps the changes: marks the install finished, then removes the journal and the marker.
    Commit commit(QString *error);

    // After commit(): removes the backups. False only when the backup folder was taken from its
    // place (a link or another folder put at its name): nothing is removed then, and *refusal
    // says why. A removal that fails otherwise leaves the backups to the next start.
    [[nodiscard]] bool removeBackups(QString *refusal);

    enum class Earlier {
        None,    // no install was under way (what one left that stands for nothing is cleared,
                 // an install that had replaced no file yet put back)
        PutBack, // the install under way was put back
        Told,    // what stands is neither put back nor cleared: *error tells what
        Failed,  // the put-back failed: *error names each file not put back, one a line
    };
    // Before anything else, deals with what an earlier install left in `installFolder`
    // (EarlierInstall::assess): puts back the install under way whose journal is in reach
    // (copies each backup over its file, removes the files and folders that were new, then the
    // journal, the marker and what the installer made in the work folder); clears what a finished
    // install, or one that replaced nothing, left. On failure the journal and the backups stay
    // for the next try.
    [[nodiscard]] static Earlier putBack(const QString &installFolder, const StepHook &hook,
                                         QString *error);

private:
    struct Noted {
        QString relative;
        QString backup; // empty: the file did not exist
        mode_t mode; // of the file replaced, or of a new one
        const FolderHandle *ready; // where the file made ready for it lies; null: not known
        QString readyName;
    };
    bool step(const QString &change, QString *error) const;
    // The steps of begin(), in their order.
    [[nodiscard]] bool checkNoted(QString *file, QString *error);
    [[nodiscard]] bool makeBackupFolder(QString *error);
    [[nodiscard]] bool keepBackups(QString *file, InstallJournal::Journal *journal, QString *error);
    // Each change of the install's state on disk, in one place: the marker written, marked
    // finished and removed (only the marker of `install`), the journal written and removed. Each
    // is a step the hook is asked about; false when it was refused or failed.
    [[nodiscard]] bool writeMarker(QString *error);
    [[nodiscard]] bool finishMarker(QString *error);
    [[nodiscard]] static bool removeMarker(const FolderHandle &root, const QString &programFolder,
                                           const QString &install, const StepHook &hook);
    [[nodiscard]] bool writeJournal(const InstallJournal::Journal &journal, QString *error);
    [[nodiscard]] static bool removeJournal(const InstallJournal::Folders &folders,
                                            const QString &programFolder, const StepHook &hook,
                                            QString *error);
    [[nodiscard]] bool makeFolders(const QString &relative, QString *error);
    [[nodiscard]] static bool putBackFrom(const QString &root, const InstallJournal::Folders &folders,
                            const StepHook &hook, QString *error);
    // Clears what the finished install `install`, or one that replaced nothing, left: its
    // journal and backups, its marker, what the installer made in the work folder.
    static void clear(const QString &root, const QString &install, const StepHook &hook);

    QString installFolder_;
    StepHook hook_;
    InstallJournal::Folders folders_;
    std::vector<Noted> noted_;
    QStringList newFolders_;
    InstallMarker::Marker marker_;
    bool markerWritten_ = false;
    bool begun_ = false;
    bool open_ = true;
};
