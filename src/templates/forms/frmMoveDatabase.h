// The machine-exchange window: a source and a destination database chosen from the connection
// registry, source machines marked under destination plants, and the marked machines copied
// with their notes and measurements as the options say.
#pragma once

#include "platform/sql/connection.h"

#include <QDialog>
#include <memory>

class KeyedTreeView;
class PictureBoxWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class frmMoveDatabase : public QDialog {
    Q_OBJECT
public:
    explicit frmMoveDatabase(QWidget *owner = nullptr);
    ~frmMoveDatabase() override;

    // False when the window closed itself at load (the registry file is missing): it is not
    // to be shown.
    bool isLoaded() const { return loaded; }
    // Applies the enabling rules of ">", "<", OK and Save.
    void RefreshButoane();
    // A copy is running.
    bool isSaving() const { return saving; }

    // The controls, under the names the window gives them.
    QComboBox *cmbSource = nullptr;
    QComboBox *cmbDestination = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblSVNameS = nullptr;
    QLabel *lblSVTypeS = nullptr;
    QLabel *lblDBNameS = nullptr;
    QLabel *lblSVNameD = nullptr;
    QLabel *lblSVTypeD = nullptr;
    QLabel *lblDBNameD = nullptr;
    PictureBoxWidget *picProg = nullptr;
    KeyedTreeView *tvTreeSource = nullptr;
    KeyedTreeView *tvTreeDestination = nullptr;
    QPushButton *cmdMove = nullptr;
    QPushButton *cmdRemove = nullptr;
    // Our own status line under the trees: why ">" cannot be used, the machine being copied and
    // how the last Save ended.
    QLabel *lblStatus = nullptr;
    QGroupBox *Frame3 = nullptr;
    QCheckBox *ck1 = nullptr;
    QCheckBox *ck2 = nullptr;
    QCheckBox *ck3 = nullptr;
    QLabel *lbl1 = nullptr;
    QLabel *lbl2 = nullptr;
    QLabel *lbl3 = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Side {
        std::unique_ptr<Connection> connection;
        bool open = false;
        QComboBox *list = nullptr;
        QLabel *serverName = nullptr;
        QLabel *serverType = nullptr;
        QLabel *databaseName = nullptr;
        KeyedTreeView *tree = nullptr;
    };

    void buildControls();
    void Form_Load();
    void chooseDatabase(Side &side);
    void cmbSource_Click();
    void cmbDestination_Click();
    void treeNodeClick(Side &side);
    void fillPlant(Side &side, const QString &key);
    void cmdMove_Click();
    void cmdRemove_Click();
    void ck2_Click();
    void cmdSave_Click();
    void cmdOK_Click();
    void drawEmptyProgress();
    // Plants listed in a side's tree.
    static int plantCount(const Side &side);
    void showTitlesOnly(Side &side);
    void closeConnections();

    Side source;
    Side destination;
    bool loaded = true;
    bool saving = false;
    bool lastSaveFailed = false;   // the last Save left a machine uncopied
};
