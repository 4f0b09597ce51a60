// The splash window of the main program: it runs the start-up steps once, with their progress
// on its bar, and closes itself when they are done.
#pragma once

#include "shell/start_program.h"

#include <QDialog>
#include <QImage>

class PictureBoxWidget;
class QLabel;

class frmSplash : public QDialog {
    Q_OBJECT

public:
    explicit frmSplash(modGeneral::StartupHooks hooks, QWidget *parent = nullptr);

    QLabel *lblSP;        // the service pack of the installation
    QLabel *lblWindows7;
    PictureBoxWidget *Picture1;   // the progress bar of the start-up steps

    // Shows the service pack and arms the start-up steps for the first activation.
    void Form_Load();
    // The first activation runs the start-up steps and closes the window; later ones do nothing.
    void Form_Activate();

    // The start-up steps ran to their end; false when they stopped for want of Tavrel.dat.
    bool Started() const { return started; }

    // Only the end of the start-up steps closes the window.
    void reject() override;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showProgress(float fraction, const QString &text);

    modGeneral::StartupHooks hooks;
    QImage picture;   // the background, whose outline the window takes
    bool firstActivation = false;
    bool started = false;
};
