// The list of registered databases that the registration and change-active-database dialogs
// show: its columns, its rows from the connection registry and the RegisterID of a row.
#pragma once

#include "platform/sql/connection.h"
#include "platform/views/list_items.h"

#include <QString>
#include <cstdint>

class ListItemsView;

namespace RegistrationList {

// A list view for the registrations, with the tree pictures and its columns.
ListItemsView *Create(QWidget *parent);

// Fills the list from the registry (every row that was there goes); the active registration
// carries the active mark. The first row is selected, and the list widens (up to most of the
// screen) so that the rows show whole.
void Fill(ListItemsView &view, Connection *registry);

// Selects the row that bears the active mark and makes it the row the keyboard stands on, so
// that Enter on the list starts from the active registration; with no marked row the selection
// stays as it is.
void SelectMarked(ListItemsView &view);

// The RegisterID of a row (its fourth column).
std::int32_t RegisterIdOf(const ListRow &row);

// The row selected; an invalid handle when none is.
ListRow SelectedRow(const ListItemsView &view);

} // namespace RegistrationList
