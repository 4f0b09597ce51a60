// Replaces files of the program folder so that a failure, or a kill at any step, can put every
// file back as it was: before the first file is replaced, a flushed backup of each file to be
// replaced, the marker in the program folder that names the install and its files
// (InstallMarker), and the journal that names the backups are on disk, and each new file is
// renamed into place whole. What it keeps on disk goes again in the reverse order (PutBack).
#pragma once

#include "installer/install_journal.h"
#include "installer/install_marker.h"
#include "installer/install_step.h"
#include "installer/put_back.h"

#include <QString>
#include <QStringList>
#include <sys/types.h>
#include <vector>

class InstallTransaction {
public:
    using StepHook = InstallStep::Hook;
    // Asks `hook` (when set) whether `change` may go ahead (InstallStep::allowed).
    [[nodiscard]] static bool allowed(const StepHook &hook, const QString &change, QString *error);

    // installFolder: the program folder. Its work folder (InstallJournal::workFolder) must be a
    // real folder the installer made; the backup folder with the backups and the journal goes
    // into it. Both are held open from begin() on, and used only while they are still at their
    // names in the program folder: a link or another folder put in their place is refused.
    explicit InstallTransaction(QString installFolder, StepHook hook = {});
    // A transaction begun and not finished is rolled back.
    ~InstallTransaction();
    InstallTransaction(const InstallTransaction &) = delete;
    InstallTransaction &operator=(const InstallTransaction &) = delete;

    // Notes the file `relative` (inside the program folder, "/" between folders) that the
    // install replaces or adds; before begin(). `ready` holds the file made ready for it as
    // `readyName` by then (or by madeReady()), so that the marker and the journal can tell the
    // new file from the old one. A file noted twice is noted once.
    void note(const QString &relative, const FolderHandle *ready = nullptr,
              const QString &readyName = {});
    // The file made ready for the noted file `relative` is `readyName` in `ready`.
    void madeReady(const QString &relative, const FolderHandle *ready, const QString &readyName);

    // Checks every noted file before anything is read of it or written: no link on its way, and
    // an existing one a regular file of one name that may be written. False with *file naming
    // the noted file refused and *error the reason. begin() checks again.
    [[nodiscard]] bool check(QString *file, QString *error);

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

    // Puts every noted file back as it was (PutBack::restore), then clears the journal, the
    // marker and the backups. True with every file as before; *journalStays then says why the
    // journal could not go, when it could not (the next start clears it).
    [[nodiscard]] bool rollback(QString *error, QString *journalStays = nullptr);

    // Keeps the changes: marks the install finished in its marker. From here no start puts the
    // journal back, whatever becomes of it. False with the reason: the journal stays, and
    // rollback() puts the install back.
    [[nodiscard]] bool finish(QString *error);

    // After finish(): removes the journal, the marker and the backups, in that order, stopping at
    // the first that stays (PutBack::clear).
    [[nodiscard]] PutBack::Cleared clearUp();

private:
    struct Noted {
        QString relative;
        QString backup; // empty: the file did not exist
        mode_t mode; // of the file replaced, or of a new one
        const FolderHandle *ready; // where the file made ready for it lies; null: not yet
        QString readyName;
    };
    bool step(const QString &change, QString *error) const;
    // The steps of begin(), in their order (check() first).
    [[nodiscard]] bool makeBackupFolder(QString *error);
    [[nodiscard]] bool keepBackups(QString *file, InstallJournal::Journal *journal, QString *error);
    // What the marker and the journal tell of the file made ready for `noted`: its digest and
    // the file itself. False with *error naming what stands there instead.
    [[nodiscard]] bool readyFile(const Noted &noted, QByteArray *digest,
                                 std::optional<PlacedFile> *placed, QString *error) const;
    // Each change of the install's state on disk, in one place: the marker written and marked
    // finished, the journal written. Each is a step the hook is asked about; false when it was
    // refused or failed.
    [[nodiscard]] bool writeMarker(QString *error);
    [[nodiscard]] bool finishMarker(QString *error);
    [[nodiscard]] bool writeJournal(const InstallJournal::Journal &journal, QString *error);
    [[nodiscard]] bool makeFolders(const QString &relative, QString *error);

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
