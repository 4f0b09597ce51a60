// The firmware loader's one window: the image to load, the instrument found on the converter,
// the load with its status texts and progress bar, and the check-value file of an image.
#pragma once

#include "instrument/link/frame_link.h"
#include "loader/loader_sequence.h"

#include <QLabel>
#include <QWidget>

class MonotonicClock;
class PictureBoxWidget;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class UsbSerial;

// A picture that reports a click on it.
class LoaderPicture : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class frmProgLoader : public QWidget, private LoaderSequence::View {
    Q_OBJECT
public:
    frmProgLoader(UsbSerial &device, MonotonicClock &clock, QWidget *parent = nullptr);
    ~frmProgLoader() override;

    // Start-up: caption, the chosen image (the newest of the image folder first), the window
    // shown, then the instrument connected. False when the program had to end at once (the
    // converter library is missing); the window is then closed.
    [[nodiscard]] bool Form_Load();

    void USBConnection(bool showMsgBox);
    void Connect2DRAVON();
    void cmdLoad_Click();
    void cmdBrowse_Click();
    void MakeCRC_FILE();

    int InstrumentMode = 0;
    bool TransferRunning = false;
    bool AbortRequested = false;
    QString ImageFile;
    QString InstrumentSerial = QStringLiteral("(Unknown)");

    QGroupBox *Frame1, *Frame2;
    QLabel *lblFile, *Label1, *Label2;
    QLineEdit *txtFile, *txtSerialNo, *txtSoftware;
    LoaderPicture *Image1;
    QPlainTextEdit *txtMessage;
    PictureBoxWidget *picProg1;
    QToolButton *cmdOpen, *cmdTryAgain, *cmdLoad, *cmdAbort, *cmdExit;
    QPushButton *cmdBrowse;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void txtFile_Change(const QString &text);
    void setIdle(bool idle);
    // Once the instrument is identified, Load waits for an image file: it is offered while the
    // file box names an existing file that no load has refused since it was chosen, and the
    // status box says which step is next (at the identification, and whenever the offer
    // changes).
    void offerLoad(bool justIdentified);

    // LoaderSequence::View.
    void showMessage(const QString &text) override;
    void drawProgress(float fraction, const QString &text) override;
    bool abortRequested() const override { return AbortRequested; }
    void setWaitCursor(bool on) override;

    UsbSerial &device;
    InstrumentLink link;
    bool deviceOpen = false;
    bool waitCursor = false;
    bool identified = false;   // the instrument answered the identification; no load since
    QString refusedFile;       // the file the last load refused, until another is chosen
};
