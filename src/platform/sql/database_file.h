// Tells what kind of database file a path holds by its first bytes, without opening it.
#pragma once

#include <QString>

enum class DatabaseFileKind {
    Missing,     // no file at the path
    Unreadable,  // a folder, or a file that cannot be read
    Sqlite,      // an SQLite database; an empty file counts, as SQLite itself treats it
    Jet,         // an MS Access (Jet or ACE) database
    Other,       // anything else
};

DatabaseFileKind databaseFileKind(const QString &path);

// True when the file is an MS Access database ("Standard Jet DB" or "Standard ACE DB" at
// byte 4).
bool isJetFile(const QString &path);
bool isSqliteFile(const QString &path);
