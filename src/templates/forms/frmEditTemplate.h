// The dialog in which the user edits one template's name, short description and picture. It
// edits copies and hands them back; the caller stores them.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class frmEditTemplate : public QDialog {
    Q_OBJECT
public:
    explicit frmEditTemplate(QWidget *owner = nullptr);

    // Starting values, set before every showing.
    void setEditNameString(const QString &name) { editName = name; }
    void setEditNoteString(const QString &note) { editNote = note; }
    // The stored picture bytes; nullopt when the template has none.
    void setEditPictureString(const std::optional<QByteArray> &bytes) { pictureValue = bytes; }

    // The results: the texts as typed, the picture (the starting one or the chosen file's
    // bytes), and whether the dialog was closed with OK.
    QString RetValueName() const { return editName; }
    QString RetValueNote() const { return editNote; }
    std::optional<QByteArray> RetValueFile() const { return pictureValue; }
    bool RetValue() const { return accepted; }

    // Loads the captions, texts and picture, shows the dialog modally; RetValue after.
    int exec() override;

    // Browse: a picture file chosen through the prompter becomes the picture value.
    void Command3_Click();

    QLabel *lblName, *lblDescription, *Image1;
    QLineEdit *Text1, *Text2;
    QPushButton *Command1, *Command2, *Command3;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void showPicture(const QImage &picture);

    QString editName, editNote;
    std::optional<QByteArray> pictureValue;
    QImage shown;
    bool accepted = false;
};
