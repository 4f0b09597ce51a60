// The working file of a compaction: made empty and exclusively beside the database under a name
// no one can predict, and known by its identity, so that only the file made here ever takes the
// database's name.
#pragma once

#include "platform/system/working_file.h"

#include <QString>
#include <memory>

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
    bool isMade() const { return m_file != nullptr; }
    QString error() const { return m_error; }
    QString path() const { return m_file ? m_file->path() : QString(); }
    // The length of the file made here, by its handle; -1 when there is none.
    qint64 size() const;

    // Whether the name still stands for the regular file made here: not a link, not another file
    // put in its place.
    bool isStillOurs() const { return m_file && m_file->isStillOurs(); }
    // The file took the database's name: nothing of it is to be removed.
    void renamed()
    {
        if (m_file)
            m_file->placed();
    }

    // Removes what runs stopped before their end (a kill, a power loss) left beside `database`:
    // working files by their name's shape and their journals, never a file another program has
    // open, and never what a link points to.
    static void removeLeftovers(const QString &database);

private:
    std::unique_ptr<Platform::WorkingFile> m_file;
    QString m_error;
};

} // namespace modMaintenance
