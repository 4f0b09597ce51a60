// The about box: the program's title and version with the installed service pack.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblDisclaimer;
    QLabel *picIcon;
    QLabel *picLogo;
    QPushButton *cmdOK;

    // The version text: "Version: 3.0.0", followed by "  (SP<n>)" unless the installed service
    // pack is "0".
    static QString VersionText();

protected:
    void showEvent(QShowEvent *event) override;
};
