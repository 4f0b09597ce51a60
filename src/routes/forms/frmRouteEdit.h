// The route editor: creates, renames and deletes routes (or filters) and decides which plants,
// machines, points and directions each holds, in what order. One window, an MDI child of the
// main window; its kind and shown route outlive its closing.
#pragma once

#include "routes/route_editor_modes.h"
#include "routes/route_elements.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

class KeyedTree;
class LockedReads;
class MainWindowServices;
class KeyedTreeView;
class ListItems;
class ListItemsView;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class frmRouteSetting;

class frmRouteEdit : public QWidget {
    Q_OBJECT
public:
    ~frmRouteEdit() override;

    // The kind edited: RouteEditor::EditRoutes (2) or EditFilters (4). Kept while the window is
    // closed. A change while the window is loaded sets it up anew for the kind: caption,
    // labels, list and commands agree on it at once.
    static std::uint8_t TypeRoute();
    static void setTypeRoute(std::uint8_t typeRoute);
    // The route or filter UpdateRoute selects; 0 for none. Only stored.
    static std::int32_t RouteID();
    static void setRouteID(std::int32_t routeId);
    // Selects the list entry of RouteID and shows it; loads the window (hidden) when it is not
    // loaded. A list another program's lock kept back is read again first. Nothing for RouteID 0
    // or an empty list; an id the list lacks leaves the entry selected before. A window loaded
    // here opens in `mainWindow`.
    static void UpdateRoute(MainWindowServices &mainWindow);
    // Shows the one editor window in the main window, loading it when it is not loaded, and
    // brings it to the front.
    static frmRouteEdit *ShowRouteEdit(MainWindowServices &mainWindow);
    // The loaded editor, or null.
    static frmRouteEdit *loaded();
    // Forgets the kind and the route (tests).
    static void ResetState();

    // Counts the machines, included points and included directions of the shown entry.
    void UpDateStatistics();
    // Widens the count labels to the widest count they show.
    void fitCounts();

    // The commands and events of the window.
    void cmdAdd_Click();
    void cmdRename_Click();
    void cmdDelete_Click();
    void lvRoute_Click();
    void tvTreeView_NodeClick(const QString &key);
    void cmdAddMachine_Click();
    void tvRoute_NodeClick(const QString &key);
    void tvRoute_DblClick();
    void cmdRemove_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_KeyUp(int KeyCode, int Shift);
    void cmdExit_Click();

    // The help topic of the kind edited.
    int HelpContextID() const { return helpContextId; }
    // The Ctrl key is held down: the arrows move the selected element.
    bool CtrlHeld = false;

    ListItemsView *lvRoute;
    KeyedTreeView *tvTreeView;   // the whole database: plants and machines
    KeyedTreeView *tvRoute;      // the shown route or filter
    QLabel *Label9, *Label10, *Label11;
    QToolButton *cmdAdd, *cmdRename, *cmdDelete, *cmdAddMachine, *cmdRemove, *cmdExit;
    QPushButton *cmdUp, *cmdDown;
    QGroupBox *Frame1;
    QLabel *Label1, *Label3, *Label5, *Label6, *Label2, *Label4;

    ListItems &routeList() const;
    KeyedTree &databaseTree() const;
    KeyedTree &routeTree() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit frmRouteEdit(MainWindowServices &mainWindow, QWidget *parent = nullptr);
    // Creates the window in the main window, hidden, and sets it up.
    static frmRouteEdit *load(MainWindowServices &mainWindow);

    void buildControls();
    void Form_Load();
    // The steps of the set-up that follow the kind: texts, list and shown entry.
    void applyMode();
    void centreInMainWindow();
    // Fills the list, selects the entry of `key` when the list holds it (else the first stays
    // selected) and shows the selected entry. A list another program's lock kept from the window
    // says so and is read again at the user's next action.
    void RefreshRouteList(const QString &key = {});
    // The same for the route tree of the selected entry.
    void ShowSelectedRoute();
    // The database tree of the whole database.
    void fillDatabaseTree();
    void Form_Unload();
    QWidget *frame();
    // The owner of the editor's dialogs: the main window.
    QWidget *dialogOwner();
    // The main window the editor and its panels open in.
    MainWindowServices &mainWindow() const { return m_mainWindow; }

    // The selected list entry: its key, RRID and name; an RRID of 0 when none is selected.
    QString selectedRouteKey() const;
    std::int32_t selectedRouteId() const;
    // Selects one list entry alone; false when the list has no such entry.
    bool selectRoute(const QString &key);
    void setRemoveFace(RouteElements::Face face);
    void moveSelected(int step);
    // The panels follow the route tree's node of `key` (a direction, a value point), `open`
    // opens them. One the user keeps on its item (a change the database refused) keeps every
    // panel on theirs, and the tree goes back to that item's node, so that the tree and the
    // panels show one item.
    void followNode(const QString &key, bool open);
    // The node of the tree that stands for item `itemId` of the kind of node `like`; empty when
    // the route holds none.
    QString keyOfItem(const QString &like, std::int32_t itemId) const;
    // The node the panels show: the remove button takes its state.
    void showRouteNode(const QString &key);
    // The setting panels that follow the clicked direction, moved as one decision; the direction
    // one of them keeps, nullopt when they follow.
    std::optional<std::int32_t> followDirection(const QString &key, std::int32_t directionId,
                                                bool open);
    // The settings window of a manual-entry, temperature or speed point follows the clicked
    // point while it is open; `open` opens it. The point it keeps, nullopt when it follows.
    std::optional<std::int32_t> followValuePoint(const QString &key, std::int32_t pointId,
                                                 bool open);
    static bool isValuePoint(QChar letter);

    RouteEditor::Mode mode;
    LockedReads *lockedReads;
    int helpContextId = 0;
    bool unloaded = false;
    // The route tree's node the panels were last taken to (or kept from leaving); empty when the
    // tree was filled since.
    QString shownRouteKey;
    MainWindowServices &m_mainWindow;
};
