// A widget that shows a PictureBox's drawing and keeps the picture the size of the widget.
#pragma once

#include "platform/views/picture_box.h"

#include <QWidget>

class PictureBoxWidget : public QWidget {
    Q_OBJECT
public:
    explicit PictureBoxWidget(QWidget *parent = nullptr);

    PictureBox &picture() { return picture_; }
    const PictureBox &picture() const { return picture_; }

    // Places the box in twips of its parent. The picture takes the new size at once, also
    // while the widget is hidden (a hidden widget gets its resize event only when shown).
    void Move(double left, double top, double width, double height);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PictureBox picture_;
};
