// The add-connection dialog: collects the engine, server or Oracle service, database name (or
// Oracle user or file path) and display name of a new registration and tests the connection.
// It stores nothing itself; its caller stores what OK leaves in the result properties.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class LockedReads;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmAddDatabase : public QDialog {
    Q_OBJECT
public:
    explicit frmAddDatabase(QWidget *owner = nullptr);

    // The results. MName is "CaNcEl" after Cancel.
    int MServerID() const { return serverId; }
    QString MLumavexName() const { return displayName; }
    QString MName() const { return name; }
    QString MService() const { return service; }

    // Lists the local SQL Server's measurement databases in Combo2.
    void FillCombo2LocalDatabase();

    void Combo1_Click();
    void cmdBrowse_Click();
    // The connection test; its outcome stays in the result panel until a field is edited.
    void TT_Click();
    // Accepts the fields once their connection has passed the test.
    void cmdOK_Click();
    void cmdCancel_Click();

    // Escape and the window's close box cancel.
    void reject() override;

    QGroupBox *Frame1;
    QLabel *SerTip;
    QComboBox *Combo1;   // the engines, each with its ServerID
    QLabel *Label1;
    QLineEdit *Text1;    // server or Oracle service
    QPushButton *cmdBrowse;
    QLabel *Label4;
    QLabel *Label2;
    QLineEdit *Text2;    // database name, Oracle user or file path
    QComboBox *Combo2;   // the local server's databases, in Text2's place
    QLabel *Label3;
    QLineEdit *Text3;    // display name
    QPushButton *TT;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QGroupBox *resultPanel;
    QPlainTextEdit *Text6;
    QLabel *imgSrv1;

private:
    void Form_Load();
    // The engines of the registry in Combo1, the file engine chosen; a read another program's
    // lock refused is told in the result panel and runs again at the user's next action here.
    void fillEngines();
    void keepLabelColumnWidth();
    int selectedServerId() const;
    // A field was edited: the result of an earlier test no longer holds.
    void forgetResult();
    void showResult(const QString &caption, const QString &text);
    void updateButtons();
    [[nodiscard]] bool runTest();

    int serverId = 0;
    QString displayName;
    QString name;
    QString service;
    bool listing = false;      // the local databases are being listed
    bool testPassed = false;   // the fields as they stand passed the test
    // Why the last test tried no connection (the registry did not give the engine's driver);
    // nullopt when it tried one.
    std::optional<QString> untested;
    // Why the engines could not be read (another program's lock); empty once they were.
    QString enginesUnread;
    LockedReads *lockedReads;
};
