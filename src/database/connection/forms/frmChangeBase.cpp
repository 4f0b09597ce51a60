#include "database/connection/forms/frmChangeBase.h"

#include "database/connection/active_database_change.h"
#include "database/connection/forms/registration_list.h"
#include "database/connection/forms/server_picture.h"
#include "database/connection/registry_lists.h"
#include "shared/busy_pointer.h"
#include "shared/forms/locked_reads.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/windows/forms/named_controls.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using ModShare::TranslateMessage;
using NamedControls::button;

} // namespace

frmChangeBase::frmChangeBase(QWidget *owner, std::function<void()> afterChange)
    : QDialog(owner, NamedControls::fixedDialog()),
      changed(std::move(afterChange)), lockedReads(new LockedReads(*this))
{
    setObjectName(QStringLiteral("frmChangeBase"));
    setModal(true);

    lvListView = RegistrationList::Create(this);
    connect(lvListView, &ListItemsView::rowDoubleClicked, this, &frmChangeBase::cmdChange_Click);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ServerPicture::Draw(QSize(Twips::pixelsX(900), Twips::pixelsY(1300))));
    Image1->setAlignment(Qt::AlignCenter);
    cmdCancel = button(this, "cmdCancel");
    cmdChange = button(this, "cmdChange");
    cmdChange->setDefault(true);
    cmdFinish = button(this, "cmdFinish");
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel reads nothing.
    lockedReads->passOver(cmdCancel);
    connect(cmdChange, &QPushButton::clicked, this, &frmChangeBase::cmdChange_Click);
    connect(cmdFinish, &QPushButton::clicked, this, &frmChangeBase::cmdFinish_Click);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Image1);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdChange);
    buttons->addWidget(cmdFinish);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(lvListView, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Forms::add(this, QStringLiteral("frmChangeBase"));
    Form_Load();
}

void frmChangeBase::Form_Load()
{
    setWindowTitle(TranslateMessage(QStringLiteral("Change active database"), 90));
    cmdChange->setText(TranslateMessage(QStringLiteral("Change"), 27));
    cmdFinish->setText(TranslateMessage(QStringLiteral("Ok"), 91));
    cmdCancel->setText(TranslateMessage(QStringLiteral("Cancel"), 92));
    RegistrationList::FillTelling(*lockedReads, *lvListView, [this](bool read) {
        // Change is the default button: Enter at once keeps the mark where it stands.
        RegistrationList::SelectMarked(*lvListView);
        // Change and OK act on a row: while the registry could not be read there is none, and
        // the active database stays as it is.
        cmdChange->setEnabled(read);
        cmdFinish->setEnabled(read);
    });
}

void frmChangeBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    lvListView->setFocus();
}

void frmChangeBase::cmdChange_Click()
{
    ListItems &list = lvListView->list();
    const ListRow selected = RegistrationList::SelectedRow(*lvListView);
    if (list.rowCount() == 0 || !selected)
        return;
    const QString marked = selected.key();
    for (const QString &key : list.keys())
        list.setSmallIcon(key, key == marked ? modDatabaseDAO::kActiveDatabaseImage
                                             : modDatabaseDAO::kDatabaseImage);
    lvListView->setCurrentKey(marked);
    // The active database that is not open (another program held it when it was opened) bears
    // the mark already, so a mark alone would change nothing the user sees: it is opened, as OK
    // opens it, and a failure to open it says why.
    const Globals &g = globals();
    if (!g.ServerConnected && RegistrationList::RegisterIdOf(selected) == g.ActiveRegisterID)
        cmdFinish_Click();
}

void frmChangeBase::cmdFinish_Click()
{
    const BusyPointer busy;
    ListItems &list = lvListView->list();
    QString marked;
    for (const QString &key : list.keys()) {
        if (list.row(key).smallIcon() == modDatabaseDAO::kActiveDatabaseImage) {
            marked = key;
            break;
        }
    }
    // Without a mark, the row selected before stays selected.
    if (!marked.isEmpty()) {
        list.clearSelection();
        list.select(marked);
    }
    const ListRow selected = RegistrationList::SelectedRow(*lvListView);
    if (!selected)
        return;
    using ModShareConnection::ActiveChange;
    switch (ModShareConnection::ChangeActiveDatabase(RegistrationList::RegisterIdOf(selected))) {
    case ActiveChange::NotOpened:
        return;
    case ActiveChange::WindowsKept:
        // The window the user kept is in front, behind this dialog: the dialog gives way to it.
        prompter().message(QStringLiteral("The active database was not changed: a window was kept "
                                          "open with what it holds.\n\n\"%1\" stays the active "
                                          "database.")
                               .arg(globals().ActiveDatabaseName),
                           MsgButtons::OK, MsgIcon::Information, 1, windowTitle());
        reject();
        return;
    case ActiveChange::Changed:
        break;
    }
    if (changed)
        changed();
    accept();
}
