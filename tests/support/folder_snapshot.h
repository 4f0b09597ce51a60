// What a folder holds, entry by entry, so that a test run can tell afterwards what was added to
// it, removed from it or written in it (a rewritten file keeps its name, not its times).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class FolderSnapshot {
public:
    // Every entry under `folder`, its subfolders included; links are recorded, not followed.
    static FolderSnapshot take(const QString &folder);

    // The entries that differ from `before`, each as "added <path>", "removed <path>" or
    // "changed <path>" with the path relative to the folder, in name order.
    QStringList changesSince(const FolderSnapshot &before) const;

    struct Entry {
        unsigned kind = 0;            // the file type bits of the mode
        long long size = 0;
        unsigned long long inode = 0;
        long long modifiedNs = 0;     // content written
        long long changedNs = 0;      // content or status changed: a rewrite that puts the
                                      // modification time back still moves this one
        bool operator==(const Entry &) const = default;
    };

private:
    QHash<QString, Entry> entries;
};
