// What an earlier install left in the program folder, as the installer's start and the main
// program's start find it before anything else: the marker at the top of the program folder
// (InstallMarker) decides which install was under way or finished, and only that install's
// journal is put back; one rule (FileStanding) judges the files, whichever record names them, so
// that a journal is put back only where every file it names stands as before that install or as
// it left it, and no older set goes back over a later install or a finished one.
#pragma once

#include <QString>

namespace EarlierInstall {

enum class Found {
    // No install under way: at most a work folder left over, which only the installer clears
    // (and a marker that tells an install finished whose journal may still stand elsewhere,
    // which stays).
    Nothing,
    // An install cut off while it replaced files, its journal in reach, every file it names
    // standing as before it or as it left it, and the backup of each file to put back as the
    // install kept it: the installer puts it back first.
    ToPutBack,
    // What an install left stands for nothing and is only in the way: one whose marker tells it
    // finished (its journal, if it stands, its backups, its marker), or one cut off before it
    // replaced any file, or after all were put back (every file as its marker names it before,
    // and no journal).
    LeftOver,
    // What stands is neither put back nor cleared: `text` tells what and why (an install whose
    // journal is out of reach, or whose files do not all stand as before it or as it left it, or
    // whose backups are not as it kept them, with which files stand how; the journal of another
    // install, which is left as it is; a marker or journal that is no file).
    Told,
};

struct Assessment {
    Found found = Found::Nothing;
    QString text;    // Told: the text for the user
    QString install; // the id of the install whose journal is put back, or whose leftovers go
    // ToPutBack: every file stands as it was before the install (a run cut off after its journal
    // was written, before it replaced its first file, or a put-back cut off after its last file):
    // the put-back then changes no file, and no start speaks of it.
    bool asBefore = false;
    // ToPutBack: the files that stand new and the others, each a list line; `standing` says it.
    QString newFiles;
    QString otherFiles;
};

// The lists of an install's files that stand new and of the others (`othersAre` names them:
// "as before"), with their headings, for the text that tells a program folder of old and new
// files; empty lists are left out.
QString standing(const QString &newFiles, const QString &otherFiles, const QString &othersAre);

// Reads the marker and the journal of `programFolder`, the program's files they name and the
// backups; changes nothing. Nothing is read through a link, and no pipe is waited on.
[[nodiscard]] Assessment assess(const QString &programFolder);

} // namespace EarlierInstall
