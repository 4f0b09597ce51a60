/*
 * A dialog that copies machines from one registered database to another. Each Side bundles a combo
 * box, three labels, a tree and the connection opened for the entry chosen; choosing a new source
 * also reopens the destination. With ">" the user marks a source machine by placing a node tagged
 * kMarkTag under a plant of the destination tree. Save walks the destination tree, copies every
 * marked machine with CopyMachineToDatabase and clears the mark of each machine copied.
 * RefreshButoane recomputes the buttons from both selections, and the saving flag keeps the dialog
 * from closing or starting a second copy while one runs.
 */
#include "templates/forms/frmMoveDatabase.h"

#include "database/connection/open_database.h"
#include "database/connection/registry_file.h"
#include "database/connection/registry_lists.h"
#include "hierarchy/tree_loading.h"
#include "measurements/alarm_status.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/prompter.h"
#include "shared/action_lock_wait.h"
#include "shared/busy_pointer.h"
#include "shared/file_title.h"
#include "shared/globals.h"
#include "shared/progress_bar.h"
#include "shared/translation.h"
#include "templates/machine_copy.h"
#include "templates/machine_exchange_rules.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace MoveDatabaseParts {

using ModShare::TranslateMessage;

// The blue of the progress strip (0x00BBGGRR).
constexpr quint32 kStripColour = 0xC00000;
// Pictures of the tree image list: a machine, and a machine marked for copying.
constexpr int kMachineImage = 4;
// A copied mark swaps kMarkImage for kMachineImage.
constexpr int kMarkImage = 40;

// Each title ends in ": " so that the chosen value can be appended to it.
QString serverNameTitle() { return TranslateMessage(QStringLiteral("Server/service name"), 453) + ": "; }
QString serverTypeTitle() { return TranslateMessage(QStringLiteral("Server type"), 409) + ": "; }
QString databaseNameTitle() { return TranslateMessage(QStringLiteral("Database name"), 221) + ": "; }

QLabel *plainLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // Names come from the registry and the databases: shown as they are.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace MoveDatabaseParts

using namespace MoveDatabaseParts;

frmMoveDatabase::frmMoveDatabase(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmMoveDatabase"));
    setModal(true);
    // No help button; together with SetFixedSize on the layout, the fixed-size hint keeps the
    // window at one size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Form_Load needs the widgets that buildControls creates, so the order matters.
    buildControls();
    Form_Load();
}

// Closes both connections when the dialog is destroyed, also when closeEvent never ran.
frmMoveDatabase::~frmMoveDatabase() { closeConnections(); }

void frmMoveDatabase::buildControls()
{
    auto *layout = new QVBoxLayout(this);

    // The two databases, side by side.
    auto *frames = new QHBoxLayout;
    // Builds one side's group box and hands its widgets back through the reference parameters; the
    // suffix "S" or "D" selects cmbSource or cmbDestination and ends the label names.
    const auto sideFrame = [this](const char *frameName, QLabel *&title, QComboBox *&list,
                                  QLabel *&serverName, QLabel *&serverType,
                                  QLabel *&databaseName, const char *suffix) {
        auto *frame = new QGroupBox(this);
        frame->setObjectName(QString::fromLatin1(frameName));
        auto *inner = new QVBoxLayout(frame);
        // The title label takes the frame's last character, so "Frame1" gives "Label1".
        title = plainLabel(QStringLiteral("Label") + QString::fromLatin1(frameName).right(1), frame);
        list = new QComboBox(frame);
        list->setEditable(false);
        list->setObjectName(QStringLiteral("cmb") + (QByteArray(suffix) == "S"
                                                         ? QStringLiteral("Source")
                                                         : QStringLiteral("Destination")));
        serverName = plainLabel(QStringLiteral("lblSVName") + suffix, frame);
        serverType = plainLabel(QStringLiteral("lblSVType") + suffix, frame);
        databaseName = plainLabel(QStringLiteral("lblDBName") + suffix, frame);
        for (QWidget *w : {static_cast<QWidget *>(title), static_cast<QWidget *>(list),
                           static_cast<QWidget *>(serverName), static_cast<QWidget *>(serverType),
                           static_cast<QWidget *>(databaseName)})
            inner->addWidget(w);
        return frame;
    };
    frames->addWidget(sideFrame("Frame1", Label1, cmbSource, lblSVNameS, lblSVTypeS, lblDBNameS, "S"));
    frames->addWidget(
        sideFrame("Frame2", Label2, cmbDestination, lblSVNameD, lblSVTypeD, lblDBNameD, "D"));
    layout->addLayout(frames);

    picProg = new PictureBoxWidget(this);
    picProg->setObjectName(QStringLiteral("picProg"));
    picProg->setFixedHeight(22);
    layout->addWidget(picProg);

    // The trees with ">" and "<" between them.
    auto *trees = new QHBoxLayout;
    tvTreeSource = new KeyedTreeView(this);
    tvTreeSource->setObjectName(QStringLiteral("tvTreeSource"));
    tvTreeDestination = new KeyedTreeView(this);
    tvTreeDestination->setObjectName(QStringLiteral("tvTreeDestination"));
    for (KeyedTreeView *tree : {tvTreeSource, tvTreeDestination}) {
        tree->setHeaderHidden(true);
        tree->setMinimumSize(260, 280);
    }
    auto *arrows = new QVBoxLayout;
    cmdMove = new QPushButton(QStringLiteral(">"), this);
    cmdMove->setObjectName(QStringLiteral("cmdMove"));
    cmdRemove = new QPushButton(QStringLiteral("<"), this);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    for (QPushButton *b : {cmdMove, cmdRemove}) {
        // Not auto-default, so Enter still presses OK while an arrow has the focus.
        b->setAutoDefault(false);
        b->setFixedWidth(36);
    }
    arrows->addStretch();
    arrows->addWidget(cmdMove);
    arrows->addWidget(cmdRemove);
    arrows->addStretch();
    trees->addWidget(tvTreeSource);
    trees->addLayout(arrows);
    trees->addWidget(tvTreeDestination);
    layout->addLayout(trees);

    lblStatus = plainLabel(QStringLiteral("lblStatus"), this);
    lblStatus->setWordWrap(true);
    // Room for two lines from the start: the window keeps its size as the line comes and goes.
    lblStatus->setMinimumHeight(2 * lblStatus->fontMetrics().lineSpacing());
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(lblStatus);

    // The options and the buttons.
    auto *bottom = new QHBoxLayout;
    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *options = new QGridLayout(Frame3);
    const auto option = [this, options](QCheckBox *&box, QLabel *&label, const char *boxName,
                                        const char *labelName, int row) {
        box = new QCheckBox(Frame3);
        box->setObjectName(QString::fromLatin1(boxName));
        label = plainLabel(QString::fromLatin1(labelName), Frame3);
        label->setBuddy(box);
        options->addWidget(box, row, 0);
        options->addWidget(label, row, 1);
    };
    // Rows in the order ck2, ck3, ck1: measurements, reference only, notes, as Form_Load captions
    // them.
    option(ck2, lbl2, "ck2", "lbl2", 0);
    option(ck3, lbl3, "ck3", "lbl3", 1);
    option(ck1, lbl1, "ck1", "lbl1", 2);
    bottom->addWidget(Frame3);
    bottom->addStretch();
    auto *buttons = new QVBoxLayout;
    cmdSave = new QPushButton(this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setAutoDefault(false);
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    bottom->addLayout(buttons);
    layout->addLayout(bottom);
    // The window takes the layout's size hint and keeps it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The Side structs point at the widgets, so one body of chooseDatabase, fillPlant and
    // showTitlesOnly serves both sides.
    source.list = cmbSource;
    source.serverName = lblSVNameS;
    source.serverType = lblSVTypeS;
    source.databaseName = lblDBNameS;
    source.tree = tvTreeSource;
    destination.list = cmbDestination;
    destination.serverName = lblSVNameD;
    destination.serverType = lblSVTypeD;
    destination.databaseName = lblDBNameD;
    destination.tree = tvTreeDestination;

    // activated fires only on a choice by the user, never on the setCurrentIndex(-1) of Form_Load,
    // so loading opens no connection.
    connect(cmbSource, &QComboBox::activated, this, [this] { cmbSource_Click(); });
    connect(cmbDestination, &QComboBox::activated, this, [this] { cmbDestination_Click(); });
    connect(tvTreeSource, &KeyedTreeView::nodeClicked, this, [this] { treeNodeClick(source); });
    connect(tvTreeDestination, &KeyedTreeView::nodeClicked, this,
            [this] { treeNodeClick(destination); });
    // A plant opened by its arrow shows its machines as a click on it does.
    connect(tvTreeSource, &KeyedTreeView::nodeExpanded, this,
            [this](const QString &key) { fillPlant(source, key); });
    connect(tvTreeDestination, &KeyedTreeView::nodeExpanded, this,
            [this](const QString &key) { fillPlant(destination, key); });
    connect(cmdMove, &QPushButton::clicked, this, [this] { cmdMove_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(ck2, &QCheckBox::toggled, this, [this] { ck2_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void frmMoveDatabase::Form_Load()
{
    setWindowTitle(TranslateMessage(QStringLiteral("Machine exchange"), 34));
    // The labels show only their titles until a database is chosen.
    showTitlesOnly(destination);
    showTitlesOnly(source);
    Label1->setText(TranslateMessage(QStringLiteral("Choose source Tavrel database"), 455));
    Label2->setText(TranslateMessage(QStringLiteral("Choose destination Tavrel database"), 456));

    // Both lists get the same active databases from the settings database, each item carrying its
    // register id, and start with nothing chosen.
    Connection *registry = globals().SettingsDatabase.get();
    for (QComboBox *list : {cmbSource, cmbDestination}) {
        list->clear();
        for (const auto &entry : modDatabaseDAO::FillActiveDatabaseList(registry))
            list->addItem(entry.text, entry.itemData);
        list->setCurrentIndex(-1);
    }
    // Nothing can be moved or saved until the sides are open; RefreshButoane enables the buttons
    // later.
    for (QPushButton *b : {cmdMove, cmdRemove, cmdOK, cmdSave})
        b->setEnabled(false);
    // The strip's picture is sized before the empty bar is drawn into it.
    picProg->picture().resizePixels(QSize(560, 22));
    drawEmptyProgress();

    // Without the registry file, the message is shown, loaded is set false, and the option
    // captions and check states below stay unset.
    if (!QFile::exists(RegistryFile::path())) {
        prompter().message(
            TranslateMessage(QStringLiteral("The 'Tavrel.dat' database is missing"), 457)
                + QStringLiteral(" !"),
            MsgButtons::OK, MsgIcon::None);
        loaded = false;
        return;
    }

    cmdMove->setToolTip(TranslateMessage(QStringLiteral("Add"), 94));
    cmdRemove->setToolTip(TranslateMessage(QStringLiteral("Remove"), 241));
    lbl2->setText(TranslateMessage(QStringLiteral("Including measurements"), 458));
    lbl3->setText(TranslateMessage(QStringLiteral("Only reference measurement"), 459));
    lbl1->setText(TranslateMessage(QStringLiteral("Including also notes"), 460));
    Frame3->setTitle(TranslateMessage(QStringLiteral("Copy options"), 461));

    // All options start checked; with measurements checked, reference only stays checked and
    // greyed, as ck2_Click also enforces.
    ck1->setChecked(true);
    ck2->setChecked(true);
    ck3->setChecked(true);
    ck3->setEnabled(false);
    lbl3->setEnabled(false);

    cmdSave->setText(TranslateMessage(QStringLiteral("Save"), 131));
    cmdOK->setText(TranslateMessage(QStringLiteral("Ok"), 91));
    cmdCancel->setText(TranslateMessage(QStringLiteral("Cancel"), 92));
}

void frmMoveDatabase::drawEmptyProgress()
{
    // Zero progress empties the strip, both at load and after a Save.
    ModShare::DrawProgressBar(picProg->picture(), 0, QStringLiteral("*"), kStripColour, false);
    picProg->update();
}

void frmMoveDatabase::showTitlesOnly(Side &side)
{
    side.serverName->setText(serverNameTitle());
    side.serverType->setText(serverTypeTitle());
    side.databaseName->setText(databaseNameTitle());
    // Only a file database fills the tooltip with its path; clearing it here leaves no old path
    // behind.
    side.databaseName->setToolTip(QString());
}

void frmMoveDatabase::chooseDatabase(Side &side)
{
    // With no entry chosen (index -1), there is nothing to open and the side keeps its state.
    if (side.list->currentIndex() < 0)
        return;
    const std::int32_t registerId = side.list->currentData().toInt();
    {
        // The busy pointer lasts only for opening and filling, and ends before the recursive call
        // and RefreshButoane.
        BusyPointer busy;
        ModShareConnection::Registration registration;
        bool readOnly = false;
        // side.connection receives the new connection; the side counts as open only when both the
        // call and the connection succeed, as checked below.
        side.open = ModShareConnection::OpenNewConnection(
            registerId, globals().SettingsDatabase.get(), side.connection, registration, readOnly);
        KeyedTree &tree = side.tree->tree();
        if (side.open && side.connection) {
            side.serverType->setText(serverTypeTitle() + registration.serverName);
            side.serverName->setText(serverNameTitle() + registration.service);
            // A file database shows only the file title, with "/" turned into "\" before
            // GetFileTitle takes the title; the full path goes to the tooltip.
            if (registration.serverKind == int(ServerKind::MsAccess)) {
                side.databaseName->setText(
                    databaseNameTitle()
                    + modGeneral::GetFileTitle(
                        QString(registration.databaseName).replace(QLatin1Char('/'), QLatin1Char('\\'))));
                side.databaseName->setToolTip(registration.databaseName);
            } else {
                side.databaseName->setText(databaseNameTitle() + registration.databaseName);
                side.databaseName->setToolTip(QString());
            }
            // Fills the plants under the root "R" and opens the root; a plant's machines are read
            // only when the plant is clicked or expanded.
            modDatabase::FillTreePlants(*side.connection, tree, registration.displayName, 0,
                                        QString(), {});
            tree.setExpanded(QStringLiteral("R"), true);
        } else {
            // A failed open marks the side closed, puts the labels back to titles and leaves one
            // "-" node that says there is no connection.
            side.open = false;
            showTitlesOnly(side);
            tree.clear();
            tree.add(QString(), QStringLiteral("-"),
                     TranslateMessage(QStringLiteral("No active connection"), 454));
        }
    }
    // A new source: the marks of the old one mean nothing, so the destination starts afresh.
    if (&side == &source && side.open)
        chooseDatabase(destination);
    // Runs after every choice, so the buttons follow the new open states.
    RefreshButoane();
}

void frmMoveDatabase::cmbSource_Click() { chooseDatabase(source); }

void frmMoveDatabase::cmbDestination_Click() { chooseDatabase(destination); }

void frmMoveDatabase::treeNodeClick(Side &side)
{
    // A click on a plant loads its machines; fillPlant ignores any other kind of key.
    fillPlant(side, side.tree->tree().selectedKey());
    // During a Save, processEvents lets clicks through; the buttons keep the states the Save gave
    // them.
    if (!saving)
        RefreshButoane();
}

void frmMoveDatabase::fillPlant(Side &side, const QString &key)
{
    KeyedTree &tree = side.tree->tree();
    // Only plant keys, which start with "I", in a filled tree on an open connection are filled;
    // keyId gives the plant id from the key.
    if (tree.count() > 0 && key.startsWith(QLatin1Char('I')) && side.connection && side.open) {
        // The children from before the fill are kept, so only the machines just added lose their
        // pending state.
        const QStringList before = tree.children(key);
        modDatabase::FillTreeMachines(*side.connection, tree, MachineExchange::keyId(key), 0);
        // Machines end the trees of this window: none offers points to open.
        for (const QString &child : tree.children(key))
            if (!before.contains(child))
                tree.setChildrenPending(child, false);
        // The plant itself no longer shows pending children.
        tree.setChildrenPending(key, false);
    }
}

void frmMoveDatabase::RefreshButoane()
{
    // buttonStates decides from the two selected keys and the two open flags; OK and Save share
    // one state.
    const MachineExchange::ButtonStates states = MachineExchange::buttonStates(
        tvTreeSource->tree().selectedKey(), tvTreeDestination->tree().selectedKey(), source.open,
        destination.open);
    cmdMove->setEnabled(states.move);
    cmdRemove->setEnabled(states.remove);
    cmdOK->setEnabled(states.save);
    cmdSave->setEnabled(states.save);
    // A database without plants leaves ">" disabled whatever is clicked: the user is told why.
    lblStatus->setText(MachineExchange::missingPlantText(source.open, plantCount(source),
                                                         destination.open,
                                                         plantCount(destination)));
}

// Counts the plant keys, which start with "I", directly under the root "R"; for the children I1,
// I2 and one other key, the count is 2.
int frmMoveDatabase::plantCount(const Side &side)
{
    const KeyedTree &tree = side.tree->tree();
    int plants = 0;
    for (const QString &key : tree.children(QStringLiteral("R")))
        plants += key.startsWith(QLatin1Char('I'));
    return plants;
}

void frmMoveDatabase::cmdMove_Click()
{
    KeyedTree &from = tvTreeSource->tree();
    KeyedTree &to = tvTreeDestination->tree();
    // The destination selection must be a plant, and the source selection a machine with a
    // positive id.
    const QString plantKey = to.selectedKey();
    const QString machineKey = from.selectedKey();
    const std::int32_t machineId = MachineExchange::keyId(machineKey);
    // The mark key comes from the machine id alone; a non-plant target, a bad id or an add that
    // does not return Added all show the already-moved message.
    const QString mark = MachineExchange::markKey(machineId);
    if (!plantKey.startsWith(QLatin1Char('I')) || machineId <= 0
        || to.add(plantKey, mark, from.node(machineKey).text(), kMarkImage)
               != KeyedTreeAdd::Added) {
        prompter().message(
            TranslateMessage(QStringLiteral("This machine already moved"), 462)
                + QStringLiteral("!"),
            MsgButtons::OK, MsgIcon::None);
        return;
    }
    // The tag is what Save looks for; the image alone does not mark a node.
    to.setTag(mark, MachineExchange::kMarkTag);
    to.setExpanded(plantKey, true);
    // The next machine of the plant, so that repeated clicks mark one after another.
    const QStringList siblings = from.children(from.node(machineKey).parentKey());
    const qsizetype at = siblings.indexOf(machineKey);
    if (at >= 0 && at + 1 < siblings.size())
        from.select(siblings.at(at + 1));
}

void frmMoveDatabase::cmdRemove_Click()
{
    KeyedTree &tree = tvTreeDestination->tree();
    const QString key = tree.selectedKey();
    // Only keys that start with "N" are removed; plants and other nodes stay.
    if (key.startsWith(QLatin1Char('N')))
        tree.remove(key);
    RefreshButoane();
}

void frmMoveDatabase::ck2_Click()
{
    // With ck2 checked, ck3 is checked and disabled; with ck2 unchecked, ck3 becomes editable and
    // keeps its state.
    const bool measurements = ck2->isChecked();
    ck3->setEnabled(!measurements);
    lbl3->setEnabled(!measurements);
    if (measurements)
        ck3->setChecked(true);
}

void frmMoveDatabase::cmdSave_Click()
{
    // Guards against a second start: processEvents in the loop below can deliver another Save or
    // OK click.
    if (saving || !source.open || !destination.open || !source.connection
        || !destination.connection)
        return;
    saving = true;
    // The controls that could close the dialog, change a side or change the marks are disabled
    // while copying; the trees stay usable.
    for (QWidget *w : {static_cast<QWidget *>(cmdCancel), static_cast<QWidget *>(cmdOK),
                       static_cast<QWidget *>(cmdSave), static_cast<QWidget *>(cmdMove),
                       static_cast<QWidget *>(cmdRemove), static_cast<QWidget *>(cmbDestination),
                       static_cast<QWidget *>(cmbSource)})
        w->setEnabled(false);

    // processEvents can run code that deletes the dialog, and the QPointer turns that into an
    // early return.
    QPointer<frmMoveDatabase> alive(this);
    KeyedTree &tree = tvTreeDestination->tree();
    // The keys are taken once, so a node that is gone by the time it is reached fails the !node
    // test and is skipped.
    const QStringList nodes = tree.keys();
    // Counted first, so every status line can give the total.
    int marked = 0;
    for (const QString &key : nodes)
        marked += tree.node(key).tag().toString() == MachineExchange::kMarkTag;
    int copied = 0;
    int number = 0;
    QStringList failures;
    // A database another program holds locked costs the first machine the wait; the machines
    // after it, copied with events run in between, fail at once and are listed with the reason.
    ActionLockWait lockWait;
    for (const QString &key : nodes) {
        // Lets the window paint and respond between two machines.
        QCoreApplication::processEvents();
        if (!alive)
            return;
        const KeyedTreeNode node = tree.node(key);
        if (!node || node.tag().toString() != MachineExchange::kMarkTag)
            continue;
        // The strip shows one machine's rows; the line shows how far the Save has come.
        lblStatus->setText(MachineExchange::copyingText(++number, marked));
        // repaint, not update, draws the line at once, before the copy holds the event loop.
        lblStatus->repaint();
        const std::int32_t plantId = MachineExchange::keyId(node.parentKey());
        const std::int32_t machineId = MachineExchange::keyId(key);
        // The options are read for each machine, so a change of the boxes during the Save applies
        // to the machines that follow.
        const modDatabase::MachineCopyOptions options =
            MachineExchange::copyOptions(ck1->isChecked(), ck2->isChecked(), ck3->isChecked());
        BusyPointer busy;
        const modDatabase::MachineCopyResult result = modDatabase::CopyMachineToDatabase(
            *source.connection, machineId, *destination.connection, plantId, &picProg->picture(),
            options);
        // Called after each machine, whether it was copied or not.
        lockWait.afterStep();
        picProg->update();
        // A copied mark loses its tag and takes the machine image, so a later Save skips it; a
        // failed one keeps its tag.
        if (result.copied) {
            tree.setTag(key, QString());
            tree.setImage(key, kMachineImage);
            tvTreeDestination->viewport()->update();
            ++copied;
        } else {
            failures << node.text() + QStringLiteral(": ") + result.error;
        }
    }
    // The lists and Cancel come back first; saving is cleared before RefreshButoane so that its
    // states apply; then OK and Save stay disabled until a later click refreshes them.
    drawEmptyProgress();
    cmbDestination->setEnabled(true);
    cmbSource->setEnabled(true);
    cmdCancel->setEnabled(true);
    saving = false;
    RefreshButoane();
    cmdOK->setEnabled(false);
    cmdSave->setEnabled(false);
    lblStatus->setText(MachineExchange::savedText(copied, int(failures.size())));
    // The alarm status is flagged for an update only when at least one machine arrived; a refusal
    // is shown with the reason read from the destination.
    if (copied > 0 && !modONLINE::SetAlarmStatusMustUpdate(*destination.connection))
        prompter().message(modONLINE::AlarmStatusRefusal(*destination.connection), MsgButtons::OK,
                           MsgIcon::Exclamation);
    // A machine that was not copied stays marked for the next Save; the user is told which
    // and why, so that OK never closes on a copy that did not happen.
    lastSaveFailed = !failures.isEmpty();
    if (lastSaveFailed)
        prompter().message(QStringLiteral("These machines were not copied:\r\n")
                               + failures.join(QStringLiteral("\r\n")),
                           MsgButtons::OK, MsgIcon::Exclamation);
}

void frmMoveDatabase::cmdOK_Click()
{
    // OK saves first and closes only when the Save has ended with nothing failed; if cmdSave_Click
    // returns at once, lastSaveFailed still holds the result of the previous Save.
    cmdSave_Click();
    if (!saving && !lastSaveFailed)
        accept();
}

void frmMoveDatabase::reject()
{
    // The connections stay open while a copy runs.
    if (saving)
        return;
    // Reached only when no copy runs; Cancel and Escape both come here.
    QDialog::reject();
}

void frmMoveDatabase::closeEvent(QCloseEvent *event)
{
    // The title bar's close button is refused while copying; otherwise both connections close
    // before the dialog does.
    if (saving) {
        event->ignore();
        return;
    }
    closeConnections();
    QDialog::closeEvent(event);
}

void frmMoveDatabase::closeConnections()
{
    // Closes only a connection that is open, then drops it; a second run finds none and only
    // resets the flags.
    for (Side *side : {&source, &destination}) {
        if (side->connection && side->connection->isOpen())
            side->connection->close();
        side->connection.reset();
        side->open = false;
    }
}
