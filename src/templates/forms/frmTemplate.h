// The template library window: lists the templates of one template file, as the manager
// (rename, picture, description, remove, export, import), as the picker of one template, or as
// the chooser of templates to import from another file.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class SqlConnection;

class frmTemplate : public QDialog {
    Q_OBJECT
public:
    explicit frmTemplate(QWidget *owner = nullptr);
    ~frmTemplate() override;

    // Set before the window is shown: the file shown, and manager (true) or picker mode. A file
    // other than the program's template library opens in import mode.
    void setBazaDate(const QString &path) { bazaDate = path; }
    QString BazaDate() const { return bazaDate; }
    void setViewAllowed(bool manager) { viewAllowed = manager; }
    // The chosen template after the window closed: 0 when none was chosen.
    std::int32_t RetMachID() const { return retMachId; }
    QString RetMachName() const { return retMachName; }
    bool ImportMode() const { return importMode; }

    // Loads the window on its file and shows it modally. A file that cannot be opened shows
    // nothing and gives QDialog::Rejected.
    int exec() override;

    // Shows the program's template library modally over `owner`, as the manager or the picker;
    // the chosen template's id (0: none) and name.
    static std::int32_t ShowLibrary(QWidget *owner, bool manager, QString *chosenName = nullptr);

    void LoadTemplateList();
    void ActivareButoane();
    void UpDatePicture();
    void Export2Template();
    void ImportFromTemplate();

    void cmdRemove_Click();
    void cmdRename_Click();
    void cmdDescripition_Click();
    void cmdExport_Click();
    void cmdImport_Click();
    void cmdFinish_Click();
    void cmdCancel_Click();

    QTreeWidget *lvListView;
    QLabel *Image1;
    QPushButton *cmdRemove, *cmdRename, *cmdDescripition, *cmdExport, *cmdImport, *cmdFinish,
        *cmdCancel;
    QMenu *mnuListView;
    // The path of the other template file of the last export or import.
    QString OtherTemplateFile;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    // Takes `chosen` as the other template file; the program's own file is refused with a
    // message, since templates cannot be copied onto themselves.
    [[nodiscard]] bool chooseOtherFile(const QString &chosen);
    // Copies the chosen templates of the shown file into `templateFile`; a refusal is told.
    void copySelectedTo(const QString &templateFile);
    [[nodiscard]] bool Form_Load();
    void fitButtons();
    void Form_Unload();
    // The id in the third column of the current item, 0 when there is none.
    std::int32_t currentId() const;
    QList<std::int32_t> selectedIds() const;
    void showPicture(const QImage &picture);

    QString bazaDate;
    bool viewAllowed = false;
    bool importMode = false;
    bool finishPressed = false;
    std::int32_t retMachId = 0;
    QString retMachName;
    QImage picture;
    std::unique_ptr<SqlConnection> templateDatabase;
};
