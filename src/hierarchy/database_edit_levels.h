// What the database editor shows and allows for each level of the selected tree node: the
// pictures and states of its buttons, its panels, and the items of the tree popup.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace DatabaseEdit {

enum class Level { Root, Plant, Machine, VibrationPoint, ValuePoint, Direction, Other };

// A tree key read back: its level and the id behind the letter. The id must be the decimal
// digits of a 32-bit number, or the key counts as one of no level (Other): an id is never
// guessed from a damaged key. The root's key is "R" alone.
struct NodeKey {
    Level level = Level::Other;
    std::int32_t id = 0;
};
NodeKey parseNodeKey(const QString &key);

// A button's picture (a position in the main window's tree image list) and enabled state;
// nullopt leaves that property as it is.
struct ButtonState {
    std::optional<int> picture;
    std::optional<bool> enabled;
};

// The command buttons for a level. Show of a value point or direction is enabled by the caller
// when the list it just filled holds an item.
struct LevelButtons {
    ButtonState add, remove, rename, show;
    bool setAlarm = false;
    bool setRoute = false;
    std::optional<bool> copyFromTemplate, copyToTemplate;
    bool showFollowsList = false;
};
LevelButtons buttonsFor(Level level);

// The panels of a level; whose machine the notes, description and picture windows follow.
enum class MachineOf { None, Node, Parent, Grandparent };
struct LevelPanels {
    bool machinePanel = false;     // Frame3
    bool settingsFrame = false;    // Frame2
    bool measurementList = false;  // Frame1, in the machine panel's place
    MachineOf machine = MachineOf::None;
};
LevelPanels panelsFor(Level level);

// The tree popup's items, enabled by the level of the selected node. nullopt: the item is left
// as it is (a level the popup does not know).
struct PopupItems {
    bool copy = false, paste = false, add = false, remove = false, rename = false, show = false,
         copyToTemplate = false, copyFromTemplate = false;
};
std::optional<PopupItems> popupFor(Level level, bool machineRemembered, bool listHasItems);

// Which kind of item Add creates under a level, with its default name; nullopt for none.
struct NewItem {
    QChar letter;          // of the new node's key; a point's comes from its kind
    int picture;           // of the new node
    int message;
    const char *english;
};
std::optional<NewItem> newItemUnder(Level level);

// The key letter and picture of a new point of a kind (0 vibration, 1 manual entry,
// 2 temperature, 3 speed).
NewItem newPointOfKind(int kind);

} // namespace DatabaseEdit
