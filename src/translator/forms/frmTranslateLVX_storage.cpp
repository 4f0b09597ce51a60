// The translators' grid and its database: reading the names and the messages, again at the
// user's next click while another program's lock keeps them out, writing what was typed, and
// what closing does with texts the database refuses.
#include "translator/forms/frmTranslateLVX.h"

#include "platform/windows/prompter.h"
#include "shared/busy_pointer.h"
#include "translator/message_table_model.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <tuple>

bool frmTranslateLVX::readMessages()
{
    Connection *connection = state.MessagesConnection.get();
    QString error = QStringLiteral("The messages database is not open.");
    {
        BusyPointer hourglass;
        // One statement that meets the lock waits; the one after it in this action gives up at
        // once.
        if (!storedNames && connection) {
            storedNames = modTranslate::readLanguageNames(*connection);
            if (storedNames) {
                namesAsRead.clear();
                for (int k = 0; k < 6; ++k) {
                    if (storedNames->value(k).isValid())
                        Text1[k]->setText(storedNames->value(k).toString());
                    namesAsRead << Text1[k]->text();
                }
            } else {
                error = connection->lastError();
            }
        }
        if (!model->isLoaded() && !model->load() && storedNames)
            error = model->lastError();
    }
    const bool read = storedNames && model->isLoaded();
    UnreadNotice->setText(read ? QString() : modTranslate::unreadMessage(error));
    showReadState();
    return read;
}

// The grid and the name boxes wait for what they show: typing into names or cells that were
// never read would put them over the database's own at the next write.
void frmTranslateLVX::showReadState()
{
    const bool read = storedNames && model->isLoaded();
    DataGrid1->setEnabled(read);
    for (int k = 2; k <= 6; ++k)
        Text1[k - 1]->setReadOnly(!read);
    UnreadNotice->setGeometry(DataGrid1->geometry());
    UnreadNotice->setVisible(!read);
    UnreadNotice->raise();
    if (!read) {
        qApp->installEventFilter(this);
        RefreshFrameFind();
        return;
    }
    qApp->removeEventFilter(this);
    layOutColumns();
}

// Once, when the window is first on the screen: later tries say so in the notice alone.
void frmTranslateLVX::tellUnread()
{
    if (unreadTold || !UnreadNotice->isVisible())
        return;
    unreadTold = true;
    prompter().message(UnreadNotice->text(), MsgButtons::OK, MsgIcon::Exclamation);
}

void frmTranslateLVX::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!unreadTold && UnreadNotice->isVisible())
        QTimer::singleShot(0, this, &frmTranslateLVX::tellUnread);
}

bool frmTranslateLVX::eventFilter(QObject *watched, QEvent *event)
{
    const bool click = event->type() == QEvent::MouseButtonPress;
    const auto *key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
    const bool enter = key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
    auto *widget = qobject_cast<QWidget *>(watched);
    if ((click || enter) && !rereadQueued && !closed && widget && widget->window() == this) {
        // After the click has done its own work: the read may wait for the lock.
        rereadQueued = true;
        QTimer::singleShot(0, this, [this] {
            rereadQueued = false;
            if (!closed)
                std::ignore = readMessages();   // the notice says what is still unread
        });
    }
    return QWidget::eventFilter(watched, event);
}

void frmTranslateLVX::storeLeftRow()
{
    if (closed || !model->hasUnsavedEdits())
        return;
    bool stored;
    {
        BusyPointer hourglass;
        stored = model->storeEdits();
    }
    if (stored || unsavedTellQueued)
        return;
    // Told once the click or key that moved the row has done its work.
    unsavedTellQueued = true;
    QTimer::singleShot(0, this, [this] {
        unsavedTellQueued = false;
        if (model && model->hasUnsavedEdits())
            prompter().message(modTranslate::unsavedEditsMessage(model->lastError()), MsgButtons::OK,
                               MsgIcon::Exclamation);
    });
}

QStringList frmTranslateLVX::boxTexts() const
{
    QStringList texts;
    for (QLineEdit *box : Text1)
        texts << box->text();
    return texts;
}

bool frmTranslateLVX::storeBeforeClosing()
{
    Connection *connection = state.MessagesConnection.get();
    if (!connection)
        return true;
    bool namesStored = true;
    bool editsStored;
    {
        BusyPointer hourglass;
        // Names that were never read are not written: the boxes do not hold them. The names and
        // the texts are written apart, so that the texts are known stored only once their own
        // commit succeeded; after a lock the second write gives up at once.
        if (storedNames) {
            QStringList names;
            for (const QString &text : boxTexts())
                names << modTranslate::storedLanguageName(text);
            namesStored = modTranslate::writeLanguageNames(*connection, names);
            if (namesStored) {
                storedNames = QVariantList(names.begin(), names.end());
                namesAsRead = boxTexts();
            }
        }
        editsStored = model->storeEdits();
    }
    if (namesStored && editsStored)
        return true;
    const bool typed = model->hasUnsavedEdits() || (storedNames && boxTexts() != namesAsRead);
    if (!typed)
        return true;
    // Closing would lose what was typed: the user decides, and No (the default) keeps the
    // window with the texts, to be written at the next row left or the next close.
    const QString error = namesStored ? model->lastError() : connection->lastError();
    if (prompter().message(modTranslate::unsavedAtCloseMessage(error), MsgButtons::YesNo,
                           MsgIcon::Exclamation, 2)
        != MsgResult::Yes)
        return false;
    model->discardEdits();
    return true;
}

std::optional<QVariantList> frmTranslateLVX::namesAtClose()
{
    // Names the window never read are read now, for the language dialog.
    if (!storedNames && state.MessagesConnection)
        storedNames = modTranslate::readLanguageNames(*state.MessagesConnection);
    return storedNames;
}
