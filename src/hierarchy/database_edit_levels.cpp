/*
 * parseNodeKey turns a tree key into a Level and an id, using the shared tree-key parser and the
 * key's letter. The other functions are fixed tables keyed by that Level: button pictures and
 * states, panels with the machine they follow, popup items, and the item Add creates.
 * newPointOfKind picks a new point's letter and picture by kind. The letters it uses, H, T, Z and
 * S, are the same letters parseNodeKey maps back to the value-point and vibration-point levels.
 */
#include "hierarchy/database_edit_levels.h"

#include "shared/tree_node_key.h"

namespace DatabaseEdit {

namespace {

// Positions in the main window's tree image list.
constexpr int PlantPicture = 3;
constexpr int MachinePicture = 4;
constexpr int VibrationPointPicture = 5;
constexpr int DirectionPicture = 6;
constexpr int ManualEntryPicture = 53;
constexpr int TemperaturePicture = 65;
constexpr int SpeedPicture = 70;
constexpr int ListShowPicture = 25;

// Both the picture and the enabled state are set, so neither property is left as it is.
ButtonState on(int picture)
{
    return {picture, true};
}

ButtonState off(int picture)
{
    return {picture, false};
}

} // namespace

NodeKey parseNodeKey(const QString &key)
{
    const std::optional<modDatabase::TreeNodeKey> parsed = modDatabase::ParseTreeNodeKey(key);
    // A key the parser rejects, or an unknown letter below, gives level Other with id 0.
    if (!parsed)
        return {};
    switch (parsed->letter.unicode()) {
    case 'R':
        // The root always reads back with id 0, whatever the parser found.
        return {Level::Root, 0};
    case 'I':
        return {Level::Plant, parsed->id};
    case 'M':
        return {Level::Machine, parsed->id};
    case 'S':
        return {Level::VibrationPoint, parsed->id};
    case 'H':
    case 'T':
    case 'Z':
        // These are the letters newPointOfKind gives kinds 1 to 3, so any non-vibration point
        // reads back as a value point.
        return {Level::ValuePoint, parsed->id};
    case 'D':
        return {Level::Direction, parsed->id};
    default:
        return {};
    }
}

LevelButtons buttonsFor(Level level)
{
    // For Other, set is never called, so every ButtonState stays empty and both template flags
    // stay nullopt: the caller then leaves those controls as they are.
    LevelButtons b;
    const auto set = [&b](ButtonState add, ButtonState remove, ButtonState rename,
                          ButtonState show) {
        b.add = add;
        b.remove = remove;
        b.rename = rename;
        b.show = show;
        // Every level that calls set gets explicit false for the template buttons; only Machine
        // turns them back on.
        b.copyFromTemplate = b.copyToTemplate = false;
    };
    switch (level) {
    case Level::Root:
        set(on(PlantPicture), off(PlantPicture), off(PlantPicture), off(PlantPicture));
        break;
    case Level::Plant:
        set(on(MachinePicture), on(PlantPicture), on(PlantPicture), off(PlantPicture));
        break;
    case Level::Machine:
        set(on(VibrationPointPicture), on(MachinePicture), on(MachinePicture),
            off(MachinePicture));
        b.copyFromTemplate = b.copyToTemplate = true;
        break;
    case Level::VibrationPoint:
        set(on(DirectionPicture), on(VibrationPointPicture), on(VibrationPointPicture),
            off(VibrationPointPicture));
        break;
    case Level::ValuePoint:
        set(off(ManualEntryPicture), on(ManualEntryPicture), on(ManualEntryPicture),
            off(ListShowPicture));
        b.setAlarm = true;
        b.showFollowsList = true;
        break;
    case Level::Direction:
        set(off(DirectionPicture), on(DirectionPicture), on(DirectionPicture),
            off(ListShowPicture));
        b.setAlarm = b.setRoute = true;
        b.showFollowsList = true;
        break;
    case Level::Other:
        break;
    }
    return b;
}

LevelPanels panelsFor(Level level)
{
    switch (level) {
    case Level::Machine:
        // Fields in order: machine panel, settings frame, measurement list, and whose machine the
        // notes follow.
        return {true, true, false, MachineOf::Node};
    case Level::VibrationPoint:
        return {true, true, false, MachineOf::Parent};
    case Level::ValuePoint:
        // A value point shows the measurement list instead of the machine panel, and its machine
        // is its parent.
        return {false, true, true, MachineOf::Parent};
    case Level::Direction:
        // A direction lies below a point, which lies below a machine, so its machine is two levels
        // up.
        return {false, true, true, MachineOf::Grandparent};
    case Level::Root:
    case Level::Plant:
    case Level::Other:
        break;
    }
    // Root, Plant and Other show no panels and follow no machine.
    return {};
}

std::optional<PopupItems> popupFor(Level level, bool machineRemembered, bool listHasItems)
{
    PopupItems items;
    switch (level) {
    case Level::Root:
        items.add = true;
        break;
    case Level::Plant:
        items.add = items.remove = items.rename = true;
        break;
    case Level::Machine:
        items.copy = items.add = items.remove = items.rename = true;
        // Paste is offered only when a machine has been remembered.
        items.paste = machineRemembered;
        items.copyToTemplate = items.copyFromTemplate = true;
        break;
    case Level::VibrationPoint:
    case Level::ValuePoint:
        items.add = items.remove = items.rename = true;
        break;
    case Level::Direction:
        // A direction has nothing below it, so Add is not offered, and Show depends on the list
        // holding items.
        items.remove = items.rename = true;
        items.show = listHasItems;
        break;
    case Level::Other:
        // Any unknown level leaves the popup's items as they are.
        return std::nullopt;
    }
    return items;
}

std::optional<NewItem> newItemUnder(Level level)
{
    switch (level) {
    case Level::Root:
        return NewItem{QLatin1Char('I'), PlantPicture, 114, "NewPlant"};
    case Level::Plant:
        return NewItem{QLatin1Char('M'), MachinePicture, 115, "NewMachine"};
    case Level::Machine:
        return NewItem{QLatin1Char('S'), VibrationPointPicture, 116, "NewPoint"};
    case Level::VibrationPoint:
        return NewItem{QLatin1Char('D'), DirectionPicture, 117, "NewDirection"};
    case Level::ValuePoint:
    // Nothing can be added below a value point or a direction.
    case Level::Direction:
    case Level::Other:
        break;
    }
    return std::nullopt;
}

NewItem newPointOfKind(int kind)
{
    switch (kind) {
    case 1:
        return {QLatin1Char('H'), ManualEntryPicture, 116, "NewPoint"};
    case 2:
        return {QLatin1Char('T'), TemperaturePicture, 116, "NewPoint"};
    case 3:
        return {QLatin1Char('Z'), SpeedPicture, 116, "NewPoint"};
    // Kind 0, and any kind outside 1 to 3, gives a vibration point.
    default:
        return {QLatin1Char('S'), VibrationPointPicture, 116, "NewPoint"};
    }
}

} // namespace DatabaseEdit
