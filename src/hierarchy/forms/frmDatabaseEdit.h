// The database editor: the tree of plants, machines, points and directions of the active
// database, with the commands that build it and the panels of the selected item. One window,
// an MDI child of the main window.
#pragma once

#include "hierarchy/database_edit_layout.h"
#include "hierarchy/database_edit_levels.h"
#include "hierarchy/forms/database_edit_contributions.h"
#include "hierarchy/setting_panel_placement.h"
#include "platform/windows/forms/elided_label.h"
#include "shared/closing_consent.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

class CommandBar;
class Connection;
class KeyedTree;
class KeyedTreeView;
class ListItemsView;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;
class MainWindowServices;
class SettingPanel;

class frmDatabaseEdit : public QWidget, public ClosingConsent {
    Q_OBJECT
public:
    // The window uses `mainWindow` for its command bar, child area and dialog owner, and
    // `contributions` for what other subsystems add to it; both outlive it.
    frmDatabaseEdit(MainWindowServices &mainWindow, const DatabaseEditContributions &contributions,
                    QWidget *parent = nullptr);
    ~frmDatabaseEdit() override;

    // Shows the one editor window in the main window, creating and loading it when it is not
    // loaded, and brings it to the front. An open editor keeps its tree as it is.
    static frmDatabaseEdit *ShowDatabaseEdit(MainWindowServices &mainWindow,
                                             const DatabaseEditContributions &contributions);
    // The loaded editor, or null.
    static frmDatabaseEdit *loaded();

    // What other subsystems add to the editor (panels, lists, trend openers, commands).
    const DatabaseEditContributions &contributions() const { return contributed; }
    // Fills the list again, through the list registered for the level, when the selected node is
    // of that level (a panel stored what the list shows); does nothing otherwise.
    void RefillList(DatabaseEdit::Level level);

    // The main window the editor was opened in.
    MainWindowServices &mainWindow() const { return services; }

    // Load, layout and unload of the window.
    void Form_Load();
    void Form_Resize();
    // The smallest outer size: the default size, or wider where the buttons' captions need it.
    QSize minimumFrameSize() const;
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_KeyUp(int KeyCode, int Shift);
    // Closes the window with its panels, as one decision (askToClose).
    void cmdExit_Click();

    // Whether the window may close with its setting panels and the description window: a typed
    // note is stored, then each of them is asked (it stores what it holds); the first that the
    // user keeps stops it, and no later one is asked. What the user chose to close without goes
    // only with the close.
    HeldAnswer askToClose() override;

    // Node selection: brings the window up to date for the selected node (the argument is not
    // used: the selected node is the one worked on).
    void tvTreeView_NodeClick(const QString &nodeKey = {});

    // Add, rename and delete of the selected item.
    void cmdAdd_Click();
    void cmdRename_Click();
    void cmdDelete_Click();
    // Asks twice whether an item that still has lower levels is to be deleted; true on Yes
    // to both.
    bool MsgHaveCildren();

    // The tree popup and its forwarding members.
    void tvTreeView_MouseDown(int Button, int Shift, const QPoint &position);
    void tvTreeView_Collapse(const QString &nodeKey);
    void tvTreeView_Expand(const QString &nodeKey);
    // Ctrl+Up and Ctrl+Down move the selected node; true when the key is taken (the tree does
    // not move its selection with it).
    bool tvTreeView_KeyDown(int KeyCode, int Shift);
    void mnuAdd_Click() { cmdAdd_Click(); }
    void mnuDelete_Click() { cmdDelete_Click(); }
    void mnuRename_Click() { cmdRename_Click(); }
    void MnuShow_Click() { cmdShow_Click(); }
    // Copy remembers the selected machine (id and tree text); Paste, copy from and copy to the
    // template library are the template work's commands on the selected machine.
    void mnuCopy_Click();
    void MnuPaste_Click() { runCommand(DatabaseEdit::Command::PasteMachine); }
    void mnuCopyToTemplate_Click() { runCommand(DatabaseEdit::Command::CopyToTemplate); }
    void mnuCopyFromTemplate_Click() { runCommand(DatabaseEdit::Command::CopyFromTemplate); }
    // The machine Copy remembered: 0 and empty until the first Copy.
    std::int32_t CopiedMachineID = 0;
    QString CopiedMachineName;
    // Forgets which machine's picture the panel holds, so the next selection loads it again.
    void forgetPicture() { pictureMachine = -1; }
    void cmdShow_Click();

    // Moves the selected node one place up (down) among its siblings while Ctrl is held, and
    // stores the order of its level; the first (last) node, and the root, only beep. A refused
    // store puts the stored order back and tells why.
    void cmdMoveUP_Click();
    void cmdMoveDOWN_Click();

    // The machine picture, the description and the short note.
    void RePaint_Image1();
    void cmdZoom_Click();
    void cmdBrowse_Click();
    void cmdDeletePicture_Click();
    // Stores the picture file (none: clears it) for the machine; a failure is shown, and the
    // panel shows the stored picture again.
    [[nodiscard]] bool storePicture(Connection *connection, std::int32_t machine,
                                    const QString &path);
    void cmdDescription_Click();
    void Text1_GotFocus();
    // `reason` is why the box lost the focus; a press on the tree that took it from a note the
    // database refused selects nothing (the panel still shows the note's machine). The window
    // losing the user's attention stores nothing: the box is not left.
    void Text1_LostFocus(Qt::FocusReason reason = Qt::OtherFocusReason);

    // The setting panels beside the editor.
    void cmdSetAlarm_Click();
    void cmdSetRoute_Click();

    // True while the window loads: a node click does nothing meanwhile.
    bool FormLoading = false;
    // Ctrl is held down: the move buttons are enabled and the moves work.
    bool CtrlKeyDown = false;
    // The machine the notes and picture windows follow: the selected machine, or the machine of
    // the selected point or direction; 0 for any other node.
    std::int32_t SelectedMachineID = 0;
    // The note box's text when it took the focus; a different text on leaving it is stored.
    QString NoteTextAtFocus;
    // The note box holds a typed text not stored yet (the database did not take it, or the
    // window lost the user's attention before the box was left): leaving the box, its machine
    // or the window stores it.
    bool noteStorePending = false;
    // The machine whose note the box shows, and to which a typed note belongs: a refused store
    // keeps the text, and the panel its machine, until the database takes the note.
    std::int32_t noteMachine = 0;
    // The machine panel could not read its machine's note or picture (another program held the
    // database locked): the note box is disabled and empty, and the panel says why in the
    // picture's place; the user's next action on the panel reads them again.
    bool panelUnread = false;
    // The same for the list of the selected direction or point: the list gives way to the
    // words until the next action on it reads it.
    bool listUnread = false;

    // Controls.
    KeyedTreeView *tvTreeView;
    QToolButton *cmdAdd, *cmdDelete, *cmdRename, *cmdShow, *cmdExit;
    QPushButton *cmdMoveUP, *cmdMoveDOWN;
    QLabel *lblCopy;
    QProgressBar *ProgressBar1;
    QFrame *Frame3;
    ElidedLabel *lblMachineName;
    QLabel *Label1, *Label4;
    QPushButton *cmdDescription;
    QLineEdit *Text1;
    QFrame *picBear;
    QLabel *Image1;
    QLabel *lblUnread;   // why the panel could not read, in the picture's place
    QLineEdit *Text3;
    QToolButton *cmdZoom, *cmdBrowse;
    QFrame *Frame1;
    ListItemsView *lvListView;   // the keyed list of the selected direction or point
    QLabel *lblListUnread;       // why the list could not be read, in its place
    QGroupBox *Frame2;
    QPushButton *cmdSetAlarm, *cmdSetRoute, *cmdCopyFromTempl, *cmdCopyToTempl;
    QLabel *Label2;
    QStatusBar *StatusBar1;
    QLabel *StatusPanel1;   // the first pane of the status bar

    // The pane Delete works on: "Tree" or "List" (the Tag of cmdShow).
    QString paneMarker() const;
    // The machine picture as loaded, before it is fitted.
    const QImage &machinePicture() const { return picture; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void setCaptions();
    void fitLabel4();
    // Widens the buttons, and the settings frame with them, so that every caption shows whole.
    void fitButtons();
    // The width, in twips, the measurement list needs to show its columns whole.
    double valueListWidth() const;
    void placeWindow();
    void Form_Unload();
    QWidget *frame();

    // Selection steps.
    void applyButtons(DatabaseEdit::Level level);
    // The path line and, for a machine or its point, the machine panel's name as the tree names
    // them now.
    void showSelectionNames();
    // The machine's name in the panel: in a smaller face when it is long, cut in the middle and
    // whole in the tooltip when it is longer still.
    void setMachineName(const QString &name);
    static QFont machineNameFont();
    void showMachinePanel();
    // Fills the list of the selected direction or point through the list registered for its
    // level; one that another program's lock kept from the window says so in its place.
    void fillList(DatabaseEdit::Level level, std::int32_t id);
    // Reads the machine's note (unless a typed one waits to be stored) and, for a machine the
    // panel has not read it for, its picture.
    void readMachinePanel();
    // Stores the typed note for its machine; false when the database refused it (the text
    // stays in the box, and the user is told, or `refusal` gets the reason).
    [[nodiscard]] bool storeNote(QString *refusal = nullptr);
    // Before the window closes, a typed note is stored; one the database refuses again is given
    // up only when the user says so (GoWithoutUnstored; Keep: the window stays, with the note),
    // and then only as the window closes.
    [[nodiscard]] HeldAnswer noteStoredBeforeClose();
    // A refused note is stored before the window leaves its machine. Refused again, the tree
    // goes back to the node the window shows, so that the tree and the panel show one machine;
    // false then, and the selection is not followed.
    [[nodiscard]] bool storeNoteBeforeLeaving();
    void followMachine(std::int32_t machineId);
    void followNoMachine();
    // A panel kept its item (of `level`) when another was clicked: the window shows that item.
    void backToPanelItem(DatabaseEdit::Level level, std::int32_t itemId);
    QString sizeText(std::int32_t bytes) const;
    std::int32_t machineOfSelection(bool directionsToo) const;
    QString selectedKey() const;
    DatabaseEdit::NodeKey selectedNode() const;
    KeyedTree &tree() const;

    // Moves the selected node one place among its siblings (-1 up, +1 down).
    void moveSelectedNode(int step);

    // Delete of the selected tree item.
    void deleteTreeItem();
    // Whether the item has rows below it; empty when another program holds the database locked.
    std::optional<bool> hasLowerLevels(const DatabaseEdit::NodeKey &node) const;

    // Setting panels.
    // The panel of a kind, made hidden when it is not loaded; null without a contribution.
    SettingPanel *panel(DatabaseEdit::PanelKind kind);
    bool panelShown(DatabaseEdit::PanelKind kind);
    void showPanel(DatabaseEdit::PanelKind kind, SettingPanel &panel, bool place);
    void followRoutePanel(std::int32_t directionId);
    // The shown panels that follow a selection of the node's level (the alarm and route panels a
    // direction, the manual-entry panel a point); empty for the other levels.
    QList<SettingPanel *> panelsFollowing(const DatabaseEdit::NodeKey &node);
    // The windows that close with the editor and may keep it open: the description window and
    // the loaded panels.
    QList<QPointer<QObject>> closedWithEditor() const;
    void unloadPanels();

    void setPicture(const QImage &image);
    void showPicturePopup(int button);

    // Runs a contributed command; false when none is registered.
    bool runCommand(DatabaseEdit::Command command);

    MainWindowServices &services;
    const DatabaseEditContributions &contributed;
    QImage picture;
    std::int32_t pictureMachine = -1;   // the machine whose picture `picture` holds
    std::int32_t pictureSize = 0;       // the bytes stored for it
    QPointer<QWidget> alarmPanel, routePanel, manualEntryPanel;
    bool unloaded = false;
    // The node the window was last brought up to date for.
    QString shownKey;
    // A press on the tree took the focus from a note the database refused: that press, and the
    // release after it, select nothing.
    bool swallowTreePress = false;
    bool swallowTreeRelease = false;
    // The button sizes that fit the translated captions (fitButtons).
    DatabaseEdit::ButtonFit buttonFit;
};
