// A machine's notes appended to a report, each as a filled copy of the notes body design.
#pragma once

#include <QString>
#include <QtGlobal>

class Connection;
class RichTextDocument;

namespace modDatabase {

// Which notes go into the report.
enum class NotesChoice : int {
    All = 0,      // every note
    Newest = 1,   // the first `count` notes in the chosen order (0: no limit)
    Months = 2,   // the notes of the last `count` months, 30 days each, from the whole day on
};

// The most months the choice of months covers: a longer count is taken as this one.
constexpr int MostMonths = 1092;

// Appends, for each chosen note of the machine, a line break and the body design filled with
// the machine's data and that note. A machine without a chosen note gets the text
// "No notes !!!" instead, and the result is false. Clears AbortFlag first and stops after the
// note being written once it is set. Throws std::runtime_error when the notes cannot be read
// or `mode` is none of the choices.
[[nodiscard]] bool AppendNotesToReport(Connection &connection, qint32 machineId, int mode, int count,
                         bool descending, RichTextDocument &target, const QString &bodyDesign);

} // namespace modDatabase
