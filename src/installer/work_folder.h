// The installer's work folder in the program folder: the unpacked files, the files made ready
// to go into place, and the backups with their journal.
#pragma once

#include "installer/folder_handle.h"
#include "installer/install_step.h"

#include <QString>

class WorkFolder {
public:
    WorkFolder(const QString &programFolder, InstallStep::Hook hook);
    // Removes the folder once made (see remove()), unless it keeps the journal and the backups
    // of an install that could not be put back.
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    // Removes what the installer made in a work folder left by an earlier run (one without a
    // journal: that is put back first) and makes it anew with its sub-folders, each held open,
    // and the record of them (WorkRecord). A link or a file in its place is refused, never
    // emptied or followed, and so is a left-over work folder that keeps what someone else put
    // there. False with the reason for the user.
    [[nodiscard]] bool make(QString *error);

    // Removes what make() and the install made in the folder (WorkRecord::removeOwn), links in
    // it removed and never followed. False only when the folder was taken from its place (a link
    // or another folder put at its name): nothing is removed then, and *refusal says why. A
    // removal that fails otherwise leaves the folder to the next start.
    [[nodiscard]] bool remove(QString *refusal);

    // Leaves the folder as it stands to the next start, which clears it (what an install keeps
    // there could not all be removed in its order).
    void keep() { made_ = false; }

    // Removes what the installer made in the work folder that an earlier run left in
    // `programFolder` without a journal (a run killed while it unpacked or kept its backups, or
    // after its journal was removed): a folder itself only, following no link. A link at its
    // name stays, and so does what someone else put in it; a work folder that holds a journal
    // stays whole.
    static void removeLeftOver(const QString &programFolder,
                               const InstallStep::Hook &hook);

    // The folder's path as the user knows it.
    QString path() const { return path_; }
    // The sub-folders by paths through their handles: they lead to the folders made here even
    // when something else is put at their names.
    QString unpacked() const { return unpacked_.pathThroughHandle(); }
    QString staged() const { return staged_.pathThroughHandle(); }
    const FolderHandle &unpackedFolder() const { return unpacked_; }
    const FolderHandle &stagedFolder() const { return staged_; }
    // `text` with the paths through the handles given as the user knows them.
    QString shown(QString text) const;

private:
    bool step(const QString &change, QString *error) const;

    QString programFolder_;
    QString path_;
    InstallStep::Hook hook_;
    FolderHandle root_;
    FolderHandle work_;
    FolderHandle unpacked_;
    FolderHandle staged_;
    bool made_ = false;
};
