// The up-down control: two arrow buttons joined to a text box (its buddy), which shows the
// control's value. The arrows step the value within its range; a value typed into the buddy is
// where the next step starts from.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit *buddy, int minimum, int maximum, QWidget *parent = nullptr,
           int increment = 1);

    // The buddy's number held inside the range (the minimum when the buddy holds none).
    int value() const;
    // Writes a value, held inside the range, into the buddy.
    void setValue(int value);
    int minimum() const { return low; }
    int maximum() const { return high; }

    // One click on an arrow: up for a positive count, down for a negative one.
    void stepBy(int steps);

    QToolButton *upButton() const { return up; }
    QToolButton *downButton() const { return down; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLineEdit *buddy;
    QToolButton *up;
    QToolButton *down;
    int low;
    int high;
    int increment;
};
