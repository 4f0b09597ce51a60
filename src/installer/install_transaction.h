// Replaces files of the program folder so that a failure part-way can put every file back as it
// was: each replaced file is kept in a backup folder first, each new file and folder is noted.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class InstallTransaction {
public:
    // Copies `source` to `target` (a fresh file); false with *error set when it fails. Tests
    // put in one that fails on a chosen file.
    using Copier = std::function<bool(const QString &source, const QString &target, QString *error)>;

    // installFolder: the program folder, the only folder written; backupFolder: where the
    // replaced files are kept until commit() or rollback() (made when needed).
    InstallTransaction(QString installFolder, QString backupFolder);
    // A transaction neither committed nor rolled back is rolled back.
    ~InstallTransaction();
    InstallTransaction(const InstallTransaction &) = delete;
    InstallTransaction &operator=(const InstallTransaction &) = delete;

    void setCopier(Copier copier) { copier_ = std::move(copier); }

    // Notes the file `relative` (a path inside the program folder, "/" between folders) before
    // it is changed in place: an existing file is copied to the backup folder, a missing one is
    // removed again by rollback(). Noting a file twice keeps the first state.
    bool keep(const QString &relative, QString *error);

    // Puts `source` in place of `relative`: the file is noted (keep()), written beside the
    // target under a temporary name and renamed over it, so the target is either the old file
    // or the whole new one. A read-only target is refused. The new file takes the permissions of
    // the file it replaces (readable by all when it is new).
    bool replace(const QString &source, const QString &relative, QString *error);

    // Puts every noted file back as it was and removes the files and folders that were new.
    // False with *error naming the files it could not restore.
    bool rollback(QString *error);

    // Keeps the changes and drops the backups.
    void commit();

    // The paths written so far (relative), in order.
    QStringList changed() const;

private:
    struct Noted {
        QString relative;
        QString backup;   // empty: the file did not exist
    };
    QString absolute(const QString &relative) const;
    bool makeFolders(const QString &relative, QString *error);

    QString installFolder_;
    QString backupFolder_;
    Copier copier_;
    std::vector<Noted> noted_;
    QStringList createdFolders_;   // absolute, in the order made
    bool open_ = true;
};
