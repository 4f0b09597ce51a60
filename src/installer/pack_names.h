// The names of the files a service pack brings, as the installer takes them: each goes to the top
// of the program folder under its plain name, and the pack names each once.
#pragma once

#include "platform/cabinet/cabinet_reader.h"

#include <QList>
#include <QString>

namespace PackNames {

// Why a pack with the files `entries` cannot be installed, for the user, with its true reason
// for each name: a name in a folder of the pack (listed, as its length check would list it, as
// "extracted with errors"), a name that leads outside the program folder, one that names no
// file, one that names a file by a path (".\x", "sub\..\x"), and a file the pack names twice
// (letter case ignored, as the cabinet reader finds its files; a path counts as the name it
// leads to). Empty when the pack can be installed.
QString refusal(const QList<Cabinet::Entry> &entries);

} // namespace PackNames
