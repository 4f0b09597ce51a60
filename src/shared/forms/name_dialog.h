// The base of the small modal dialogs in which the user types one name (frmEditItem,
// frmRouteTip): the name box, OK and Cancel, and the result that outlives the window.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;
class QPushButton;

class NameDialog : public QDialog {
    Q_OBJECT
public:
    // The result: the name exactly as typed after OK, or "CaNcEl" after Cancel, Escape, the
    // close box, or OK on a blank name. It outlives the window's closing; the next showing
    // resets it.
    QString RetValue() const { return result; }
    // The offered name, shown in the caption and, selected, in the box; read when the window
    // shows.
    void setEditString(const QString &text) { editString = text; }
    // What the user typed at an earlier showing whose store was refused: the box holds it, selected,
    // in place of the offered name, which stays in the caption.
    void setTypedText(const QString &text) { typedText = text; }

    // The caption of a showing that offers `offered`: message 93, `separator` and the name.
    static QString captionFor(const QString &separator, const QString &offered);

    QLineEdit *Text1;
    QPushButton *Command1;   // OK, the default button
    QPushButton *Command2;   // Cancel, also Escape

protected:
    // `name` is the window's object name; the dialog places its controls itself.
    NameDialog(const QString &name, QWidget *owner);

    void showEvent(QShowEvent *event) override;
    // Runs before each showing: the texts, the size, and the result reset.
    virtual void Form_Load() = 0;
    // The buttons' texts (OK's in the spelling `ok`) and the caption, message 93, `separator`
    // and the offered name; resets the result.
    void loadTexts(const QString &ok, const QString &separator);

    QString editString;
    std::optional<QString> typedText;
    QString result;
    // The most characters a name may have, 0 for no limit. OK on a longer name tells the user
    // so and keeps the dialog open.
    int nameLimit = 0;

private:
    void Form_Activate();
    void Command1_Click();
    void Command2_Click();
};
