#include "installer/own_paths.h"

#include <QFile>
#include <QStringList>
#include <sys/stat.h>

namespace OwnPaths {

namespace {

bool status(const QString &path, struct stat *info)
{
    return ::lstat(QFile::encodeName(path).constData(), info) == 0;
}

QString isALink(const QString &shownAs)
{
    return QStringLiteral("%1 is a link. The installer writes through no link: remove it and try "
                          "again.")
        .arg(shownAs);
}

} // namespace

bool standsThere(const QString &path)
{
    struct stat info {};
    return status(path, &info);
}

bool isRealFolder(const QString &path)
{
    struct stat info {};
    return status(path, &info) && S_ISDIR(info.st_mode);
}

QString folderRefusal(const QString &path, const QString &shownAs)
{
    struct stat info {};
    if (!status(path, &info) || S_ISDIR(info.st_mode))
        return {};
    if (S_ISLNK(info.st_mode))
        return isALink(shownAs);
    return QStringLiteral("%1 is not a folder: remove it and try again.").arg(shownAs);
}

QString linkOnTheWay(const QString &root, const QString &relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = root;
    QString shown;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        path += QLatin1Char('/') + parts[i];
        shown += (shown.isEmpty() ? QString() : QStringLiteral("/")) + parts[i];
        if (i + 1 < parts.size()) {
            const QString refused = folderRefusal(path, shown);
            if (!refused.isEmpty())
                return refused;
            continue;
        }
        struct stat info {};
        if (status(path, &info) && S_ISLNK(info.st_mode))
            return isALink(shown);
    }
    return {};
}

} // namespace OwnPaths
