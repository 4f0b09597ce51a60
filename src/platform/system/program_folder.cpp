/*
 * Finds the program folder from TAVREL_HOME, then the executable's folder, then the working
 * folder, in that order. It maps backslash-separated relative paths onto that folder. writableFile
 * falls back to the per-user data folder when the program-folder target cannot be written, and
 * creates the fallback's parent folders.
 */
#include "platform/system/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ProgramFolder {

QString path()
{
    const QByteArray home = qgetenv("TAVREL_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(home));
    // applicationDirPath needs an application object, so without one the working folder is used.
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
    QString rel = nativePath(relative);
    // Leading slashes are dropped so that filePath joins the two paths instead of taking an
    // absolute one; "\Data\TDemo.lv3" becomes "Data/TDemo.lv3".
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return QDir(path()).filePath(rel);
}

QString userDataFolder()
{
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    const QString base = !xdg.isEmpty() ? QString::fromLocal8Bit(xdg)
                                        : QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/Tavrel"));
}

QString writableFile(const QString &relative)
{
    const QString inProgram = file(relative);
    const QFileInfo target(inProgram);
    const QFileInfo folder(target.absolutePath());
    // An existing file must itself be writable; a new file needs an existing, writable folder.
    const bool writable = target.exists() ? target.isWritable()
                                          : folder.isDir() && folder.isWritable();
    if (writable)
        return inProgram;
    QString rel = nativePath(relative);
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    const QString inUser = QDir(userDataFolder()).filePath(rel);
    QDir().mkpath(QFileInfo(inUser).absolutePath());
    return inUser;
}

} // namespace ProgramFolder
