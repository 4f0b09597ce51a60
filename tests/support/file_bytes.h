// Reading and writing whole files as bytes, for tests that check file contents exactly.
#pragma once

#include <QByteArray>
#include <QString>

namespace FileBytes {

// Replaces the file with `bytes`; false when it cannot be written.
bool write(const QString &path, const QByteArray &bytes);
// The whole file, or nothing when it cannot be read.
QByteArray read(const QString &path);

} // namespace FileBytes
