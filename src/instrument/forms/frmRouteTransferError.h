// The route transfer report dialog: the outcome of a transfer, or a question about it answered
// with "Ok" or "Cancel".
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmRouteTransferError : public QDialog {
public:
    explicit frmRouteTransferError(QWidget *owner = nullptr);

    // "CANCEL" from loading on, "OK" after Ok, "Cancel" after Cancel.
    QString RetValue() const { return retValue; }

    QPlainTextEdit *Text1;
    QLabel *Label1;
    QPushButton *cmdOK, *cmdCancel;

    // Shows a fresh dialog modally with the text, the question line (empty for none) and
    // Cancel enabled or not; its RetValue.
    static QString ShowReport(QWidget *owner, const QString &text, const QString &question,
                              bool cancelEnabled);
    // Answers in place of the dialog (tests): text, question, whether Cancel is enabled.
    using Presenter =
        std::function<QString(const QString &text, const QString &question, bool cancelEnabled)>;
    static void setPresenter(Presenter presenter);

protected:
    // Escape presses Ok, as Enter does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString retValue = QStringLiteral("CANCEL");
};
