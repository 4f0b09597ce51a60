// The modal dialog for the name and kind of a new point: vibration, temperature, speed or
// manual-entry point.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QLineEdit;
class QPushButton;
class QRadioButton;

class frmNewPoint : public QDialog {
    Q_OBJECT
public:
    explicit frmNewPoint(QWidget *owner = nullptr);

    // The initial name, read when the window shows.
    void setEditString(const QString &text) { editString = text; }
    // The typed text unchanged after OK, or "CaNcEl" after Cancel, the close box, or OK on a
    // blank name.
    QString RetValue() const { return result; }
    // The chosen point kind (0 vibration, 1 manual entry, 2 temperature, 3 speed): 0 after
    // showing, then the option last chosen, also when the dialog was cancelled.
    std::uint8_t TipPunct() const { return kind; }
    // The most characters a name may have, 0 (the default) for no limit. OK on a longer name
    // tells the user so and keeps the dialog open.
    void setNameLimit(int characters) { nameLimit = characters; }

    QLineEdit *Text1;
    QRadioButton *optVibration;
    QRadioButton *optTemperature;
    QRadioButton *optSpeed;
    QRadioButton *optManualEntry;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();

    QString editString;
    QString result;
    std::uint8_t kind = 0;
    int nameLimit = 0;
};
