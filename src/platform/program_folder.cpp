/*
 * Locates the program folder and resolves the program's backslash-separated relative paths against
 * it.
 */
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace ProgramFolder {

QString path()
{
    const QByteArray home = qgetenv("TAVREL_HOME");
    // The variable's bytes are decoded in the local 8-bit encoding.
    if (!home.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(home));
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString nativePath(const QString &windowsPath)
{
    QString p = windowsPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString file(const QString &relative)
{
    // Leading slashes are stripped so the path joins under the folder instead of being taken as
    // absolute: "\Data\TDemo.lv3" gives <folder>/Data/TDemo.lv3.
    QString rel = nativePath(relative);
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return QDir(path()).filePath(rel);
}

} // namespace ProgramFolder
