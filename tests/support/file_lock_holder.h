// Another process that holds a file until the holder is released (or destroyed): with a shared
// lock, as a database engine holds the file it works in, only open, as an idle connection of a
// running program keeps its database, or inside an exclusive transaction of its own.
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
    // The same, holding the file open for reading and writing without any lock.
    QString holdOpen(const QString &file);
    // The same, with an SQLite connection to the database `file` that has read a table and then
    // waits idle: the engine keeps the file open and holds no lock.
    QString connectIdle(const QString &file);
    // The same with an SQLite connection inside "BEGIN EXCLUSIVE", as another program that writes
    // the database holds it: no other connection can read or write it until the release.
    QString lockDatabase(const QString &file);
    // The same inside "BEGIN IMMEDIATE": others still read the database, but none can write it.
    QString reserveDatabase(const QString &file);
    // Ends the process, which gives the file back; true once it has ended.
    bool release();

private:
    QString start(const QString &script, const QString &file);

    QProcess holder;
};
