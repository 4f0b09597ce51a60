// Cabinet files for tests, made by gcab from files named and filled by the test.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace CabinetFiles {

// One file of a cabinet: its name inside the cabinet ("/" or "\" between folders) and bytes.
using File = QPair<QString, QByteArray>;

// Writes the cabinet `cabPath` holding `files` in their order (compressed with MS-ZIP when
// `zip`); false with a test failure when gcab cannot make it.
bool make(const QString &cabPath, const QList<File> &files, bool zip = false);

// Replaces the first occurrence of `from` in the file by `to` (of the same length): names stored
// in a cabinet that gcab would not write. False when `from` is not there.
bool patch(const QString &path, const QByteArray &from, const QByteArray &to);

} // namespace CabinetFiles
