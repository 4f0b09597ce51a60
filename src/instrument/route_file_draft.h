// A route file in the making: built whole under a name of its own beside the route file's name,
// filled by the unload, and put in the route file's place only once it is complete, so that an
// unload that fails, is stopped or is killed leaves whatever stood at the name as it was.
#pragma once

#include "platform/system/durable_rename.h"
#include "platform/system/working_file.h"

#include <QString>
#include <memory>

class Connection;

namespace RouteFile {

class Draft {
public:
    // Makes the working file beside `target`, exclusively under a name no one can predict
    // ("<name>.<12 letters or digits>.tmp"); first removes what unloads killed beside it left.
    // Null with the reason in `error` when the folder cannot take it.
    static std::unique_ptr<Draft> Begin(const QString &target, QString *error);

    // An unfinished draft takes its working file with it.
    ~Draft();
    Draft(const Draft &) = delete;
    Draft &operator=(const Draft &) = delete;

    const QString &path() const { return working->path(); }
    const QString &target() const { return targetPath; }

    // Opens the working file for building and filling. It needs to survive nothing until it
    // is put in place, which flushes it whole: it keeps no journal on disk and waits for no
    // flush of its own. Null with the reason when it is no longer the file made here.
    [[nodiscard]] std::unique_ptr<Connection> open(QString *error) const;

    // Puts the complete working file in the route file's place, flushed to the disk first;
    // whatever stood at the name (a link planted there included) is replaced, never written
    // through. NotReplaced with the reason when the working file is no longer the file made
    // here or the rename fails: the name then keeps what it had. NotFlushed with the reason
    // when the file took the name but the folder's flush failed.
    Platform::Replacement putInPlace(QString *error);

    // Gives the unfinished file up at once: its working file goes, and whatever stands at the
    // route file's name stays. Nothing after it, and nothing once the file is in place.
    void discard();

private:
    Draft(QString target, std::unique_ptr<Platform::WorkingFile> working);
    [[nodiscard]] bool stillOurs(QString *error) const;

    QString targetPath;
    std::unique_ptr<Platform::WorkingFile> working;
    bool placed = false;
    bool discarded = false;
};

// Removes the working files that unloads into route files beside `target` left when they were
// killed: regular files named as a working file of any route file ("<name>.DRR.<unique>.tmp",
// any letter case) or of `target`'s own name, that no other process holds open. A link or a
// folder of such a name is left alone.
void RemoveLeftovers(const QString &target);

} // namespace RouteFile
