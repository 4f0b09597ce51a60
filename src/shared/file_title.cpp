/*
 * Cuts the path after its last backslash, then at the first point.
 */
#include "shared/file_title.h"

namespace modGeneral {

QString GetFileTitle(const QString &path)
{
    // Without a backslash, lastIndexOf gives -1, so the whole path is kept.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
    const qsizetype point = name.indexOf(QLatin1Char('.'));
    return point < 0 ? name : name.left(point);
}

} // namespace modGeneral
