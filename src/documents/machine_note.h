// The short note of a machine: one line of plain text in Machine.Note, read with the names of
// the machine and its plant, and stored when the user changed it.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class Connection;

namespace modDatabase {

// The longest note the servers' Note column holds; the editor's note box takes no more.
constexpr int MachineNoteMaxLength = 255;

// A machine's note with the names of the machine and its plant.
struct MachineNote {
    QString note;
    QString machineName;
    QString plantName;
};
// The note of a machine with the names of the machine and its plant. A failed read is nullopt
// (the connection's lastError() says why), told from an empty note: a Null note reads as the
// empty text. Machine 0 reads nothing: all three empty. A machine that is not found gives a
// single blank for all three.
[[nodiscard]] std::optional<MachineNote> ReadMachineNote(Connection &connection, std::int32_t machineId);

// Stores the note of a machine; true when exactly one Machine row took it. The text is a bound
// value, so apostrophes and brackets are stored as typed on every engine. An empty note is
// stored as one blank, as a new machine's note is: Oracle keeps an empty text as Null, which the
// column refuses. A statement the engine refuses throws std::runtime_error with its reason.
[[nodiscard]] bool SaveMachineNote(Connection &connection, std::int32_t machineId, const QString &note);

} // namespace modDatabase
