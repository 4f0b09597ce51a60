// The installer's work folder in the program folder: the unpacked files, the files made ready
// to go into place, and the backups with their journal.
#pragma once

#include "installer/install_transaction.h"

#include <QString>

class WorkFolder {
public:
    WorkFolder(const QString &programFolder, InstallTransaction::StepHook hook);
    // Removes the folder once made, unless it keeps the journal and the backups of an install
    // that could not be put back.
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    // Removes a work folder left by an earlier run (one without a journal: that is put back
    // first) and makes it anew with its sub-folders. A link or a file in its place is refused,
    // never emptied or followed. False with the reason for the user.
    bool make(QString *error);

    QString path() const { return path_; }
    QString unpacked() const { return path_ + QStringLiteral("/unpacked"); }
    QString staged() const { return path_ + QStringLiteral("/staged"); }

private:
    bool step(const QString &change, QString *error) const;
    void remove() const;

    QString programFolder_;
    QString path_;
    InstallTransaction::StepHook hook_;
    bool made_ = false;
};
