// The modal dialog for the name and kind of a new point: vibration, temperature, speed or
// manual-entry point.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;

class frmNewPoint : public QDialog {
    Q_OBJECT
public:
    explicit frmNewPoint(QWidget *owner = nullptr);

    // The initial name, read when the window shows.
    void setEditString(const QString &text) { editString = text; }
    // What the user typed and chose at an earlier showing whose store was refused: the box and
    // the options hold them in place of the initial name and the vibration point, and TipPunct
    // starts from that kind; the initial name stays in the caption.
    void setTyped(const QString &name, std::uint8_t pointKind) { typed = Typed{name, pointKind}; }
    // The typed text unchanged after OK, or "CaNcEl" after Cancel, the close box, or OK on a
    // blank name.
    QString RetValue() const { return result; }
    // The chosen point kind (0 vibration, 1 manual entry, 2 temperature, 3 speed): 0 after
    // showing (or the kind chosen before, see setTyped), then the option last chosen, also when
    // the dialog was cancelled.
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

    QRadioButton *optionOfKind(std::uint8_t pointKind) const;

    std::array<QRadioButton *, 4> optionsByKind{};   // the option of each point kind

    struct Typed {
        QString name;
        std::uint8_t kind = 0;
    };
    QString editString;
    std::optional<Typed> typed;
    QString result;
    std::uint8_t kind = 0;
    int nameLimit = 0;
};
