// The decisions of the machine-exchange window, apart from its widgets: which buttons are
// enabled, how the ids stand in the tree keys, the copy options of its check boxes, and what its
// status line says.
#pragma once

#include "templates/machine_copy.h"

#include <QString>
#include <cstdint>

namespace MachineExchange {

struct ButtonStates {
    bool move = false;     // ">": a source machine onto a destination plant
    bool remove = false;   // "<": a mark or a copied machine
    bool save = false;     // Save and OK: both databases open
};

// ">" wants a machine ("M") selected in the source tree and a plant ("I") in the destination
// tree; "<" a mark or copied machine ("N") in the destination tree; Save and OK both sides open.
// An empty key (no selection) matches nothing.
ButtonStates buttonStates(const QString &sourceKey, const QString &destinationKey,
                          bool sourceOpen, bool destinationOpen);

// The id after the key's letter; 0 for a key without one.
std::int32_t keyId(const QString &key);

// The key of the mark of a source machine: "N" and its MachineID.
QString markKey(std::int32_t sourceMachineId);

// What the mark of a machine holds in its tag while it waits to be copied.
inline const QString kMarkTag = QStringLiteral("NEW");

// The options as the check boxes give them: notes (ck1), measurements (ck2), reference only
// (ck3). While measurements are included the reference box shows checked.
modDatabase::MachineCopyOptions copyOptions(bool notesChecked, bool measurementsChecked,
                                            bool referenceChecked);

// Why ">" cannot be used for want of a plant: an open database whose tree lists no plant (the
// destination has nowhere to put a machine, the source no machine to give). Empty when every
// open side has a plant.
QString missingPlantText(bool sourceOpen, int sourcePlants, bool destinationOpen,
                         int destinationPlants);

// The status line while Save copies the `number`-th of the `marked` machines (from 1).
QString copyingText(int number, int marked);

// The status line at the end of a Save: how many machines were copied, and how many were not.
QString savedText(int copied, int notCopied);

} // namespace MachineExchange
