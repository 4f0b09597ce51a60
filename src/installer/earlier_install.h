// What an earlier install left in the program folder, as the installer's start and the main
// program's start find it before anything else: the marker at the top of the program folder
// (InstallMarker) decides which install was under way, and only that install's journal is put
// back.
#pragma once

#include <QString>

namespace EarlierInstall {

enum class Found {
    // No install under way: at most a work folder left over, which only the installer clears.
    Nothing,
    // An install cut off while it replaced files, its journal in reach: the installer puts it
    // back first. (Also a journal without an install's id, from before installs had one, when no
    // marker stands.)
    ToPutBack,
    // An install whose files are all in place, cut off before it cleared its journal or marker:
    // what it left is only in the way.
    Finished,
    // An install cut off before it replaced any file, or after all were put back: every file is
    // as before, and its marker stands for nothing.
    AsBefore,
    // What stands is neither put back nor cleared: `text` tells what and why (an install whose
    // journal is out of reach, with which files are new and which as before; the journal of
    // another install, which is left as it is; a marker or journal that is no file).
    Told,
};

struct Assessment {
    Found found = Found::Nothing;
    QString text;    // Told: the text for the user
    QString install; // the id of the install the marker names
    // ToPutBack: the marker's digests show every file as it was before (a run cut off after its
    // journal was written, before it replaced its first file). The put-back then only clears what
    // it left, and no start speaks of it.
    bool asBefore = false;
};

// Reads the marker and the journal of `programFolder`, and the program's files the marker names;
// changes nothing. Nothing is read through a link, and no pipe is waited on.
[[nodiscard]] Assessment assess(const QString &programFolder);

} // namespace EarlierInstall
