// Another process that holds a shared lock on a file, as a running program's database engine
// does, until the holder is released (or destroyed).
#pragma once

#include <QProcess>
#include <QString>

class FileLockHolder {
public:
    FileLockHolder() = default;
    ~FileLockHolder();
    FileLockHolder(const FileLockHolder &) = delete;
    FileLockHolder &operator=(const FileLockHolder &) = delete;

    // Starts the process on `file` (which must exist) and waits until it holds the lock. Empty on
    // success, otherwise what went wrong.
    QString lock(const QString &file);
    // Ends the process, which gives the lock back; true once it has ended.
    bool release();

private:
    QProcess holder;
};
