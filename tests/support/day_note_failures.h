// Ways a measurement database keeps a machine's note of a day from being made: a note the
// database refuses, a day that cannot be read (the notes' table gone) and a machine that cannot
// be looked up (the points' table gone). Each is made and undone by a statement on any connection
// of the file, and names the words the engine's reason holds (in capitals or not: a statement
// may name its tables in capitals).
#pragma once

namespace DayNoteFailures {

struct Failure {
    const char *what;
    const char *make;
    const char *undo;
    const char *told;
};

inline const Failure RefusedNote = {
    "a refused note",
    "CREATE TRIGGER RefuseNotes BEFORE INSERT ON NotePad BEGIN SELECT RAISE(ABORT, 'notes are refused'); END",
    "DROP TRIGGER RefuseNotes", "notes are refused"};
inline const Failure UnreadableDay = {"a day that cannot be read", "ALTER TABLE NotePad RENAME TO NotePadAway",
                                      "ALTER TABLE NotePadAway RENAME TO NotePad", "no such table: NotePad"};
inline const Failure UnreadableMachine = {"a machine that cannot be read", "ALTER TABLE Point RENAME TO PointAway",
                                          "ALTER TABLE PointAway RENAME TO Point", "no such table: Point"};

} // namespace DayNoteFailures
