// The selection view: a tool window in which the user collects measuring directions and
// manual-entry points from the database tree (double-click or drag onto the list) and then opens
// one trend window for each of them at once. It stays open after Show, so more can be added.
#pragma once

#include "measurements/point_bearings.h"
#include "trends/forms/trend_item_list.h"

#include <QDialog>
#include <QPointF>
#include <functional>

class KeyedTree;
class KeyedTreeView;
class ListItemsView;
class MainWindowServices;
class QFrame;
class QLabel;
class QMouseEvent;
class QPushButton;
class QStatusBar;

class frmViewLoad : public QDialog {
    Q_OBJECT
public:
    // What the view needs of the main window beyond its child area: the manual-entry trend
    // window, which another part of the program brings, and the horizontal tiling of the child
    // windows.
    struct Openers {
        Trends::OpenPointTrend openPointTrend;
        std::function<void()> tileHorizontally;
    };

    // The main window's Selection command: the open view gets the focus; otherwise a new one is
    // loaded and shown modeless over `mainWindow`'s owner window.
    static frmViewLoad *ShowViewSelection(MainWindowServices &mainWindow, Openers openers);
    // The loaded view, or null.
    static frmViewLoad *loaded();
    ~frmViewLoad() override;

    KeyedTree &tree() const;
    Trends::TrendItemList &items() const { return *itemList; }
    // The bearings of the vibration point clicked last in the tree.
    const modDatabase::PointBearingArray &PointBearings() const { return pointBearings; }
    // Whether they were read whole; otherwise those not read are unset.
    bool PointBearingsRead() const { return pointBearingsRead; }
    // A node dragged from the tree may still be dropped on the list.
    bool IsTreeDrag() const { return isTreeDrag; }

    KeyedTreeView *tvTreeView;
    QLabel *Label2;
    ListItemsView *List2;
    QPushButton *Command2;   // Exit
    QPushButton *Command1;   // Show
    QStatusBar *StatusBar1;
    QLabel *StatusPanel1;
    // The label that follows the pointer while a tree node is dragged.
    QFrame *Picture1;
    QFrame *Shape1;
    QLabel *Label6;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmViewLoad(MainWindowServices &mainWindow, Openers openers);

    void buildControls();
    void Form_Load();
    void centreOnOwner();

    // The node click: on the tree's selected node, once per node in a row.
    void NodeClick();
    // The loaded machine-picture window takes the machine, without showing itself.
    void FollowMachinePicture(std::int32_t machineId);
    // Adds the tree's selected node to the list, when it is a trend item.
    void AddSelectedNode();
    void Command1_Click();
    void updateShowButton();

    // The tree's pointer: arming, dragging and dropping a node.
    bool treeMousePress(QMouseEvent *event);
    bool treeMouseMove(QMouseEvent *event);
    bool treeMouseRelease(QMouseEvent *event);
    void startTreeDrag();
    // The part of the window that a dragged node is over, for its label; null outside the
    // window and over the tree or the list while no trend node is dragged.
    QWidget *dragPartAt(const QPoint &globalPos);
    void dragOver(const QPoint &globalPos);
    void endTreeDrag();
    bool overList(const QPoint &globalPos) const;

    MainWindowServices &mainWindow;
    Openers openers;
    Trends::TrendItemList *itemList = nullptr;
    modDatabase::PointBearingArray pointBearings;
    bool pointBearingsRead = false;

    QString LastNodeKey;
    bool isTreeDrag = false;
    // A press on a trend node switched the tree's dragging on; it stays on until a drag ends.
    bool treeDragMode = false;
    bool treeDragging = false;
    bool leftPressed = false;
    QPoint pressPoint;
    QPointF dragOffset;
};
