// The small borderless window with one progress picture, for operations without a window.
#pragma once

#include <QWidget>

class PictureBoxWidget;

class frmP : public QWidget {
    Q_OBJECT
public:
    explicit frmP(QWidget *parent = nullptr);

    // The picture the operation draws its bar into.
    PictureBoxWidget *Picture1;

    // Keeps Picture1 inside the window with a margin of two pixels on every side.
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent *event) override;
};
