// The quick view: a small child window holding the database tree, with a trend window and a
// manual-entry trend window of its own that take turns in the lower half of the main window,
// and the notes window beside it. Clicking through the tree shows at once the trend of a
// direction or the values of a point, keeps the cursor on the same date from one to the next and
// makes the notes follow the machine. There is one at a time.
#pragma once

#include "shared/notepad_machine.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class KeyedTreeView;
class MainWindowServices;
class PointTrendTarget;
class frmTrend;

class frmQuickView : public QWidget, public NotepadMachineSource {
    Q_OBJECT
public:
    // Makes the manual-entry trend window the quick view embeds (a window of another subsystem,
    // which implements PointTrendTarget), not placed nor shown yet.
    using PointTrendMaker = std::function<QWidget *(MainWindowServices &mainWindow)>;

    // The name under which it joins the loaded windows.
    static const QString WindowName;

    // The main window's show command: brings the quick view forward when it is loaded, else
    // creates it in the main window's child area and loads it.
    static frmQuickView *ShowQuickView(MainWindowServices &mainWindow, const PointTrendMaker &makePointTrend);
    // The main window's arrange command: arranges the loaded quick view; nothing without one.
    static void ArrangeQuickView();
    // The loaded quick view, or null.
    static frmQuickView *loaded();

    ~frmQuickView() override;

    // The notes, description and picture windows follow the quick view's machine.
    void Refresh_Notepad() override;
    // The first arrangement: the quick view in the top-left quarter of the main window's child
    // area, the trend windows in the lower half, the notes window right of the quick view.
    void QuickWindowArrangeFirstTime();
    // The arrange command: the first arrangement without storing anything, the notes window
    // moved only while it is open.
    void QuickWindowArrange();

    // The machine whose notes are shown (0 none), the cursor date carried from one direction
    // to the next, and the key of the node handled last.
    std::int32_t MachineID() const { return machineId; }
    double rememberedDate() const { return cursorDate; }
    const QString &TreeNodeKey() const { return lastKey; }

    KeyedTreeView *treeView() const { return tvTreeView; }
    frmTrend *trendWindow() const;
    QWidget *pointTrendWindow() const { return meTrend; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmQuickView(MainWindowServices &mainWindow, const PointTrendMaker &makePointTrend);

    void Form_Load();
    void Form_Unload();
    void FillQuickTree();
    void tvTreeView_NodeClick();
    void tvTreeView_KeyDown();
    void tvTreeView_KeyUp();

    // The parts of the arrangement (the main window's child area in twips: width and height).
    void arrangeWindows(double areaWidth, double areaHeight);
    void placeNotesWindow(double areaWidth, double areaHeight);
    // The height the window manager's frame and title bar add to a window's inner area.
    static int frameHeight(const QWidget &window, const QWidget &mainWindow);
    // Puts the stored positions back; false when one of them is no number.
    [[nodiscard]] bool restorePositions();
    void storePositions();
    // Shows the trend window and hides the manual-entry one (each only when needed).
    void showTrendWindow();
    // The trend window without a direction.
    void emptyTrend();
    PointTrendTarget *pointTrend() const;
    // Makes the quick view the active child window with the focus in its tree.
    void focusBack();
    void setArrangeToolVisible(bool visible);

    MainWindowServices &services;
    KeyedTreeView *tvTreeView = nullptr;
    QPointer<QWidget> trend;     // the frmTrend
    QPointer<QWidget> meTrend;   // the manual-entry trend window

    std::int32_t machineId = 0;
    double cursorDate = 0;
    QString lastKey;
    bool busy = false;
    bool keyHeld = false;
    bool unloaded = false;
};
