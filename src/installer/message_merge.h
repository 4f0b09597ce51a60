// Merges a service pack's messages database into the installed one: adds what is missing and
// fills what is empty, never changing a text the installed database already holds.
#pragma once

#include <QString>

namespace MessageMerge {

struct Result {
    bool ok = false;           // false: the merge failed; nothing of it is kept
    QString error;             // what failed, for the user
    // The installed table Translate now holds as many rows as the new one (false when the
    // installed database has message numbers the new one lacks).
    bool sameRowCount = false;
    int addedForms = 0;        // FormTable rows added
    int addedMessages = 0;     // Translate rows added
    int filledTexts = 0;       // empty installed fields filled from the new database
};

// Merges the new database, read whole from the open file `sourceFile`, into the installed one,
// read whole from the open file `destFile` (`shownSource` and `shownDest` as the user knows
// them), in memory, and writes the merged database whole back through `destFile` (cut to its
// length and flushed to the disk). The files the caller checked and holds open are the ones read
// and written, whatever is put at their names meanwhile, a link included. FormTable rows are
// added by FormID, Translate rows by NrCrt; in a row both hold, each field that is empty (Null or
// blanks) in the installed row and not empty in the new one is set. Fields are matched by
// position, so both tables must have the same number of fields. A file that is not an SQLite
// database, a missing table, a table without rows in the new database or a differing field count
// is an error. On failure `destFile` is left to the caller to drop: its bytes may be
// part-written.
[[nodiscard]] Result UpGradeMessage(int sourceFile, const QString &shownSource, int destFile,
                                    const QString &shownDest);

} // namespace MessageMerge
