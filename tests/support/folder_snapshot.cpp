/*
 * Builds a record of a folder tree and compares two such records. take walks the tree with lstat
 * and stores, under each path relative to the folder, the file type bits, size, inode and the
 * modification and status-change times in nanoseconds. changesSince matches the two records path
 * by path. A path counts as changed when any one of those five values differs.
 */
#include "support/folder_snapshot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <sys/stat.h>

namespace {

// Folds a timespec into one nanosecond count so one integer compares both parts: 2 s and 5 ns give
// 2000000005.
long long stampNs(const timespec &t) { return (long long)t.tv_sec * 1000000000LL + t.tv_nsec; }

} // namespace

FolderSnapshot FolderSnapshot::take(const QString &folder)
{
    FolderSnapshot snapshot;
    const QDir root(folder);
    // Without FollowSymlinks the walk lists a link as an entry and does not go through it.
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        struct stat st {};
        // lstat rather than stat, so a link's own type and times are recorded, not those of its
        // target.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;   // gone between the listing and the look
        Entry entry;
        entry.kind = st.st_mode & S_IFMT;
        entry.size = st.st_size;
        entry.inode = st.st_ino;
        entry.modifiedNs = stampNs(st.st_mtim);
        entry.changedNs = stampNs(st.st_ctim);
        // Keys are relative, so snapshots of the same folder match path for path.
        snapshot.entries.insert(root.relativeFilePath(path), entry);
    }
    return snapshot;
}

QStringList FolderSnapshot::changesSince(const FolderSnapshot &before) const
{
    QStringList changes;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const auto was = before.entries.constFind(it.key());
        if (was == before.entries.cend())
            changes << QStringLiteral("added ") + it.key();
        else if (!(*was == it.value()))
            changes << QStringLiteral("changed ") + it.key();
    }
    for (auto it = before.entries.cbegin(); it != before.entries.cend(); ++it)
        if (!entries.contains(it.key()))
            changes << QStringLiteral("removed ") + it.key();
    // The hash has no order, so the lines are sorted by everything after the first space, the
    // path: "removed a" comes before "added b". Each path yields at most one line, so no two lines
    // tie.
    std::sort(changes.begin(), changes.end(), [](const QString &a, const QString &b) {
        return a.section(QLatin1Char(' '), 1) < b.section(QLatin1Char(' '), 1);
    });
    return changes;
}
