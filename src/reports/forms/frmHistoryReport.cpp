/*
 * A dialog to design and preview the machine-notes report for one machine. The machine tree on the
 * left drives it. A machine node, whose key starts with 'M', shows the machine's panel with its
 * name, short note and history options, and enables the header, body and preview buttons. A node
 * starting with 'R' or 'I' shows "No settings" and disables them. The three options choose all
 * history, the last records or the last months. Preview passes the machine, the choice and the
 * count to the notes report builder. Every close sets the global abort flag.
 */
#include "reports/forms/frmHistoryReport.h"

#include "documents/forms/notepad_windows.h"
#include "documents/machine_note.h"
#include "platform/windows/forms/elided_label.h"
#include "platform/sql/connection.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/windows/forms/up_down.h"
#include "platform/windows/twips.h"
#include "reports/forms/machine_tree.h"
#include "reports/forms/report_buttons.h"
#include "reports/forms/report_window_fit.h"
#include "reports/machine_reports.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using ModShare::TranslateMessage;

frmHistoryReport::frmHistoryReport(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmHistoryReport"));
    // Removes the title bar's help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(TranslateMessage(QStringLiteral("Machine Notes Report design"), 225));

    tree = new KeyedTreeView(this);
    tree->setObjectName(QStringLiteral("tvTreeView"));
    frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // A long machine name is cut in the middle rather than widening the window; the whole name
    // is its tooltip.
    machineName = new ElidedLabel(frame);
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
    // Options 1 and 2 share the caption "Last"; the boxes and the "records" and "months" labels
    // after them tell them apart.
    options[2] = new QRadioButton(TranslateMessage(QStringLiteral("Last"), 154), frame);
    options[0]->setChecked(true);
    number = new QLineEdit(frame);
    // Both boxes are read-only, so typing cannot change them; only the arrows and code write them.
    number->setReadOnly(true);
    months = new QLineEdit(frame);
    months->setReadOnly(true);
    // The arrows keep 0 to 10 records and 1 to 36 months.
    numberUpDown = new UpDown(number, 0, 10, frame);
    monthsUpDown = new UpDown(months, 1, 36, frame);
    // The arrows have no size of their own: as high as their box, as wide as a scroll bar.
    for (UpDown *arrows : {numberUpDown, monthsUpDown})
        arrows->setFixedSize(Twips::pixelsX(255), number->sizeHint().height());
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
    // Column 0 takes the spare width, and the empty row 6 takes the spare height, which keeps the
    // rows at the top.
    frameLayout->setColumnStretch(0, 1);
    frameLayout->setRowStretch(6, 1);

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
    // As the default button, Cancel is the one Enter presses, which rejects the dialog.
    cancel->setDefault(true);

    // The machine's panel and the "No settings" text take turns in one place, which is as large
    // as the larger of them whichever is shown.
    panel = new QStackedWidget(this);
    panel->addWidget(noSettings);
    // Page 0 is the "No settings" text and page 1 the machine's panel; showMachinePanel switches
    // between them.
    panel->addWidget(frame);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {header, body, preview, cancel})
        buttons->addWidget(button);
    auto *right = new QVBoxLayout;
    right->addWidget(panel, 1);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(tree, 1);
    layout->addLayout(right);
    // The size is given in twips: 6675 by 3420, which is 445 by 228 pixels at 96 DPI.
    Reports::FitReportWindow(*this, {tree}, QSize(Twips::pixelsX(6675), Twips::pixelsY(3420)));

    connect(tree, &KeyedTreeView::nodeClicked, this, [this] { tvTreeView_NodeClick(); });
    // Expanding or collapsing a node is handled like a click, so the panel follows the node the
    // tree ends on.
    connect(tree, &KeyedTreeView::nodeExpanded, this, [this] { tvTreeView_NodeClick(); });
    connect(tree, &KeyedTreeView::nodeCollapsed, this, [this] { tvTreeView_NodeClick(); });
    for (int i = 0; i < 3; ++i)
        connect(options[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    connect(header, &QPushButton::clicked, this, &frmHistoryReport::cmdHeader_Click);
    connect(body, &QPushButton::clicked, this, &frmHistoryReport::cmdBody_Click);
    connect(details, &QPushButton::clicked, this, &frmHistoryReport::Command2_Click);
    connect(preview, &QPushButton::clicked, this, &frmHistoryReport::cmdPreview_Click);
    // Cancel goes through reject, which reaches done() below.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The buttons stay disabled until a machine node is chosen.
    for (QPushButton *button : {header, body, preview})
        button->setEnabled(false);
    // Option1_Click(0) matches the checked "All history" option by disabling both boxes and their
    // arrows.
    Option1_Click(0);
    showMachinePanel(false);
    // tvTreeView_NodeClick does nothing while isLoading is set, and isLoading is cleared only
    // below, after the tree is filled and the boxes have their first texts.
    Reports::FillMachineTree(*tree);
    number->setText(QStringLiteral("24"));
    months->setText(QStringLiteral("3"));
    isLoading = false;
}

qint32 frmHistoryReport::selectedMachine() const
{
    const QString key = tree->tree().selectedKey();
    // Only machine nodes, whose keys start with 'M', give an id; any other selection gives 0.
    return key.startsWith(QLatin1Char('M')) ? Reports::NodeId(key) : 0;
}

void frmHistoryReport::showMachinePanel(bool shown)
{
    panel->setCurrentWidget(shown ? frame : noSettings);
    for (QPushButton *button : {header, body, preview})
        button->setEnabled(shown);
}

void frmHistoryReport::tvTreeView_NodeClick()
{
    if (isLoading)
        return;
    const QString key = Reports::FollowSelectedNode(*tree);
    if (key.startsWith(QLatin1Char('M'))) {
        showShortNote(Reports::NodeId(key));
        machineName->setText(tree->tree().node(key).text());
        machineName->setToolTip(machineName->text());
        showMachinePanel(true);
    } else if (key.startsWith(QLatin1Char('R')) || key.startsWith(QLatin1Char('I'))) {
        showMachinePanel(false);
    }
}

void frmHistoryReport::showShortNote(qint32 machineId)
{
    // With no main connection there is no read, and the reason given is that no database is open.
    Connection *connection = globals().MainConnection.get();
    const std::optional<modDatabase::MachineNote> read =
        connection ? modDatabase::ReadMachineNote(*connection, machineId) : std::nullopt;
    // A note that could not be read is not shown as an empty one: the box says why instead,
    // and the next click on the machine reads it again.
    // The box is one short line: a lock is said in a few words there, the whole reason in the tip.
    shortNote->setText(read ? read->note : QString());
    // A note that failed to read leaves the box empty and disabled.
    shortNote->setEnabled(read.has_value());
    const QString reason =
        read ? QString()
             : QStringLiteral("Not read: %1")
                   .arg(connection ? connection->lastError()
                                   : QStringLiteral("No database is open."));
    // The placeholder shows in the empty box on failure. A lock gets the short translated text,
    // and any other error gets the full reason; the tooltip always holds the full reason, which is
    // empty after a good read.
    shortNote->setPlaceholderText(
        !read && connection && connection->lastErrorIsLocked()
            ? TranslateMessage(QStringLiteral("Not read: the database is locked"), 10161)
            : reason);
    shortNote->setToolTip(reason);
}

void frmHistoryReport::Option1_Click(int index)
{
    // Index 0 disables both boxes, index 1 enables the records box and index 2 the months box,
    // each with its arrows.
    number->setEnabled(index == 1);
    numberUpDown->setEnabled(index == 1);
    months->setEnabled(index == 2);
    monthsUpDown->setEnabled(index == 2);
}

int frmHistoryReport::notesChoice() const
{
    // Option 2 is checked first, then option 1, and anything else counts as all history (0).
    return options[2]->isChecked() ? 2 : options[1]->isChecked() ? 1 : 0;
}

int frmHistoryReport::notesCount() const
{
    switch (notesChoice()) {
    // The count is the box's text as an integer; toInt gives 0 for text that is no number.
    case 1: return number->text().toInt();
    case 2: return months->text().toInt();
    default: return 0;
    }
}

void frmHistoryReport::cmdHeader_Click()
{
    Notepad::EditMachineReportDesign(Reports::NotesHeader, selectedMachine(), this);
    // Focus goes back to the tree after the header is edited.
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
    // The choice and count are read at the click and captured by value, so the report is built
    // with the options as they were then.
    const int choice = notesChoice(), count = notesCount();
    Reports::PreviewFromBox(*this, [=](RichTextDocument &box, Connection &connection) {
        Reports::BuildNotesReport(box, connection, machine, choice, count);
    });
}

void frmHistoryReport::done(int result)
{
    // The flag is set on every close, whether accepted or rejected, before QDialog::done hides the
    // dialog and records the result.
    globals().AbortFlag = true;
    QDialog::done(result);
}
