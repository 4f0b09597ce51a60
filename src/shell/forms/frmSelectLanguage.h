// The first-run language choice: offers the languages of the messages database and writes the
// chosen one into Tavrel.ini before translation starts.
#pragma once

#include "shared/translation.h"

#include <QDialog>
#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmSelectLanguage : public QDialog {
    Q_OBJECT

public:
    explicit frmSelectLanguage(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    std::array<QRadioButton *, 6> Option1;
    QPushButton *Command1;
    QLabel *Image1;

    // Names the options after the languages of the messages database and enables those that
    // are translated; without a readable database only the first, "English", is on offer. A
    // database another program holds locked is told, and the user reads it again or goes on
    // in English.
    void Form_Load();
    // Writes the chosen language (1 to 6, 0 when none is chosen) as [General] "Language" of
    // Tavrel.ini and closes the window.
    void Command1_Click();

    // The window has no close box: only its OK button closes it.
    void reject() override;

private:
    // The rows of the database, or nullopt; a lock is told and read again as long as the user
    // asks to retry.
    [[nodiscard]] std::optional<ModShare::LanguageRows> readLanguageRows(const QString &database);
    void offerEnglishOnly();
};
