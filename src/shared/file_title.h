// The file title of a path: the file name without its folders and without its extension.
#pragma once

#include <QString>

namespace modGeneral {

// Only "\" separates folders (the registered paths are Windows paths) and the first "." ends
// the title: "C:\data\plant.2010.lv3" gives "plant", ".lv3" gives an empty text.
QString GetFileTitle(const QString &path);

} // namespace modGeneral
