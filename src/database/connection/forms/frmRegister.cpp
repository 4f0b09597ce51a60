/*
 * Lists the registrations of the connection registry and adds, renames and removes them, each edit
 * stored as soon as it is made. Add runs frmAddDatabase and Rename runs frmEditItem, both through
 * OfferAgain::UntilStored, so a store the registry refuses is told and the entry is asked for
 * again. Every edit, and every read, ends with FillList, which reads through lockedReads so that
 * another program's lock is told over the list rather than shown as an empty registry. The
 * constructor runs Form_Load, and ShowRegister shows the dialog only when that load found the
 * registry file.
 */
#include "database/connection/forms/frmRegister.h"

#include "database/connection/forms/frmAddDatabase.h"
#include "database/connection/forms/registration_list.h"
#include "database/connection/registry_edits.h"
#include "database/connection/registry_file.h"
#include "shared/forms/frmEditItem.h"
#include "shared/forms/locked_reads.h"
#include "shared/name_entry.h"
#include "shared/offer_again.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/windows/forms/named_controls.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/prompter.h"
#include "shared/globals.h"
#include "shared/refused_change.h"
#include "shared/translation.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using ModShare::TranslateMessage;
using NamedControls::button;


// Asks before a new connection replaces the registration of the same display name.
bool mayReplace(const QString &displayName)
{
    // The name stands on its own line above the translated question; only Yes lets the new
    // connection replace the old one, and any other answer declines.
    const QString question =
        displayName + QLatin1Char('\n')
        + TranslateMessage(QStringLiteral("This name is already registered. Replace the "
                                          "registered connection?"),
                           20001);
    return prompter().message(question, MsgButtons::YesNo, MsgIcon::Exclamation, 2)
        == MsgResult::Yes;
}

} // namespace

frmRegister::frmRegister(QWidget *owner)
    : QDialog(owner, NamedControls::fixedDialog()), lockedReads(new LockedReads(*this))
{
    setObjectName(QStringLiteral("frmRegister"));
    setModal(true);

    lvListView = RegistrationList::Create(this);
    // The filter catches the Delete key on the list, so that it removes a row as the Remove button
    // does.
    lvListView->installEventFilter(this);
    cmdAdd = button(this, "cmdAdd");
    cmdRename = button(this, "cmdRename");
    cmdRemove = button(this, "cmdRemove");
    cmdFinish = button(this, "cmdFinish");
    // Enter and Escape both close the dialog.
    cmdFinish->setDefault(true);
    connect(cmdAdd, &QPushButton::clicked, this, &frmRegister::cmdAdd_Click);
    connect(cmdRename, &QPushButton::clicked, this, &frmRegister::cmdRename_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmRegister::cmdRemove_Click);
    // Although captioned Cancel, this only closes: each edit is already stored when it is made, so
    // closing has nothing to undo.
    connect(cmdFinish, &QPushButton::clicked, this, &QDialog::accept);
    // Closing the dialog reads nothing.
    lockedReads->passOver(cmdFinish);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdRename);
    buttons->addWidget(cmdRemove);
    buttons->addStretch();
    buttons->addWidget(cmdFinish);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(lvListView, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Forms::add(this, QStringLiteral("frmRegister"));
    // Form_Load runs inside the constructor, so the missing-file message appears at construction,
    // before any caller can check Loaded.
    loaded = Form_Load();
}

void frmRegister::ShowRegister(QWidget *owner)
{
    frmRegister dialog(owner);
    // When Loaded is false, the missing file has already been told, and the dialog is dropped
    // unshown.
    if (dialog.Loaded())
        dialog.exec();
}

bool frmRegister::Form_Load()
{
    setWindowTitle(TranslateMessage(QStringLiteral("Register a new database connection"), 416));
    cmdAdd->setText(TranslateMessage(QStringLiteral("Add"), 94));
    cmdRemove->setText(TranslateMessage(QStringLiteral("Remove"), 241));
    cmdRename->setText(TranslateMessage(QStringLiteral("Rename"), 95));
    cmdRemove->setToolTip(
        TranslateMessage(QStringLiteral("Remove database connection from the list?"), 422));
    cmdFinish->setText(TranslateMessage(QStringLiteral("Cancel"), 92));
    // A missing registry file stops the load before any read, and the list is never filled.
    if (!QFile::exists(RegistryFile::path())) {
        prompter().message(QDir::toNativeSeparators(RegistryFile::path())
                           + TranslateMessage(QStringLiteral("database missing"), 424)
                           + QStringLiteral(" !"));
        return false;
    }
    FillList();
    return true;
}

void frmRegister::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    focusList();
}

// The buttons follow each read: Rename and Remove come on only once the registry was read, and
// after a refused read they stay off until a later read succeeds.
void frmRegister::FillList()
{
    // Rename and Remove act on a row: while the registry could not be read there is none.
    RegistrationList::FillTelling(*lockedReads, *lvListView, [this](bool read) {
        cmdRename->setEnabled(read);
        cmdRemove->setEnabled(read);
    });
}

void frmRegister::focusList() { lvListView->setFocus(); }

void frmRegister::cmdAdd_Click()
{
    // The dialog stays loaded between its showings, so that after a refused store it comes
    // again holding what was typed.
    frmAddDatabase add(this);
    // The refused entry is ignored here because the same add dialog still holds what was typed. An
    // MName equal to NameEntry::Cancelled ends the loop with nothing stored.
    const auto ask = [&add](const std::optional<Registrations::RegistrationEntry> &)
        -> std::optional<Registrations::RegistrationEntry> {
        add.exec();
        if (add.MName() == NameEntry::Cancelled)
            return std::nullopt;
        return Registrations::RegistrationEntry{add.MServerID(), add.MLumavexName(), add.MName(),
                                                add.MService()};
    };
    // The outcome is Gone when there is no settings database, and Declined when the display name
    // is taken and the user keeps the old connection. A store the registry refused is told under
    // the add dialog's title, so that the user can correct the entry and try again.
    const auto store = [&add](const Registrations::RegistrationEntry &entry) {
        Connection *registry = globals().SettingsDatabase.get();
        if (!registry)
            return OfferAgain::Store::Gone;
        const bool taken =
            Registrations::FindByDisplayName(*registry, entry.displayName).has_value();
        if (taken && !mayReplace(entry.displayName))
            return OfferAgain::Store::Declined;
        QString why;
        if (Registrations::Store(*registry, entry, &why))
            return OfferAgain::Store::Done;
        Registrations::TellRefused(Registrations::Edit::Add, why, add.windowTitle());
        return OfferAgain::Store::Refused;
    };
    // What was stored, the list shows.
    OfferAgain::UntilStored<Registrations::RegistrationEntry>(ask, store);
    // The list is read again whatever the outcome, a cancel included.
    FillList();
}

void frmRegister::cmdRename_Click()
{
    const ListRow row = RegistrationList::SelectedRow(*lvListView);
    // With no row selected, or an empty list, there is nothing to rename.
    if (lvListView->list().rowCount() == 0 || !row)
        return;
    // The RegisterID is taken before the name is asked for, so the rename aims at this
    // registration, matched by its ID and not by its display name.
    const std::int32_t registerId = RegistrationList::RegisterIdOf(row);
    const QString current = row.text();
    // The name refused on the last try is handed back to frmEditItem, and NameEntry::typedName
    // turns its answer into what UntilStored expects.
    const auto ask = [this, &current](const std::optional<QString> &refused) {
        return NameEntry::typedName(frmEditItem::Ask(current, this, 0, refused));
    };
    // The flag is set only once a rename reached the registry, so a cancelled edit leaves the list
    // and its selection untouched.
    bool tried = false;
    const auto rename = [registerId, &current, &tried](const QString &typed) {
        Connection *registry = globals().SettingsDatabase.get();
        if (!registry)
            return OfferAgain::Store::Gone;
        tried = true;
        if (Registrations::Rename(*registry, registerId, typed))
            return OfferAgain::Store::Done;
        // A registration that is gone is no refusal: the list shows that it is gone.
        if (registry->lastError().isEmpty())
            return OfferAgain::Store::Gone;
        // Told under the title of the dialog the name was typed into, which comes again.
        Registrations::TellRefused(Registrations::Edit::Rename, registry->lastError(),
                                   frmEditItem::Caption(current));
        return OfferAgain::Store::Refused;
    };
    // Refused brings the name dialog round again, while Done, Gone or a cancel ends the loop.
    OfferAgain::UntilStored<QString>(ask, rename);
    if (tried)
        FillList();
    focusList();
}

void frmRegister::cmdRemove_Click()
{
    const ListRow row = RegistrationList::SelectedRow(*lvListView);
    // With no selection, the focus just goes back to the list.
    if (!row) {
        focusList();
        return;
    }
    // The question shows the row's text and its second column in brackets, above the translated
    // prompt.
    const QString question =
        row.text() + QStringLiteral(" [") + row.columnText(1) + QStringLiteral("]\n")
        + TranslateMessage(QStringLiteral("Remove database connection from the list?"), 422);
    const std::int32_t registerId = RegistrationList::RegisterIdOf(row);
    if (prompter().message(question, MsgButtons::YesNo, MsgIcon::Exclamation, 1)
        == MsgResult::Yes) {
        // The registry may be null here, and the refusal is reported only when there is a registry
        // whose error text says why.
        Connection *registry = globals().SettingsDatabase.get();
        // The registration stays listed when the registry refused it; the user learns why.
        if (!Registrations::DeleteRegisterDatabase(registry, registerId, false) && registry
            && !registry->lastError().isEmpty())
            ModShare::ReportRefusedChange(registry->lastError(), windowTitle());
        // The list is read again after a Yes, whether or not the delete went through, so that it
        // shows the registry as it now stands.
        FillList();
    }
    focusList();
}

bool frmRegister::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvListView && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        if (lvListView->list().rowCount() > 0)
            cmdRemove_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
