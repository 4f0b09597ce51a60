// The file details window of the checker: a "General" page with what the file description
// reports and a "Version" page, present only for a file with version information.
#pragma once

#include "checker/file_info.h"
#include "checker/file_version_info.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QStackedWidget;
class QTabBar;

namespace Corvello {

class FFileInfo : public QDialog {
    Q_OBJECT
public:
    explicit FFileInfo(QWidget *owner);
    ~FFileInfo() override;

    // Fills both pages for the path and sets the status line: what opening the window does.
    void Load(const QString &path, const QString &status);
    // Fills both pages for a path, new descriptions read for it; returns to the "General" page.
    void UpdateInfo(const QString &path);
    // "File status: " and the status, black for "OK" and red otherwise.
    void setStatus(const QString &status);

    QTabBar *tabInfo = nullptr;
    QWidget *frmGeneral = nullptr;
    QWidget *frmVersion = nullptr;
    QLabel *picIcon = nullptr;
    QLineEdit *txtFilename = nullptr;
    QLineEdit *txtFileTest = nullptr;
    QLineEdit *txtType = nullptr;
    QLineEdit *txtLocation = nullptr;
    QLineEdit *txtSize = nullptr;
    QLineEdit *txtCompSize = nullptr;
    QLineEdit *txtDosPath = nullptr;
    QLineEdit *txtDosName = nullptr;
    QLineEdit *txtCreated = nullptr;
    QLineEdit *txtModified = nullptr;
    QLineEdit *txtAccessed = nullptr;
    QCheckBox *chkAttr[6] = {};
    QLineEdit *txtFileVer = nullptr;
    QLineEdit *txtDescription = nullptr;
    QLineEdit *txtCopyright = nullptr;
    QListWidget *lstVerInfo = nullptr;
    QPlainTextEdit *txtVerInfo = nullptr;

private:
    void buildGeneralPage();
    void buildVersionPage();
    void showPage(int tab);
    void itemChosen(QListWidgetItem *item);

    QStackedWidget *m_pages = nullptr;
    std::unique_ptr<CFileInfo> m_fileInfo;
    std::unique_ptr<CFileVersionInfo> m_versionInfo;
};

} // namespace Corvello
