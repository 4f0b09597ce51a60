/*
 * Builds the up-down control from two auto-repeating arrow buttons that step the number in the
 * buddy text box. The buddy's text is the only place the value is kept. Each step reads the text
 * back through value(), adds the increment, and writes the result with setValue(); both ends hold
 * it inside the range.
 */
#include "platform/windows/forms/up_down.h"

#include "platform/vb/vb_numbers.h"

#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>

UpDown::UpDown(QLineEdit *buddyBox, int minimum, int maximum, QWidget *parent, int step)
    : QWidget(parent), buddy(buddyBox), low(std::min(minimum, maximum)),
      high(std::max(minimum, maximum)), increment(step)
{
    up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {up, down}) {
        button->setAutoRepeat(true);
        // Without focus, clicking an arrow leaves the keyboard focus where it was, such as in the
        // buddy.
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

int UpDown::value() const
{
    const double number = VB::roundHalfEven(VB::val(buddy->text()));
    // A reading that is infinite or no number gives the minimum, since converting it to int would
    // not give a value inside the range.
    if (!std::isfinite(number))
        return low;
    return int(std::clamp(number, double(low), double(high)));
}

void UpDown::setValue(int value) { buddy->setText(QString::number(std::clamp(value, low, high))); }

void UpDown::stepBy(int steps)
{
    // A disabled control ignores steps, including calls made from code rather than from the
    // arrows.
    if (!isEnabled())
        return;
    setValue(value() + steps * increment);
}

void UpDown::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The height is split with the odd pixel going to the lower arrow: a height of 21 gives the up
    // arrow 10 pixels and the down arrow 11.
    const int half = height() / 2;
    up->setGeometry(0, 0, width(), half);
    down->setGeometry(0, half, width(), height() - half);
}
