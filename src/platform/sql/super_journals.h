// The record SQLite keeps beside a database while one transaction commits several database files
// together (a "super-journal", "<database>-mj" and nine characters): the names of the files'
// journals. SQLite removes it when the commit ends and when it rolls back a journal that names
// it, but a program killed after making it and before any journal named it leaves it behind for
// good. Such a record is stale by SQLite's own rule: no journal of the files it lists names it
// and may still be played back (a journal killed before its header was written never is).
#pragma once

#include <QString>
#include <QStringList>

namespace SqliteFiles {

// Whether `name` is the name SQLite gives the super-journals of the database file `database`
// (both without folder).
bool IsSuperJournalName(const QString &database, const QString &name);

// The super-journal a journal file names at its end, as SQLite writes it there when a commit of
// several files begins; empty when it names none (or the file cannot be read).
QString SuperJournalNamedBy(const QString &journal);

// Removes the stale super-journals beside the database file: regular files of that name that no
// other process of this user holds open (a commit still writing them; another user's processes
// cannot be seen) and none of whose listed journals exists naming them with its header written.
// Anything else stays; journals are SQLite's to play back or reuse. The names of the removed
// files.
QStringList RemoveStaleSuperJournals(const QString &database);

} // namespace SqliteFiles
