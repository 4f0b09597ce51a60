// The decoration of the connection dialogs: a database server drawn as a tower of drives.
#pragma once

#include <QPixmap>
#include <QSize>

namespace ServerPicture {

QPixmap Draw(const QSize &size);

} // namespace ServerPicture
