// Conversion between text and the Windows-1252 code page of the program's INI and text files.
#pragma once

#include <QByteArray>
#include <QString>

namespace Cp1252 {

// Every byte becomes one character. The five bytes that the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number, as Windows
// does, so any byte sequence survives a decode and encode unchanged.
QString decode(const QByteArray &bytes);

// Every character becomes one byte; a character that the code page cannot hold becomes "?"
// (one "?" per character, also for characters outside the basic plane).
QByteArray encode(const QString &text);

} // namespace Cp1252
