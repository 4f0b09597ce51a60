// Replaces files of the program folder so that a failure, or a kill at any step, can put every
// file back as it was: before the first file is replaced, a flushed backup of each file to be
// replaced and the journal that names them are on disk, and each new file is renamed into place
// whole.
#pragma once

#include "installer/install_journal.h"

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
    // install replaces or adds; before begin(). A file noted twice is noted once.
    void note(const QString &relative);

    // Checks every noted file (no link on its way; an existing one is a regular file that may be
    // written), keeps a flushed backup of each existing one and puts the journal in place. False
    // with *file naming the noted file refused (empty for the journal itself) and *error the
    // reason; nothing in the program folder has changed then.
    [[nodiscard]] bool begin(QString *file, QString *error);

    // Renames `staged`, a finished file in the work folder, over the noted file `relative`, with
    // the permissions of the file it replaces (readable by all when it is new); makes the noted
    // folders that are missing on its way. A link at `staged` is refused and left as it is.
    [[nodiscard]] bool replace(const QString &staged, const QString &relative, QString *error);

    // Puts every noted file back as it was (putBack()).
    [[nodiscard]] bool rollback(QString *error);

    enum class Commit {
        Done,        // the journal is removed: the install is kept
        Failed,      // the journal stays (rollback() puts the install back); *error says why
        // The work folder or the backup folder was taken from its place (a link or another
        // folder put at its name): every new file stays in place, the journal and the backups
        // went with the folder, and nothing in it, nor in what took its place, is touched.
        // *error says why.
        FolderTaken,
    };
    // Keeps the changes: removes the journal.
    Commit commit(QString *error);

    // After commit(): removes the backups. False only when the backup folder was taken from its
    // place (a link or another folder put at its name): nothing is removed then, and *refusal
    // says why. A removal that fails otherwise leaves the backups to the next start.
    [[nodiscard]] bool removeBackups(QString *refusal);

    // Puts back the install whose journal lies in the work folder of `installFolder`: copies each
    // backup over its file, removes the files and folders that were new, then the journal and what
    // the installer made in the work folder. True when there was nothing to put back. An install
    // whose backups its record shows taken out of reach is not put back: false, *error says so
    // and which files are new (WorkRecord::backupsOutOfReach). On failure the journal and the
    // backups stay for the next try, and *error names each file that could not be put back, one
    // a line, with the reason.
    [[nodiscard]] static bool putBack(const QString &installFolder, const StepHook &hook, QString *error);

private:
    struct Noted {
        QString relative;
        QString backup; // empty: the file did not exist
        mode_t mode; // of the file replaced, or of a new one
    };
    bool step(const QString &change, QString *error) const;
    // Records that the program's files are all old or all new again: from here, backups taken
    // away stand for nothing.
    void settle();
    [[nodiscard]] bool makeFolders(const QString &relative, QString *error);
    [[nodiscard]] static bool putBackFrom(const QString &root, const InstallJournal::Folders &folders,
                            const StepHook &hook, QString *error);

    QString installFolder_;
    StepHook hook_;
    InstallJournal::Folders folders_;
    std::vector<Noted> noted_;
    QStringList newFolders_;
    bool begun_ = false;
    bool open_ = true;
};
