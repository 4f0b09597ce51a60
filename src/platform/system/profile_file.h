// INI profile files as the Windows profile functions treat them: names matched without regard
// to case, one key changed in place with every other line kept, Windows-1252 text, CR LF lines
// in a new file (an existing file keeps its own line ends).
#pragma once

#include <QString>

namespace ProfileFile {

// The longest value a reader gets; longer values are cut.
constexpr int MaxValueLength = 254;

// The value of a key of a section. A missing file, section or key gives defaultValue; a key
// that is present but empty gives "". Blanks around the value are dropped and the result is cut
// to MaxValueLength characters. Comment lines (";") are never keys.
QString readString(const QString &file, const QString &section, const QString &key,
                   const QString &defaultValue);

// Sets one key of a section. An existing key (the first one, matched without regard to case)
// gets the new value in its line; a missing key is added after the last entry of its section; a
// missing section is added at the end of the file; a missing file is created. Every other line,
// comment and blank line stays as it stands. Every line gets the line end of the file's first
// line (a file of bare line feeds stays so, as an editor on Linux writes it); a new file, or
// one without a line end, gets CR LF. The file is replaced in one step, so a failure
// leaves the old file whole. Names and values that would break the line structure (a line
// break anywhere, "]" in the section, "=" in the key, an empty key) are refused with false.
[[nodiscard]] bool writeString(const QString &file, const QString &section, const QString &key,
                 const QString &value);

// Writes a whole text file at once in Windows-1252, replacing an existing one. The text
// carries its own line ends.
[[nodiscard]] bool writeTextFile(const QString &path, const QString &text);

} // namespace ProfileFile
