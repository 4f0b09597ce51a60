/*
 * Lists the transfers of the main connection, one row for each, and lets the user print the
 * selected transfer's report through one of three alarm filters, or erase that transfer from the
 * list. The constructor builds the list, the filter buttons, Print and Cancel, and a context menu
 * whose Print item reaches the same slot as the button. It then fills the list through
 * LockedReads. Printing and erasing both read the selection back through selectedDate, which
 * parses the row key that transferKey wrote. An erase refills the list at the erased row's index.
 * Ending the dialog by any path sets the shared AbortFlag.
 */
#include "reports/forms/frmTransferReport.h"

#include "measurements/database_progress.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/windows/icon_theme.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "platform/vb/vbformat.h"
#include "reports/forms/print_transfer_report.h"
#include "reports/transfer_dates.h"
#include "shared/busy_pointer.h"
#include "shared/forms/locked_reads.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using ModShare::TranslateMessage;

namespace {

// The list's design width (twips); the date takes 0.7 of it, the time 0.25.
constexpr double ListWidth = 4275;
// The list's design height in twips. Together with ListWidth it sets the list's minimum size in
// pixels.
constexpr double ListHeight = 2235;
// The yellow note sheet of the tree pictures.
constexpr int TransferPicture = 34;

// A row's key: "T" and the transfer date with every digit it has, so that the key reads back
// as the same number.
QString transferKey(double date)
{
    // Seventeen significant digits are enough for a double to parse back to the same value, so a
    // date of 45000.5 gives the key "T45000.5" and transferDateOf returns exactly 45000.5.
    return QStringLiteral("T") + QString::number(date, 'g', 17);
}

// Gives nothing for a key that lacks the leading "T" or whose rest is not a number. An empty key
// also gives nothing, because its empty remainder fails to parse.
std::optional<double> transferDateOf(const QString &key)
{
    bool ok = false;
    const double date = key.mid(1).toDouble(&ok);
    return ok && key.startsWith(u'T') ? std::optional<double>(date) : std::nullopt;
}

} // namespace

frmTransferReport::frmTransferReport(modPrint::PointTransferReader &points, QWidget *owner)
    : QDialog(owner), lockedReads(new LockedReads(*this)), points(points)
{
    setObjectName(QStringLiteral("frmTransferReport"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(TranslateMessage(QStringLiteral("Transfer Report"), 61));

    list = new ListItemsView(this);
    list->setObjectName(QStringLiteral("ListView1"));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The date column gets 0.7 × 4275 = 2992.5 twips and the time column gets 0.25 × 4275 =
    // 1068.75.
    ListItems &rows = list->list();
    rows.setImageList(QStringLiteral("ImageListTree"));
    rows.addColumn(TranslateMessage(QStringLiteral("Date"), 197), ListWidth * 0.7);
    rows.addColumn(TranslateMessage(QStringLiteral("Time"), 198), ListWidth * 0.25);

    auto *optionBox = new QVBoxLayout;
    const char *captions[] = {"All measurements", "Above Warning", "Above Danger"};
    for (int i = 0; i < 3; ++i) {
        // The three captions take the consecutive message numbers 366, 367 and 368.
        options[size_t(i)] = new QRadioButton(TranslateMessage(QString::fromLatin1(captions[i]), 366 + i), this);
        optionBox->addWidget(options[size_t(i)]);
    }
    // All measurements is chosen at the start, so chosenFilter gives 0 until the user picks
    // another filter.
    options[0]->setChecked(true);

    print = new QPushButton(IconTheme::icon(QStringLiteral("document-print")),
                            TranslateMessage(QStringLiteral("Print"), 189), this);
    print->setObjectName(QStringLiteral("cmdPrint"));
    print->setToolTip(TranslateMessage(QStringLiteral("Preview and print report"), 234));
    // Print is not an auto-default button, so Enter reaches Cancel, the default, rather than
    // starting a print.
    print->setAutoDefault(false);
    cancel = new QPushButton(IconTheme::icon(QStringLiteral("dialog-cancel")),
                             TranslateMessage(QStringLiteral("Cancel"), 92), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setToolTip(TranslateMessage(QStringLiteral("Cancel report printing"), 233));
    cancel->setDefault(true);

    popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("mnuD1"));
    QAction *mnuPrint = popup->addAction(TranslateMessage(QStringLiteral("Print"), 189));
    QAction *mnuDelete = popup->addAction(TranslateMessage(QStringLiteral("Erase this report"), 369));

    auto *bottom = new QHBoxLayout;
    bottom->addLayout(optionBox, 1);
    bottom->addWidget(print);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list, 1);
    layout->addLayout(bottom);
    // A fixed dialog border: the window keeps the size its controls need, the list at least as
    // designed, and the desktop draws no resize handle under it.
    list->setMinimumSize(Twips::pixelsX(ListWidth), Twips::pixelsY(ListHeight));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(print, &QPushButton::clicked, this, &frmTransferReport::CmdPrint_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(mnuPrint, &QAction::triggered, this, &frmTransferReport::CmdPrint_Click);
    connect(mnuDelete, &QAction::triggered, this, &frmTransferReport::mnuDelete_Click);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { popup->popup(list->viewport()->mapToGlobal(at)); });

    // Leaving reads nothing.
    lockedReads->passOver(cancel);
    // The list is filled last because the fill also enables or disables Print, which must already
    // exist.
    fillList();
}

void frmTransferReport::fillList(int position)
{
    // A list another program's lock kept back says so, and is read again at the user's next
    // click or key in the window.
    lockedReads->run(QStringLiteral("transfers"), [this, position] {
        ListItems &rows = list->list();
        // The old rows are cleared first, so a read repeated after a lock adds no duplicates.
        rows.clear();
        Connection *connection = globals().MainConnection.get();
        // Without a connection there are no dates. The list then stays empty, and the refusal gets
        // a null connection.
        const auto dates = connection ? modDatabase::TransferDates(*connection) : std::nullopt;
        for (double date : dates.value_or(QList<double>())) {
            const QString key = transferKey(date);
            rows.add(key, VB::formatDate(date, QStringLiteral("Long Date")), TransferPicture);
            rows.setSubItem(key, 1, VB::formatDate(date, QStringLiteral("Short Time")));
        }
        // The row at `position`, or the first when the list has become shorter.
        if (rows.rowCount() > 0) {
            // With position 3 and only three rows, 3 is not less than 3, so the first row is
            // selected.
            const QString key = rows.rowAt(position < rows.rowCount() ? position : 0).key();
            rows.select(key);
            list->setCurrentKey(key);
        }
        // Nothing to print until a transfer is listed.
        print->setEnabled(rows.rowCount() > 0);
        // The refusal is built from the connection and from whether the dates were read;
        // LockedReads uses it to decide whether to tell the user and read again.
        return LockedReads::Refusal(connection, dates.has_value());
    }, list);
}

QList<double> frmTransferReport::listedDates() const
{
    QList<double> dates;
    // Keys that do not parse as transfer dates are skipped, so the result can be shorter than the
    // list.
    for (const QString &key : list->list().keys())
        if (const std::optional<double> date = transferDateOf(key))
            dates.append(*date);
    return dates;
}

std::optional<double> frmTransferReport::selectedDate() const
{
    const QStringList selected = list->list().selectedKeys();
    // The list allows a single selection, so the first selected key is the only one.
    return selected.isEmpty() ? std::nullopt : transferDateOf(selected.first());
}

int frmTransferReport::chosenFilter() const
{
    // The filters are checked from Danger down to Warning, and no choice means 0.
    return options[2]->isChecked() ? 2 : options[1]->isChecked() ? 1 : 0;
}

void frmTransferReport::CmdPrint_Click()
{
    const int filter = chosenFilter();
    // Print stays disabled while a report is built, so a second click cannot start another build.
    print->setEnabled(false);
    modDatabase::ShowDatabaseProgress(true);
    const std::optional<double> selected = selectedDate();
    Connection *connection = globals().MainConnection.get();
    // Without a selected row or a connection, nothing is printed, but the progress display is
    // still shown and hidden.
    if (selected && connection)
        modPrint::PrintTransferReport(filter, *connection, *selected, points,
                                      [](float fraction) {
                                          modDatabase::DrawDatabaseProgress(fraction, QStringLiteral("*"));
                                      });
    modDatabase::ShowDatabaseProgress(false);
    print->setEnabled(true);
}

void frmTransferReport::mnuDelete_Click()
{
    const std::optional<double> selected = selectedDate();
    Connection *connection = globals().MainConnection.get();
    if (!selected || !connection)
        return;
    MessageRequest question;
    question.text = TranslateMessage(QStringLiteral("Do you really want to remove this report?"), 370);
    question.title = TranslateMessage(QStringLiteral("Transfer Report"), 61);
    question.buttons = MsgButtons::YesNo;
    question.icon = MsgIcon::Question;
    question.defaultButton = 1;
    if (prompter().message(question) != MsgResult::Yes)
        return;
    ListItems &rows = list->list();
    // The index is taken before the erase, so the refill selects the row that moves into the
    // erased row's place.
    const int position = rows.indexOf(transferKey(*selected));
    QString refusal;
    bool hidden = false;
    {
        // The busy pointer is scoped to the call, so the cursor is restored before any message box
        // appears.
        BusyPointer busy;
        hidden = modDatabase::HideTransferInReport(*connection, *selected, &refusal);
    }
    // A failed erase that gives no reason is not reported; the list is refilled just as after a
    // successful one.
    if (!hidden && !refusal.isEmpty()) {
        // The user asked for the erase and would otherwise see the report stay without a word.
        MessageRequest refused;
        refused.text = QStringLiteral("This report could not be removed:\n%1").arg(refusal);
        refused.title = question.title;
        refused.buttons = MsgButtons::OK;
        refused.icon = MsgIcon::Critical;
        prompter().message(refused);
        return;
    }
    // The next older transfer takes the erased one's place.
    fillList(position);
}

void frmTransferReport::closeEvent(QCloseEvent *event)
{
    // Closing from the title bar comes through here, so it also sets the flag.
    globals().AbortFlag = true;
    QDialog::closeEvent(event);
}

void frmTransferReport::done(int result)
{
    // Accept, reject and Cancel all end the dialog here, so every path out of the window sets the
    // flag.
    globals().AbortFlag = true;
    QDialog::done(result);
}
