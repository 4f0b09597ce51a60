// Puts the files an install replaced back from its journal, and removes what an install keeps on
// disk in the reverse order of its making (its journal, its marker, its backups): a finished
// mark outlives its journal, and a backup the journal that names it. The installer's start does
// either for an earlier install before anything else (settle()).
#pragma once

#include "installer/install_journal.h"
#include "installer/install_step.h"

#include <QString>

namespace PutBack {

// Puts back every file `journal` names that does not stand as it was before the install: copies
// its backup over it, or removes it when the install brought it new; then removes the folders
// the install made, where they are still empty folders. Before anything changes, each backup it
// needs is opened (and checked against the digest the journal recorded) and no file it changes
// may be in use: when one is not ready, nothing changes. False with *error naming each file not
// put back ("name: reason"), one a line.
[[nodiscard]] bool restore(const QString &root, const InstallJournal::Folders &folders,
                           const InstallJournal::Journal &journal, const InstallStep::Hook &hook,
                           QString *error);

// What clear() left.
struct Cleared {
    // Why the journal stands still, the system's reason (empty: it went, or there was none).
    QString journalStays;
    // Why a folder of the installer's may no longer be used (a link or another folder put in
    // its place): nothing was removed through it. Empty while they are in place.
    QString taken;
    // Every step was done: what is left of the work folder may go too.
    bool whole = false;
};

// Removes, in this order, stopping at the first that stays: the journal in `folders` (where its
// backup folder is open and still at its place), the marker's word of the install `install`, and
// the backups. A step the hook refuses stays, and so does all after it.
[[nodiscard]] Cleared clear(const QString &root, const InstallJournal::Folders &folders,
                            const QString &install, const InstallStep::Hook &hook);

// What the end of an install that kept its journal (it cannot be removed) leaves, for the user:
// the journal stays with its backups and the marker, and what to do about it.
QString journalStaysNote(const QString &root);

// What a start of the installer did about an earlier install, and what it says.
struct Settled {
    bool clear = true;    // nothing of an earlier install stands in the way of a new one
    bool putBack = false; // the install under way was put back, every file as before it
    QString text;         // what the start says; empty: nothing
};

// Before anything else, deals with what an earlier install left in `root` (EarlierInstall): puts
// back the install under way whose journal is in reach and whose files all stand as before it or
// as it left it; clears what a finished install, or one that changed nothing, left (what the
// installer made in a work folder without a journal included); tells anything else, and then
// changes nothing.
[[nodiscard]] Settled settle(const QString &root, const InstallStep::Hook &hook);

} // namespace PutBack
