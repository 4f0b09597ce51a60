#include "reports/forms/frmHistoryReport.h"

#include "documents/forms/notepad_windows.h"
#include "documents/machine_note.h"
#include "platform/forms/keyed_tree_view.h"
#include "platform/forms/up_down.h"
#include "platform/twips.h"
#include "reports/forms/machine_tree.h"
#include "reports/forms/report_buttons.h"
#include "reports/machine_reports.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using ModShare::TranslateMessage;

frmHistoryReport::frmHistoryReport(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmHistoryReport"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(TranslateMessage(QStringLiteral("Machine Notes Report design"), 225));
    resize(Twips::pixelsX(6675), Twips::pixelsY(3420));

    tree = new KeyedTreeView(this);
    tree->setObjectName(QStringLiteral("tvTreeView"));
    frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    machineName = new QLabel(frame);
    machineName->setTextFormat(Qt::PlainText);
    machineName->setFrameShape(QFrame::Box);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    machineName->setFont(bold);
    machineName->setStyleSheet(QStringLiteral("color: #000080"));
    auto *label1 = new QLabel(TranslateMessage(QStringLiteral("Machine description"), 60), frame);
    shortNote = new QLineEdit(frame);
    shortNote->setReadOnly(true);
    auto *details = Reports::ReportButton(frame, "Command2", "documentinfo",
                                          TranslateMessage(QStringLiteral("Details"), 228));
    options[0] = new QRadioButton(TranslateMessage(QStringLiteral("All history"), 229), frame);
    options[1] = new QRadioButton(TranslateMessage(QStringLiteral("Last"), 154), frame);
    options[2] = new QRadioButton(TranslateMessage(QStringLiteral("Last"), 154), frame);
    options[0]->setChecked(true);
    number = new QLineEdit(frame);
    number->setReadOnly(true);
    months = new QLineEdit(frame);
    months->setReadOnly(true);
    numberUpDown = new UpDown(number, 0, 10, frame);
    monthsUpDown = new UpDown(months, 1, 36, frame);
    auto *frameLayout = new QGridLayout(frame);
    frameLayout->addWidget(machineName, 0, 0, 1, 4);
    frameLayout->addWidget(label1, 1, 0, 1, 4);
    frameLayout->addWidget(shortNote, 2, 0, 1, 3);
    frameLayout->addWidget(details, 2, 3);
    frameLayout->addWidget(options[0], 3, 0, 1, 4);
    frameLayout->addWidget(options[1], 4, 0);
    frameLayout->addWidget(number, 4, 1);
    frameLayout->addWidget(numberUpDown, 4, 2);
    frameLayout->addWidget(new QLabel(TranslateMessage(QStringLiteral("records"), 230), frame), 4, 3);
    frameLayout->addWidget(options[2], 5, 0);
    frameLayout->addWidget(months, 5, 1);
    frameLayout->addWidget(monthsUpDown, 5, 2);
    frameLayout->addWidget(new QLabel(TranslateMessage(QStringLiteral("months"), 231), frame), 5, 3);

    noSettings = new QLabel(TranslateMessage(QStringLiteral("No settings"), 100) + QStringLiteral("..."), this);
    noSettings->setAlignment(Qt::AlignCenter);
    noSettings->setWordWrap(true);
    QFont grey(QStringLiteral("Arial"));
    grey.setPointSizeF(16.5);
    grey.setBold(true);
    noSettings->setFont(grey);
    noSettings->setStyleSheet(QStringLiteral("color: gray"));

    header = Reports::HeaderButton(this);
    body = Reports::BodyButton(this);
    preview = Reports::PrintButton(this, true);
    cancel = Reports::CancelButton(this);
    cancel->setDefault(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(tree, 0, 0, 2, 1);
    layout->addWidget(frame, 0, 1, 1, 4);
    layout->addWidget(noSettings, 0, 1, 1, 4);
    layout->addWidget(header, 1, 1);
    layout->addWidget(body, 1, 2);
    layout->addWidget(preview, 1, 3);
    layout->addWidget(cancel, 1, 4);

    connect(tree, &KeyedTreeView::nodeClicked, this, [this] { tvTreeView_NodeClick(); });
    connect(tree, &KeyedTreeView::nodeExpanded, this, [this] { tvTreeView_NodeClick(); });
    connect(tree, &KeyedTreeView::nodeCollapsed, this, [this] { tvTreeView_NodeClick(); });
    for (int i = 0; i < 3; ++i)
        connect(options[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    connect(header, &QPushButton::clicked, this, &frmHistoryReport::cmdHeader_Click);
    connect(body, &QPushButton::clicked, this, &frmHistoryReport::cmdBody_Click);
    connect(details, &QPushButton::clicked, this, &frmHistoryReport::Command2_Click);
    connect(preview, &QPushButton::clicked, this, &frmHistoryReport::cmdPreview_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    for (QPushButton *button : {header, body, preview})
        button->setEnabled(false);
    Option1_Click(0);
    showMachinePanel(false);
    Reports::FillMachineTree(*tree);
    number->setText(QStringLiteral("24"));
    months->setText(QStringLiteral("3"));
    isLoading = false;
}

qint32 frmHistoryReport::selectedMachine() const
{
    const QString key = tree->tree().selectedKey();
    return key.startsWith(QLatin1Char('M')) ? Reports::NodeId(key) : 0;
}

void frmHistoryReport::showMachinePanel(bool shown)
{
    frame->setVisible(shown);
    noSettings->setVisible(!shown);
    for (QPushButton *button : {header, body, preview})
        button->setEnabled(shown);
}

void frmHistoryReport::tvTreeView_NodeClick()
{
    if (isLoading)
        return;
    const QString key = Reports::FollowSelectedNode(*tree);
    if (key.startsWith(QLatin1Char('M'))) {
        QString name, plant;
        Connection *connection = globals().MainConnection.get();
        shortNote->setText(connection ? modDatabase::GetMachineNote(*connection, Reports::NodeId(key),
                                                                    name, plant)
                                      : QString());
        machineName->setText(tree->tree().node(key).text());
        showMachinePanel(true);
    } else if (key.startsWith(QLatin1Char('R')) || key.startsWith(QLatin1Char('I'))) {
        showMachinePanel(false);
    }
}

void frmHistoryReport::Option1_Click(int index)
{
    number->setEnabled(index == 1);
    numberUpDown->setEnabled(index == 1);
    months->setEnabled(index == 2);
    monthsUpDown->setEnabled(index == 2);
}

int frmHistoryReport::notesChoice() const
{
    return options[2]->isChecked() ? 2 : options[1]->isChecked() ? 1 : 0;
}

int frmHistoryReport::notesCount() const
{
    switch (notesChoice()) {
    case 1: return number->text().toInt();
    case 2: return months->text().toInt();
    default: return 0;
    }
}

void frmHistoryReport::cmdHeader_Click()
{
    Notepad::EditMachineReportDesign(Reports::NotesHeader, selectedMachine(), this);
    tree->setFocus();
}

void frmHistoryReport::cmdBody_Click()
{
    Notepad::EditMachineReportDesign(Reports::NotesBody, selectedMachine(), this);
}

void frmHistoryReport::Command2_Click() { Reports::ShowDescriptionOf(selectedMachine()); }

void frmHistoryReport::cmdPreview_Click()
{
    const qint32 machine = selectedMachine();
    const int choice = notesChoice(), count = notesCount();
    Reports::PreviewFromBox(*this, [=](RichTextDocument &box, Connection &connection) {
        Reports::BuildNotesReport(box, connection, machine, choice, count);
    });
}

void frmHistoryReport::done(int result)
{
    globals().AbortFlag = true;
    QDialog::done(result);
}
