// The create-database wizard: engine and administrator login, the new database's name, folder
// and display name, a summary, then the creation on the chosen engine and its registration.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmCreateDatabase : public QDialog {
    Q_OBJECT
public:
    explicit frmCreateDatabase(QWidget *owner = nullptr);

    int CurrentPage = 1;
    int FirstPage = 2;

    QGroupBox *fpage1[5] = {};   // pages 1 to 4; index 0 unused
    QPlainTextEdit *TextComment01;
    QCheckBox *Check1;
    QLabel *imgSvr1;
    QLabel *Label7;
    QComboBox *Combo1;
    QLabel *lblSrvName;
    QLineEdit *txtServer;
    QLabel *LabelUser;
    QLineEdit *TextUser;
    QLabel *LabelPass;
    QLineEdit *TextPass;
    QLabel *imgSvr2;
    QLabel *lblDBName;
    QLineEdit *txtDBName;
    QLabel *lblPath;
    QLineEdit *txtPath;
    QLabel *Alias;
    QLineEdit *txtAlias;
    QPlainTextEdit *txtLog;
    QPushButton *cmdHelp;
    QPushButton *cmdBack;
    QPushButton *cmdNext;
    QPushButton *cmdClose;

    // Cancel and Esc close the wizard, but never while a creation runs.
    void reject() override;

protected:
    // F1, also sent by the help button, opens the program's help file.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Combo1_Click();
    void keepOneWidth();
    void cmdNext_Click();
    void cmdBack_Click();
    void showPage(int page);
    bool cueWhenEmpty(QLineEdit *field);
    bool displayNameIsTaken();
    void createDatabase();
    int selectedEngine() const;

    QString m_nextTag;   // "OK" once the summary is shown
    bool m_creating = false;
};
