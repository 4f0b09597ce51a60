#include "database/connection/forms/registration_list.h"

#include "database/connection/registry_lists.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/windows/twips.h"
#include "shared/forms/locked_reads.h"
#include "shared/globals.h"

#include <QScreen>
#include <algorithm>

namespace RegistrationList {

namespace {

constexpr int RegisterIdColumn = 3;
// The list's size in twips; the columns share its width.
constexpr double ListWidth = 9000;
constexpr double ListHeight = 3000;
// The list never grows wider than this share of the screen; beyond it, it scrolls.
constexpr double MostOfTheScreen = 0.8;
const QVector<modDatabaseDAO::DatabaseListRow> NoRows;

// Widens the list, up to most of the screen, so that its rows show without scrolling sideways:
// a database path is seldom as short as its column's share of the designed width.
void widenForRows(ListItemsView &view)
{
    int width = std::max(Twips::pixelsX(ListWidth), view.wantedWidth());
    if (const QScreen *screen = view.screen())
        width = std::min(width, int(screen->availableGeometry().width() * MostOfTheScreen));
    view.setMinimumWidth(std::max(Twips::pixelsX(ListWidth), width));
}

} // namespace

ListItemsView *Create(QWidget *parent)
{
    auto *view = new ListItemsView(parent);
    view->setObjectName(QStringLiteral("lvListView"));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setMinimumSize(Twips::pixelsX(ListWidth), Twips::pixelsY(ListHeight));
    ListItems &list = view->list();
    list.setImageList(QStringLiteral("ImageListTree"));
    for (const modDatabaseDAO::DatabaseListColumn &column : modDatabaseDAO::DatabaseListColumns())
        list.addColumn(column.caption, column.widthShare * ListWidth);
    return view;
}

bool Fill(ListItemsView &view, Connection *registry)
{
    ListItems &list = view.list();
    list.setVisible(false);
    list.clear();
    // Rows shown before the read may be gone from the registry: an unread list shows none.
    const auto rows = modDatabaseDAO::FillDatabaseList(registry);
    for (const modDatabaseDAO::DatabaseListRow &row : rows.value_or(NoRows)) {
        list.add(row.key, row.text, row.smallImage);
        for (int column = 0; column < row.subItems.size(); ++column)
            list.setSubItem(row.key, column + 1, row.subItems.at(column));
        // A long path does not fit its column.
        list.setToolTip(row.key, row.subItems.value(0));
    }
    list.setVisible(true);
    widenForRows(view);
    if (list.rowCount() > 0) {
        const QString first = list.keys().first();
        list.select(first);
        view.setCurrentKey(first);
    }
    return rows.has_value();
}

void FillTelling(LockedReads &reads, ListItemsView &view, std::function<void(bool read)> filled)
{
    reads.run(QStringLiteral("registrations"), [&view, filled = std::move(filled)] {
        Connection *registry = globals().SettingsDatabase.get();
        const bool read = Fill(view, registry);
        if (filled)
            filled(read);
        return LockedReads::Refusal(registry, read);
    }, &view);
}

void SelectMarked(ListItemsView &view)
{
    ListItems &list = view.list();
    for (const QString &key : list.keys()) {
        if (list.row(key).smallIcon() != modDatabaseDAO::kActiveDatabaseImage)
            continue;
        list.clearSelection();
        list.select(key);
        view.setCurrentKey(key);
        view.scrollTo(list.modelIndexOf(key));
        return;
    }
}

std::int32_t RegisterIdOf(const ListRow &row)
{
    return row.columnText(RegisterIdColumn).toInt();
}

ListRow SelectedRow(const ListItemsView &view)
{
    const QStringList keys = view.list().selectedKeys();
    return keys.isEmpty() ? ListRow() : view.list().row(keys.first());
}

} // namespace RegistrationList
