// The working file of a compaction: made empty and exclusively beside the database under a name
// no one can predict, and known by its identity, so that only the file made here ever takes the
// database's name.
#pragma once

#include <QString>
#include <sys/types.h>

namespace modMaintenance {

class CompactWorkingFile {
public:
    // Makes the file in the folder of `database`: the database's name, ".compact." and six
    // random letters and digits, with the database's permissions. A name that exists already
    // (a link among them) is never opened: another one is drawn.
    explicit CompactWorkingFile(const QString &database);
    // Removes the file, and the journal the engine may have left beside it, unless it took the
    // database's name.
    ~CompactWorkingFile();
    CompactWorkingFile(const CompactWorkingFile &) = delete;
    CompactWorkingFile &operator=(const CompactWorkingFile &) = delete;

    // False when no file could be made; error() then says why.
    bool isMade() const { return m_handle >= 0; }
    QString error() const { return m_error; }
    QString path() const { return m_path; }

    // Whether the name still stands for the regular file made here: not a link, not another file
    // put in its place.
    bool isStillOurs() const;
    // The file took the database's name: nothing of it is to be removed.
    void renamed() { m_renamed = true; }

    // Removes what runs stopped before their end (a kill, a power loss) left beside `database`:
    // working files by their name's shape and their journals, never a file another program has
    // open, and never what a link points to.
    static void removeLeftovers(const QString &database);

private:
    QString m_path;
    QString m_error;
    int m_handle = -1;   // kept open, so the file's identity cannot pass to another file
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_renamed = false;
};

} // namespace modMaintenance
