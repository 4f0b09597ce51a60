// The machine picture window: one picture as large as the window allows, either the stored
// picture of a machine of the active database (Nr) or a picture another window hands it.
#pragma once

#include "shared/notepad_machine.h"

#include <QImage>
#include <QWidget>
#include <cstdint>

class QLabel;

class frmPictView : public QWidget, public MachinePictureWindow {
    Q_OBJECT
public:
    // The one window, created hidden on first use.
    static frmPictView &instance();
    // The window when it is loaded, else null.
    static frmPictView *loaded();
    ~frmPictView() override;

    // The machine whose picture was loaded last; 0 when none. Writing another machine loads its
    // picture from the active database (and its stored size); writing the same one does nothing.
    std::int32_t Nr() const override { return nr; }
    void setNr(std::int32_t machineId) override;
    // The bytes stored for the picture of machine Nr (0 when its row was not found or there is
    // no open database).
    std::int32_t FileSize() const { return fileSize; }

    // The picture shown (null: none), as the template windows put it in directly.
    const QImage &picture() const { return image; }
    void setPicture(const QImage &picture);

    // Fits the picture into the window: the full height in a window at least as wide as tall,
    // else the full width, centred.
    void RePaint_Image1();

    QLabel *Image1;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit frmPictView(QWidget *parent = nullptr);

    std::int32_t nr = 0;
    std::int32_t fileSize = 0;
    QImage image;
};
