// The service-pack installer's one window: a wizard with a welcome page and the install page.
#pragma once

#include <QString>
#include <QDialog>

class PictureBoxWidget;
class QLabel;
class QPushButton;

class frmServicePack : public QDialog {
    Q_OBJECT
public:
    // installerFolder: the folder of the installer, where its cabinet lies.
    explicit frmServicePack(QString installerFolder, QWidget *parent = nullptr);

    QWidget *Picture1;
    QLabel *Image1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    PictureBoxWidget *picProg;
    QPushButton *cmdBack;
    QPushButton *cmdNext;
    QPushButton *cmdCancel;

    // The wizard state: 0 the next page is the welcome page, 1 the install, 10 done.
    int Step() const { return step_; }
    // The install is running (the window cannot be closed then).
    bool busy() const { return busy_; }

    // Closing (Cancel, Finish, Escape, the close box) ends the program, except while the install
    // runs: closing then would leave the program folder half replaced.
    void reject() override;

private:
    void cmdNext_Click();
    void ShowWelcome();
    void RunInstall();
    void drawProgress(double fraction);
    void abortPage();

    QString installerFolder_;
    int step_ = 0;
    bool busy_ = false;
};
