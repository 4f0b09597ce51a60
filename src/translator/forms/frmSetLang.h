// The dialog that sets the main program's default language when the translators' grid closes;
// closing it in any way writes the choice into Tavrel.ini.
#pragma once

#include "translator/translator_start.h"

#include <QDialog>
#include <QVariantList>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSetLang : public QDialog {
    Q_OBJECT
public:
    // `names`: the six language names as stored (an invalid value leaves its box empty);
    // nullopt when the database could not be read, which the boxes then say.
    frmSetLang(modTranslate::EditorState &state, const std::optional<QVariantList> &names,
               QWidget *owner);

    QRadioButton *option(int k) const { return Option1[k - 1]; }
    QLineEdit *nameBox(int k) const { return Text1[k - 1]; }
    QLabel *fileLabel() const { return Label3; }
    QLabel *keyLabel() const { return Label5; }
    QPushButton *okButton() const { return Command1; }

    void done(int result) override;

private:
    void showChoice(int k);

    modTranslate::EditorState &state;
    std::array<QRadioButton *, 6> Option1{};
    std::array<QLineEdit *, 6> Text1{};
    QLabel *Label3;
    QLabel *Label5;
    QPushButton *Command1;
};
