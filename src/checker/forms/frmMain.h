// The checker's window: the list of expected files with the version each needs, the version
// found and a status, the system line, and the buttons for details, the log and exit.
#pragma once

#include "platform/sql/connection.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <memory>

namespace Corvello {
class FFileInfo;
}
class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// What the window is pointed at: the folder of SystemFile.dat (where the rows without an
// absolute folder name their files) and the system line.
struct CheckerSetup {
    QString programFolder;
    QString osDescription;
};

// The setup of the running program.
CheckerSetup runningSystemSetup();

namespace Corvello {

// The checker's window, in a namespace of its own: the main program has a window of this name.
class frmMain : public QDialog {
    Q_OBJECT
public:
    // List columns.
    enum Column { FileNameColumn, NeedVersionColumn, ExistVersionColumn, StatusColumn, PathColumn };
    static constexpr int KeyRole = Qt::UserRole + 1;

    // Loads the window: reads the data file, fills the list (or says why it cannot).
    explicit frmMain(const CheckerSetup &setup, QWidget *parent = nullptr);
    ~frmMain() override;

    QToolButton *cmdOpen = nullptr;
    QToolButton *cmdBrowse = nullptr;
    QToolButton *cmdExit = nullptr;
    QTreeWidget *lvList = nullptr;
    QLabel *lblSystemOS = nullptr;

    // The details window while it is shown.
    FFileInfo *details() const;
    QString logFileName() const { return m_logFileName; }

    void FillList();
    void CreateLogFile();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape ends the window as its close box does.
    void reject() override;

private:
    // The list's columns at their shares, a long name widened so that it is not cut.
    void fitColumns();
    void buildControls();
    void Load();
    void openDetails();
    void itemClicked(QTreeWidgetItem *item);
    void exitClicked();
    void closeConnection();

    CheckerSetup m_setup;
    std::unique_ptr<Connection> m_connection;
    QString m_logFileName;
    QPointer<FFileInfo> m_details;
};

} // namespace Corvello
