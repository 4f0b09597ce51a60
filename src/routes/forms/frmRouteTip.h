// The small modal dialog in which the user names a new route or filter.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class frmRouteTip : public QDialog {
    Q_OBJECT
public:
    explicit frmRouteTip(QWidget *owner = nullptr);

    // The result: the name exactly as typed after OK, or "CaNcEl" after Cancel, Escape, the
    // close box, or OK on a blank name. It outlives the window's closing; each showing resets it.
    QString RetValue() const { return result; }
    // The offered name, shown in the caption and, selected, in the box; kept between showings.
    void setEditString(const QString &text) { editString = text; }
    // The kind of the new entry: always 0.
    int RetTip() const { return retTip; }

    // Offers a name, shows the dialog modally over its owner and returns the result.
    static QString Ask(const QString &offeredName, QWidget *owner);

    QLineEdit *Text1;
    QPushButton *Command1;   // OK, the default button
    QPushButton *Command2;   // Cancel, also Escape

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Command1_Click();
    void Command2_Click();

    QString editString;
    QString result;
    int retTip = 0;
};
