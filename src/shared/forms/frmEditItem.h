// The small modal dialog in which the user types one name: the name of a new plant, machine or
// direction, or the new name of any tree item, a route or a registered database.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class frmEditItem : public QDialog {
    Q_OBJECT
public:
    explicit frmEditItem(QWidget *owner = nullptr);

    // The result: the text exactly as typed after OK, or "CaNcEl" after Cancel, Escape, the
    // close box, or OK on a blank name. It outlives the window's closing; the next showing
    // resets it.
    QString RetValue() const { return result; }
    // The initial text of the box, also named in the caption; read when the window shows.
    void setEditString(const QString &text) { editString = text; }
    // A caption name, kept when it is not blank. The caption is built from message 93 and the
    // initial text alone: no caller names another.
    void setCapName(const QString &name);
    QString CapName() const { return capName; }

    // The most characters a name may have, 0 (the default) for no limit. OK on a longer name
    // tells the user so and keeps the dialog open.
    void setNameLimit(int characters) { nameLimit = characters; }

    // Sets the initial text, shows the dialog modally over its owner and returns the result.
    static QString Ask(const QString &initialText, QWidget *owner, int nameLimit = 0);

    QLineEdit *Text1;
    QPushButton *Command1;   // OK, the default button
    QPushButton *Command2;   // Cancel, also Escape

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void fitCaption();
    void Command1_Click();
    void Command2_Click();

    QString editString;
    QString capName;
    QString result;
    int nameLimit = 0;
};
