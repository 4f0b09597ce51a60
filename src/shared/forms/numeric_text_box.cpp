#include "shared/forms/numeric_text_box.h"

#include "shared/numeric_key.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace modGeneral {

namespace {

// The character a key press types, as the classic key-press event saw it; -1 when the key
// types none, or only a control character other than backspace.
int typedCharacter(const QKeyEvent &event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return -1;
    const int code = text.at(0).unicode();
    if (code < 32 && code != 8)
        return -1;
    return code;
}

// Whether a focus change moves the focus between controls. The window losing or regaining
// activation, or a popup menu opening over the box, neither enters nor leaves the box.
bool movesBetweenControls(const QEvent &event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent &>(event).reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

class NumericTextBoxFilter : public QObject {
    Q_OBJECT
public:
    explicit NumericTextBoxFilter(QLineEdit *box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != box_)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            int key = typedCharacter(*static_cast<QKeyEvent *>(event));
            if (key < 0)
                return false;
            FilterNumericKey(key);
            return key == 0;
        }
        case QEvent::FocusIn:
            if (!movesBetweenControls(*event))
                return false;
            // The box takes the focus first, so that its own handling cannot undo the selection.
            box_->event(event);
            SelectAllText(box_);
            // A click that gives the focus places the cursor after this; select again once it
            // has, so that typing replaces the text however the box was entered.
            if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
                QTimer::singleShot(0, box_, [box = box_] {
                    if (box->hasFocus())
                        SelectAllText(box);
                });
            return true;
        case QEvent::FocusOut:
            if (!movesBetweenControls(*event))
                return false;
            box_->event(event);
            ValidateNumericText(box_);
            return true;
        default:
            return false;
        }
    }

private:
    QLineEdit *box_;
};

} // namespace

void FilterNumericKey(int &keyAscii)
{
    if (IsNumericKey(keyAscii))
        return;
    keyAscii = 0;
    QApplication::beep();
}

void SelectAllText(QWidget *control)
{
    if (auto *line = qobject_cast<QLineEdit *>(control))
        line->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
        spin->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto *text = qobject_cast<QTextEdit *>(control))
        text->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->selectAll();
}

bool ValidateNumericText(QLineEdit *box)
{
    if (!box || box->text().isEmpty())
        return false;
    if (NumericBoxValue(box->text()))
        return true;
    box->selectAll();
    box->setFocus();
    return false;
}

void MakeNumericTextBox(QLineEdit *box)
{
    if (box)
        box->installEventFilter(new NumericTextBoxFilter(box));
}

} // namespace modGeneral

#include "numeric_text_box.moc"
