// Which other processes have a file open, as far as the system lets this user see.
#pragma once

#include <QList>
#include <QString>

namespace Platform {

// The ids of the other processes of this user that hold `path` open. A file replaced by a
// rename under a program that holds it open stays that program's file: what it writes
// afterwards goes nowhere, so such a replacement waits until the file is free.
QList<qint64> OtherProcessesHolding(const QString &path);

} // namespace Platform
