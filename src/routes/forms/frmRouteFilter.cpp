/*
 * Lets the user pick the active filter from a modal list, and open any listed route or filter in
 * the route editor. ShowRouteFilter runs the dialog to its end. Its first show sets the texts,
 * copies the global active filter into chosenFilterId and chosenFilterName, and fills the list.
 * Change only moves the choice and its mark. OK writes the choice back to the globals, refreshes
 * the command bar and unloads the child windows. Show hands the selected entry's kind and id to
 * the route editor's static state, then reads the list again.
 */
#include "routes/forms/frmRouteFilter.h"

#include "platform/views/forms/list_items_view.h"
#include "platform/views/list_items.h"
#include "platform/windows/twips.h"
#include "routes/forms/frmRouteEdit.h"
#include "routes/forms/route_list_width.h"
#include "routes/route_keys.h"
#include "routes/route_lists.h"
#include "shared/forms/child_forms.h"
#include "shared/forms/locked_reads.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QKeyEvent>
#include <QPushButton>
#include <tuple>

using ModShare::TranslateMessage;

namespace {

// The list key of the no-filter row; enableShow keeps Show disabled on it.
const QString NoFilterKey = QStringLiteral("R0");

} // namespace

frmRouteFilter::frmRouteFilter(MainWindowServices &mainWindow)
    : QDialog(&mainWindow.ownerWindow(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
                                             | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow), lockedReads(new LockedReads(*this))
{
    setObjectName(QStringLiteral("frmRouteFilter"));
    setModal(true);
    setFixedSize(Twips::pixelsX(5625), Twips::pixelsY(2520));

    lvRoute = new ListItemsView(this);
    lvRoute->setObjectName(QStringLiteral("lvRoute"));
    lvRoute->setSelectionMode(QAbstractItemView::SingleSelection);
    lvRoute->setGeometry(Twips::toPixels(60, 60, 4515, 2415));
    const auto button = [this](const char *name, double top) {
        auto *made = new QPushButton(this);
        made->setObjectName(QString::fromLatin1(name));
        made->setGeometry(Twips::toPixels(4620, top, 852, 432));
        made->setAutoDefault(false);
        return made;
    };
    cmdShow = button("cmdShow", 60);
    cmdChange = button("cmdChange", 1560);
    cmdFinish = button("cmdFinish", 2040);
    // Enter triggers Show; autoDefault is off on every button, so a focused Change or OK button
    // does not take Enter from it.
    cmdShow->setDefault(true);

    // OK reads nothing: it applies the chosen filter, or none.
    lockedReads->passOver(cmdFinish);

    connect(cmdShow, &QPushButton::clicked, this, &frmRouteFilter::cmdShow_Click);
    connect(cmdChange, &QPushButton::clicked, this, &frmRouteFilter::cmdChange_Click);
    connect(cmdFinish, &QPushButton::clicked, this, &frmRouteFilter::cmdFinish_Click);
    connect(lvRoute, &ListItemsView::rowClicked, this, &frmRouteFilter::lvRoute_ItemClick);
    connect(lvRoute, &ListItemsView::rowDoubleClicked, this, [this] { lvRoute_DblClick(); });
}

ListItems &frmRouteFilter::routeList() const { return lvRoute->list(); }

void frmRouteFilter::ShowRouteFilter(MainWindowServices &mainWindow)
{
    {
        // The dialog lives only in this block, so it is destroyed before the command bar is
        // refreshed.
        frmRouteFilter dialog(mainWindow);
        dialog.exec();
    }
    mainWindow.refreshCommandBar();
}

void frmRouteFilter::showEvent(QShowEvent *event)
{
    // Form_Load runs on the first show only; Form_Activate runs after every show, the first
    // included.
    if (!formLoaded) {
        formLoaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
    Form_Activate();
}

void frmRouteFilter::Form_Load()
{
    setWindowTitle(TranslateMessage(QStringLiteral("Filter Setting"), 389));
    cmdChange->setText(TranslateMessage(QStringLiteral("Change"), 27));
    cmdFinish->setText(TranslateMessage(QStringLiteral("OK"), 91));
    cmdShow->setText(TranslateMessage(QStringLiteral("Show"), 96));
    const Globals &g = globals();
    // The choice starts as the active filter, so OK without a Change keeps it.
    chosenFilterId = g.ActiveFilterID;
    chosenFilterName = g.ActiveFilterName;
    fillList();
}

void frmRouteFilter::Form_Activate()
{
    lvRoute->setFocus();
}

void frmRouteFilter::fillList(const QString &key)
{
    // A list another program's lock kept back says so under the no-filter row, and is read
    // again at the next click or key in the dialog.
    lockedReads->run(QStringLiteral("list"), [this, key] {
        Connection *connection = openMainConnection();
        const bool read = connection
                          && modDatabase::FillRouteList(*connection, routeList(),
                                                        modDatabase::RouteListKind::FilterChoice,
                                                        false, RouteListWidth::Of(*lvRoute));
        // The Chosen icon follows the active filter in the globals, not the pending choice. The
        // selection moves only when the list holds `key`; an empty or absent key leaves the list's
        // own selection.
        markRow(RouteKeys::MakeListKey(globals().ActiveFilterID));
        if (routeList().indexOf(key) >= 0) {
            routeList().clearSelection();
            routeList().select(key);
            lvRoute->setCurrentKey(key);
        }
        enableShow();
        // Gives run the connection and whether the list was read.
        return LockedReads::Refusal(connection, read);
    }, lvRoute);
}

void frmRouteFilter::markRow(const QString &key)
{
    // Only the row whose key equals `key` gets the Chosen icon; an empty key leaves every row with
    // the plain row icon.
    for (const QString &row : routeList().keys())
        routeList().setSmallIcon(row, row == key ? RouteKeys::Image::Chosen
                                                 : RouteKeys::Image::RouteRow);
}

void frmRouteFilter::enableShow()
{
    const QString selected = routeList().selectedKeys().value(0);
    // Show needs a selected row, and that row must not be the no-filter row.
    cmdShow->setEnabled(!selected.isEmpty() && selected != NoFilterKey);
}

void frmRouteFilter::lvRoute_ItemClick(const QString &key)
{
    // The clicked key is not needed: only the selection decides the Show button.
    Q_UNUSED(key);
    enableShow();
}

void frmRouteFilter::lvRoute_DblClick()
{
    cmdChange_Click();
}

void frmRouteFilter::cmdChange_Click()
{
    const QString selected = routeList().selectedKeys().value(0);
    const auto id = RouteKeys::ParseListKey(selected);
    // A key ParseListKey cannot read leaves the choice as it was, and clears the mark from every
    // row.
    if (id) {
        chosenFilterId = *id;
        // The no-filter row carries the database's name.
        chosenFilterName = routeList().row(selected).text();
    }
    markRow(id ? selected : QString());
    lvRoute->setFocus();
}

void frmRouteFilter::cmdFinish_Click()
{
    Globals &g = globals();
    g.ActiveFilterID = chosenFilterId;
    g.ActiveFilterName = chosenFilterName;
    m_mainWindow.refreshCommandBar();
    // A window kept by the user keeps every window open; the filter holds all the same.
    std::ignore = modGeneral::UnloadChildForms();
    accept();
}

void frmRouteFilter::cmdShow_Click()
{
    const QString selected = routeList().selectedKeys().value(0);
    const auto id = RouteKeys::ParseListKey(selected);
    // Nothing opens for an empty list, an unreadable key or id 0.
    if (routeList().rowCount() == 0 || !id || *id == 0)
        return;
    const QString typeId = routeList().row(selected).columnText(modDatabase::TypeIdColumn);
    // A type id column of "4" opens the editor on filters; any other value opens it on routes.
    frmRouteEdit::setTypeRoute(typeId == QLatin1String("4") ? RouteEditor::EditFilters
                                                            : RouteEditor::EditRoutes);
    frmRouteEdit::setRouteID(*id);
    // UpdateRoute selects the entry, loading the editor hidden when it is not loaded;
    // ShowRouteEdit then shows it and brings it to the front.
    frmRouteEdit::UpdateRoute(m_mainWindow);
    frmRouteEdit::ShowRouteEdit(m_mainWindow);

    // The list is read again, and the row just shown stays selected when the list still holds it.
    fillList(selected);
}

void frmRouteFilter::keyPressEvent(QKeyEvent *event)
{
    // Escape is the OK button here; only the close box leaves without applying.
    if (event->key() == Qt::Key_Escape) {
        cmdFinish_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
