/*
 * Reads and writes whole files with QFile: a write replaces the file's contents, and a file that
 * cannot be opened reads as an empty array.
 */
#include "support/file_bytes.h"

#include <QFile>

namespace FileBytes {

bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as failure, as well as a file that cannot be opened.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace FileBytes
