// The commands on the elements of a shown route tree: remove a plant or machine entry, exclude
// or include a direction or a manual-entry, temperature or speed point, and move an element up
// or down among its siblings. Each stores its change at once and keeps the tree in step.
#pragma once

#include <QString>
#include <optional>

class Connection;
class KeyedTree;

namespace RouteElements {

// What the remove command says and does for the clicked element.
enum class Face { Remove, Exclude, Include };

struct CommandState {
    bool enabled = false;
    Face face = Face::Remove;
};

// The remove command after a click on a node with this key and picture: a plant or machine
// entry removes; a direction or an H, T, Z point excludes while it shows its included picture
// and includes otherwise; the root and a vibration point disable it. nullopt for a key of any
// other letter: the command stays as it is.
std::optional<CommandState> StateAfterClick(const QString &key, int image);

// Switches the excludable element of a node between included and excluded: stores the new
// state (0 excluded, 1 included), and only when exactly that row changed shows it in the tree
// (the picture, and the tag with "Ex" behind the id while excluded). The state the node shows
// afterwards, with the face the remove command takes; nullopt for a node that cannot be
// toggled.
struct Toggled {
    bool excluded = false;
    bool stored = false;   // false: the store failed or changed no row, the old state shows
    Face face = Face::Exclude;
};
[[nodiscard]] std::optional<Toggled> Toggle(Connection &connection, KeyedTree &routeTree, const QString &key);

// Removes a plant entry, or a machine entry (with its plant entry when it is the plant's only
// machine), from the database and then from the tree. True when the entry was deleted; the
// tree is left as it was otherwise.
[[nodiscard]] bool RemoveEntry(Connection &connection, KeyedTree &routeTree, const QString &key);

// Moves the selected node one place up (-1) or down (+1) among its siblings: takes it out of
// the tree and puts it back there, selected, stores the order of all the siblings and brings
// back what lay below it from the database. False, changing nothing, for the root, the first
// node moved up, the last moved down, or no selection. False too, with *failure saying why,
// when the order could not be stored or what lay below could not be read back: the tree then
// no longer shows the route as stored, and the caller reads it again.
[[nodiscard]] bool MoveSelected(Connection &connection, KeyedTree &routeTree, int step,
                                QString *failure = nullptr);

} // namespace RouteElements
