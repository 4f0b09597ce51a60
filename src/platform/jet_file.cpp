/*
 * Reads the first 19 bytes and compares bytes 4 to 18 with the two engine signatures.
 */
#include "platform/jet_file.h"

#include <QFile>

namespace JetFile {

bool isJetDatabase(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray signature = file.read(19).mid(4);
    return signature == "Standard Jet DB" || signature == "Standard ACE DB";
}

} // namespace JetFile
