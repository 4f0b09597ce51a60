#include "reports/forms/frmTransferReport.h"

#include "measurements/database_progress.h"
#include "platform/icon_theme.h"
#include "platform/prompter.h"
#include "platform/twips.h"
#include "platform/vbformat.h"
#include "reports/forms/print_transfer_report.h"
#include "reports/transfer_dates.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using ModShare::TranslateMessage;

namespace {

constexpr int DateRole = Qt::UserRole;

} // namespace

frmTransferReport::frmTransferReport(modPrint::PointTransferReader &points, QWidget *owner)
    : QDialog(owner), points(points)
{
    setObjectName(QStringLiteral("frmTransferReport"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(TranslateMessage(QStringLiteral("Transfer Report"), 61));
    resize(Twips::pixelsX(4395), Twips::pixelsY(3555));

    list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("ListView1"));
    list->setRootIsDecorated(false);
    list->setColumnCount(2);
    list->setHeaderLabels({TranslateMessage(QStringLiteral("Date"), 197),
                           TranslateMessage(QStringLiteral("Time"), 198)});
    list->header()->resizeSection(0, Twips::pixelsX(4275 * 0.7));
    list->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *optionBox = new QVBoxLayout;
    const char *captions[] = {"All measurements", "Above Warning", "Above Danger"};
    for (int i = 0; i < 3; ++i) {
        options[size_t(i)] = new QRadioButton(TranslateMessage(QString::fromLatin1(captions[i]), 366 + i), this);
        optionBox->addWidget(options[size_t(i)]);
    }
    options[0]->setChecked(true);

    print = new QPushButton(IconTheme::icon(QStringLiteral("document-print")),
                            TranslateMessage(QStringLiteral("Print"), 189), this);
    print->setObjectName(QStringLiteral("cmdPrint"));
    print->setToolTip(TranslateMessage(QStringLiteral("Preview and print report"), 234));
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

    connect(print, &QPushButton::clicked, this, &frmTransferReport::CmdPrint_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(mnuPrint, &QAction::triggered, this, &frmTransferReport::CmdPrint_Click);
    connect(mnuDelete, &QAction::triggered, this, &frmTransferReport::mnuDelete_Click);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { popup->popup(list->viewport()->mapToGlobal(at)); });

    fillList();
    print->setEnabled(list->topLevelItemCount() > 0);
}

void frmTransferReport::fillList()
{
    list->clear();
    Connection *connection = globals().MainConnection.get();
    const auto dates = connection ? modDatabase::TransferDates(*connection) : std::nullopt;
    for (double date : dates.value_or(QList<double>())) {
        auto *item = new QTreeWidgetItem(list, {VB::formatDate(date, QStringLiteral("Long Date")),
                                                VB::formatDate(date, QStringLiteral("Short Time"))});
        item->setData(0, DateRole, date);
        item->setIcon(0, IconTheme::icon(QStringLiteral("document-multiple")));
    }
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
}

QList<double> frmTransferReport::listedDates() const
{
    QList<double> dates;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        dates.append(list->topLevelItem(i)->data(0, DateRole).toDouble());
    return dates;
}

int frmTransferReport::chosenFilter() const
{
    return options[2]->isChecked() ? 2 : options[1]->isChecked() ? 1 : 0;
}

void frmTransferReport::CmdPrint_Click()
{
    const int filter = chosenFilter();
    print->setEnabled(false);
    modDatabase::ShowDatabaseProgress(true);
    QTreeWidgetItem *selected = list->currentItem();
    Connection *connection = globals().MainConnection.get();
    if (selected && connection)
        modPrint::PrintTransferReport(filter, *connection, selected->data(0, DateRole).toDouble(), points,
                                      [](float fraction) {
                                          modDatabase::DrawDatabaseProgress(fraction, QStringLiteral("*"));
                                      });
    modDatabase::ShowDatabaseProgress(false);
    print->setEnabled(true);
}

void frmTransferReport::mnuDelete_Click()
{
    QTreeWidgetItem *selected = list->currentItem();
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
    const int position = list->indexOfTopLevelItem(selected);
    modDatabase::HideTransferInReport(*connection, selected->data(0, DateRole).toDouble());
    fillList();
    if (position < list->topLevelItemCount())
        list->setCurrentItem(list->topLevelItem(position));
}

void frmTransferReport::closeEvent(QCloseEvent *event)
{
    globals().AbortFlag = true;
    QDialog::closeEvent(event);
}

void frmTransferReport::done(int result)
{
    globals().AbortFlag = true;
    QDialog::done(result);
}
