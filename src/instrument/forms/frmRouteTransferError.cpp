/*
 * A modal report dialog for route transfers: read-only report text, a centred question line, and
 * Ok and Cancel buttons that store "OK" or "Cancel" before closing. ShowReport builds a fresh
 * dialog for each call, fills it, enables Cancel on request, and returns RetValue after exec. When
 * a Presenter is installed, ShowReport calls it and shows no dialog.
 */
#include "instrument/forms/frmRouteTransferError.h"

#include "platform/windows/twips.h"
#include "shared/translation.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

frmRouteTransferError::Presenter &reportPresenter()
{
    // Built on first use and empty until setPresenter is called; an empty std::function tests
    // false, so ShowReport falls back to the dialog.
    static frmRouteTransferError::Presenter installed;
    return installed;
}

} // namespace

frmRouteTransferError::frmRouteTransferError(QWidget *owner) : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(Twips::pixelsX(6435), Twips::pixelsY(3720));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setWindowTitle(ModShare::TranslateMessage(QStringLiteral("Route transfer communication report"), 451));
    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    Text1->setGeometry(Twips::toPixels(120, 120, 6075, 2280));
    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignCenter);
    // Plain text, so a question is never read as rich text.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(Twips::toPixels(120, 2460, 6075, 300));
    cmdOK = new QPushButton(ModShare::TranslateMessage(QStringLiteral("Ok"), 91), this);
    cmdOK->setGeometry(Twips::toPixels(1560, 2880, 1335, 375));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(ModShare::TranslateMessage(QStringLiteral("Cancel"), 92), this);
    cmdCancel->setGeometry(Twips::toPixels(3360, 2880, 1335, 375));
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        retValue = QStringLiteral("OK");
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        retValue = QStringLiteral("Cancel");
        reject();
    });
}

void frmRouteTransferError::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Clicking Ok gives "OK". QDialog's own Escape would reject the dialog and leave "CANCEL".
        cmdOK->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmRouteTransferError::setPresenter(Presenter p)
{
    // Passing an empty presenter brings the dialog back.
    reportPresenter() = std::move(p);
}

QString frmRouteTransferError::ShowReport(QWidget *owner, const QString &text,
                                          const QString &question, bool cancelEnabled)
{
    if (reportPresenter())
        return reportPresenter()(text, question, cancelEnabled);
    frmRouteTransferError dialog(owner);
    dialog.Text1->setPlainText(text);
    dialog.Label1->setText(question);
    dialog.cmdCancel->setEnabled(cancelEnabled);
    // exec's result is not used; the answer is retValue, which stays "CANCEL" when the dialog is
    // closed from its frame.
    dialog.exec();
    return dialog.RetValue();
}
