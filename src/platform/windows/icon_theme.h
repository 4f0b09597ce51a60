// The freedesktop icon theme of the program's commands and generic pictures. The desktop's own
// theme is used when it has them; otherwise breeze, looked up in the program folder's "icons"
// folder and in the system's icon folders, so that a machine without a desktop shows them too.
#pragma once

#include <QIcon>
#include <QString>

namespace IconTheme {

// The theme's icon of a name; null when neither the theme nor breeze has one. Sets the theme
// up on first use.
QIcon icon(const QString &name);

} // namespace IconTheme
