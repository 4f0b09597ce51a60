// The transfer-file import window: the records of a transfer file on the left, the database tree
// on the right; a record dragged onto a node (or selected with a node and sent with "Transfer")
// is filed into the database and then leaves the file and the list. One at a time, a small
// top-level window over the main window.
#pragma once

#include "instrument/transfer_file.h"

#include <QWidget>

class KeyedTree;
class KeyedTreeView;
class ListItems;
class ListItemsView;
class MainWindowServices;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
namespace modPrint {
class PointTransferReader;
}

class frmFileTransfer : public QWidget {
public:
    frmFileTransfer(MainWindowServices &mainWindow, modPrint::PointTransferReader &points);
    ~frmFileTransfer() override;

    // Shows the one window, loading it when it is not loaded, and brings it to the front.
    static frmFileTransfer *ShowFileTransfer(MainWindowServices &mainWindow,
                                             modPrint::PointTransferReader &points);
    static frmFileTransfer *loaded();

    // The transfer file every read and delete goes to; empty while none is listed.
    static QString TransferFileName();
    double OpenedAt() const { return openedAt; }
    int TransferredCount() const { return transferredCount; }
    bool DragActive() const { return dragActive; }

    ListItemsView *lvListView;
    KeyedTreeView *tvTreeView;
    QPushButton *cmdDelete, *cmdShow, *cmdFile, *cmdTransfer, *cmdExit;
    QCheckBox *ckAutoReport;
    QFrame *Picture1, *Shape1;
    QLabel *Label6;
    // Under the buttons while the database cannot file a record and remove it from the transfer
    // file in one transaction: what holds instead.
    QLabel *lblPromise;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void Form_Unload();
    void cmdFile_Click();
    void cmdDelete_Click();
    void cmdTransfer_Click();
    void listClick();
    void nodeClick();
    // Lists a file; false (the list and the file as they were) when it cannot be listed.
    [[nodiscard]] bool listFile(const QString &path);
    void showFileCaption();
    // The controls in their places, the list and the window `widening` pixels wider than
    // designed, the tree and the controls under it moved right by as much.
    void placeControls(int widening);
    // Widens the list so that its rows show whole, as far as the screen leaves room.
    void fitListToRows();
    // Shows or hides lblPromise for the database as it is now.
    void showPromise();
    // The listed file leaves the database's connection, to which filing attached it.
    void detachListedFile();
    // Files the selected record onto a node and takes it off the list. What kept it from being
    // filed and removed from the file is told, and the record stays listed; a node that cannot
    // take its kind leaves it listed without a word.
    void fileSelectedOnto(const QString &nodeKey);
    void removeListed(const QString &key);
    void setListButtons(bool on);
    QString selectedRecordKey() const;
    std::optional<modDatabaseDAO::TransferKind> selectedKind() const;
    // Brings the row beside the one under the pointer into view, as a button is released there.
    void showRowBeside(const QPoint &viewportPoint);

    // The pointer drag of a record from the list onto the tree.
    bool listMousePress(QMouseEvent *event);
    bool listMouseMove(QMouseEvent *event);
    bool listMouseRelease(QMouseEvent *event);
    void startDrag();
    void dragOver(const QPoint &globalPos);
    void endDrag();
    bool overTree(const QPoint &globalPos) const;

    ListItems &list();
    KeyedTree &tree();

    // The listed file, held open while it is listed, so that its record numbers are never
    // applied to another file put in its place.
    std::unique_ptr<modDatabaseDAO::OpenedTransferFile> transferFile;
    MainWindowServices &services;
    modPrint::PointTransferReader &transferPoints;
    double openedAt = 0;
    int widening = 0;   // pixels the window and its list are wider than designed
    int transferredCount = 0;
    bool isLoading = false;
    QString lastNodeKey;
    bool dragActive = false;
    bool leftPressed = false;
    bool dragging = false;
    QPoint pressPoint;
    QPointF dragOffset;
};
