// The start menu of the installation CD: a borderless window cut to its picture's outline,
// with the general text, four picture buttons that start the installers, and the maker's
// contact block.
#pragma once

#include "autorun/menu_actions.h"
#include "autorun/menu_pictures.h"
#include "autorun/menu_text.h"

#include <QLabel>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <array>

namespace AutorunWatch {
class InstallerWindows;
}

namespace Autorun {

// A picture button of the menu; it reports the pointer to the window that owns it.
class PictureButton : public QLabel {
    Q_OBJECT
public:
    PictureButton(int index, QWidget *parent);
    int index() const { return number; }
    QString sectionText;

signals:
    void hovered(int index);
    void pressed(int index);
    void released(int index);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int number;
};

// A label that reports pointer moves and clicks.
class PointerLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void moved();
    void clicked();

protected:
    // A press on a label is the label's own: it never starts a drag of the window.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class Form1 : public QWidget {
    Q_OBJECT
public:
    // The menu of the program in `programFolder`, reading its Autorun.txt there. `windows` is
    // what the installer window watch works on; none: no watch.
    explicit Form1(const QString &programFolder, AutorunWatch::InstallerWindows *windows = nullptr,
                   QWidget *parent = nullptr);

    // The general title and description back in the window caption and the labels.
    void PrintGeneral();
    // Draws a button in a look; viewTool also shows its description.
    void ShowButton(AutorunPictures::Look tip, PictureButton *inImage, bool viewTool);
    // The highlighted button back to normal and the web label to normal weight.
    void DeactivateActiveButton();
    // Runs the action of a button number: 1 to 3 start an installer, 4 ends the menu.
    void GoExecute(int button);

    PictureButton *button(int index) const { return Image1[index - 1]; }
    QLabel *title() const { return Label2; }
    QLabel *description() const { return Label1; }
    QLabel *webLabel() const { return Label6; }
    int activeButton() const { return ActiveButton; }
    const AutorunActions::ProgramStarter &starter() const { return programs; }

    // The maker's web page that the web label opens.
    static const QString MakerWebPage;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeControls();
    void readMenu();
    void watchInstallers();

    QString folder;
    QImage picture;
    QString GeneralText;
    int ActiveButton = 0;
    bool VistaOrLater = false;
    QPoint DragStartCursor;
    QPoint DragStartWindow;

    PointerLabel *Label1;
    PointerLabel *Label2;
    std::array<PictureButton *, 4> Image1{};
    PointerLabel *Label3;
    PointerLabel *Label6;
    PointerLabel *Label5;
    PointerLabel *Label4;
    PointerLabel *Label7;
    QTimer Timer1;
    AutorunActions::ProgramStarter programs;
    AutorunWatch::InstallerWindows *installerWindows;
};

} // namespace Autorun
