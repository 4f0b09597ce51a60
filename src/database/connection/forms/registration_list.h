// The list of registered databases that the registration and change-active-database dialogs
// show: its columns, its rows from the connection registry and the RegisterID of a row.
#pragma once

#include "platform/sql/connection.h"
#include "platform/views/list_items.h"

#include <QString>
#include <cstdint>
#include <functional>

class ListItemsView;
class LockedReads;

namespace RegistrationList {

// A list view for the registrations, with the tree pictures and its columns.
ListItemsView *Create(QWidget *parent);

// Fills the list from the registry (every row that was there goes); the active registration
// carries the active mark. The first row is selected, and the list widens (up to most of the
// screen) so that the rows show whole. False when the registry could not be read: the list is
// then empty, which is no sign of an empty registry.
[[nodiscard]] bool Fill(ListItemsView &view, Connection *registry);

// Fills the list from the program's registry through the dialog's `reads`: when another
// program's lock refuses the read, the list says so over its (empty) rows and is read again at
// the user's next action in the dialog. `filled` runs after each read, with whether it read, so
// that the dialog keeps the buttons that act on a row off while there is none it read.
void FillTelling(LockedReads &reads, ListItemsView &view, std::function<void(bool read)> filled);

// Selects the row that bears the active mark and makes it the row the keyboard stands on, so
// that Enter on the list starts from the active registration; with no marked row the selection
// stays as it is.
void SelectMarked(ListItemsView &view);

// The RegisterID of a row (its fourth column).
std::int32_t RegisterIdOf(const ListRow &row);

// The row selected; an invalid handle when none is.
ListRow SelectedRow(const ListItemsView &view);

} // namespace RegistrationList
