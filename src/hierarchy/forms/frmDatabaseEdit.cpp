// The frame of the database editor: its controls, load, layout, Ctrl key state and unload.
#include "hierarchy/forms/frmDatabaseEdit.h"

#include "database/connection/main_connection_reopen.h"
#include "documents/machine_note.h"
#include "hierarchy/database_edit_layout.h"
#include "hierarchy/database_edit_position.h"
#include "hierarchy/forms/setting_panel.h"
#include "hierarchy/tree_loading.h"
#include "measurements/bearing_condition.h"
#include "measurements/measurement_list.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms/child_frame.h"
#include "platform/windows/forms/elided_label.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/image_list.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/twips.h"
#include "platform/vb/vbformat.h"
#include "shared/units.h"
#include "shared/globals.h"
#include "shared/notepad_machine.h"
#include "shared/translation.h"
#include "platform/windows/forms/key_codes.h"
#include "shared/action_lock_wait.h"
#include "shared/forms/child_forms.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/notepad_machine.h"
#include "shared/translation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {

const QString WindowName = QStringLiteral("frmDatabaseEdit");

QString msg(const char *english, int number)
{
    return ModShare::TranslateMessage(QString::fromLatin1(english), number);
}

QRect pixels(const QRectF &twips)
{
    return Twips::toPixels(twips.left(), twips.top(), twips.width(), twips.height());
}

template <typename W> W *made(W *widget, const char *name, const QRectF &twips)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(pixels(twips));
    return widget;
}

QToolButton *pictureButton(QWidget *parent, const char *name, const QRectF &twips)
{
    auto *button = made(new QToolButton(parent), name, twips);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return button;
}

double twipsX(int pixels)
{
    return Twips::fromPixelsX(pixels);
}

double twipsY(int pixels)
{
    return Twips::fromPixelsY(pixels);
}

} // namespace

frmDatabaseEdit::frmDatabaseEdit(MainWindowServices &mainWindow,
                                 const DatabaseEditContributions &contributions, QWidget *parent)
    : QWidget(parent), services(mainWindow), contributed(contributions)
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("DataBase Edit"));
    buildControls();
    resize(Twips::pixelsX(11145), Twips::pixelsY(6600));
    // The keyboard taken elsewhere (a message box, another window) keeps the release of Ctrl
    // from the editor: the moves end then, so that the arrow buttons never move without Ctrl.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (CtrlKeyDown && (!now || !isAncestorOf(now)))
            Form_KeyUp(KeyCode::Ctrl, 0);
    });
}

frmDatabaseEdit::~frmDatabaseEdit()
{
    // A window destroyed without closing (the program's end) still lets its panels go.
    unloadPanels();
}

QFont frmDatabaseEdit::machineNameFont()
{
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(9.75);
    arial.setBold(true);
    return arial;
}

void frmDatabaseEdit::buildControls()
{
    tvTreeView = made(new KeyedTreeView(this), "tvTreeView", {60, 120, 3912, 4632});
    cmdAdd = pictureButton(this, "cmdAdd", {60, 4860, 855, 672});
    cmdDelete = pictureButton(this, "cmdDelete", {950, 4860, 885, 672});
    cmdRename = pictureButton(this, "cmdRename", {1860, 4860, 855, 672});
    // The arrows as characters that every font has, not as symbol-font codes.
    cmdMoveUP = made(new QPushButton(QStringLiteral("\u25B2"), this), "cmdMoveUP",
                     {2730, 4860, 195, 336});
    cmdMoveDOWN = made(new QPushButton(QStringLiteral("\u25BC"), this), "cmdMoveDOWN",
                       {2730, 5200, 195, 336});
    cmdShow = pictureButton(this, "cmdShow", {3000, 4860, 945, 672});
    lblCopy = made(new QLabel(this), "lblCopy", {4020, 5040, 45, 195});
    ProgressBar1 = made(new QProgressBar(this), "ProgressBar1", {4020, 5280, 3015, 195});
    cmdExit = pictureButton(this, "cmdExit", {7080, 4860, 945, 672});

    Frame3 = made(new QFrame(this), "Frame3", {4080, 60, 3975, 3495});
    Frame3->setFrameShape(QFrame::StyledPanel);
    // Opaque, so that the label behind the frames shows only where both are hidden.
    Frame3->setAutoFillBackground(true);
    // A name too long for the label even in a smaller face is cut in the middle.
    lblMachineName = made(new ElidedLabel(Frame3), "lblMachineName", {120, 180, 3795, 315});
    lblMachineName->setFrameShape(QFrame::Box);
    lblMachineName->setFont(machineNameFont());
    lblMachineName->setStyleSheet(QStringLiteral("color: #000080;"));
    Label1 = made(new QLabel(Frame3), "Label1", {120, 660, 1470, 195});
    cmdDescription = made(new QPushButton(Frame3), "cmdDescription", {2160, 540, 1725, 315});
    Text1 = made(new QLineEdit(Frame3), "Text1", {120, 900, 3795, 288});
    // The servers' Note column holds no more.
    Text1->setMaxLength(modDatabase::MachineNoteMaxLength);
    picBear = made(new QFrame(Frame3), "picBear", {840, 1380, 1755, 1215});
    picBear->setAutoFillBackground(true);
    picBear->hide();
    Image1 = made(new QLabel(picBear), "Image1", {600, 300, 675, 495});
    Image1->setFrameShape(QFrame::Box);
    Image1->setScaledContents(true);
    // Fills the picture's frame while it shows; the picture is placed by hand.
    lblUnread = new QLabel(picBear);
    lblUnread->setObjectName(QStringLiteral("lblUnread"));
    lblUnread->setTextFormat(Qt::PlainText);
    lblUnread->setAlignment(Qt::AlignCenter);
    lblUnread->setWordWrap(true);
    lblUnread->hide();
    (new QVBoxLayout(picBear))->addWidget(lblUnread);
    Label4 = made(new QLabel(Frame3), "Label4", {180, 2820, 915, 195});
    Text3 = made(new QLineEdit(Frame3), "Text3", {180, 3060, 3735, 255});
    Text3->setReadOnly(true);
    Text3->setStyleSheet(QStringLiteral("background: palette(button);"));
    cmdZoom = made(new QToolButton(Frame3), "cmdZoom", {2700, 2400, 555, 555});
    cmdZoom->setText(QStringLiteral("+"));
    cmdBrowse = made(new QToolButton(Frame3), "cmdBrowse", {3360, 2400, 555, 555});
    cmdBrowse->setText(QStringLiteral("..."));

    Frame1 = made(new QFrame(this), "Frame1", {8280, 1860, 3975, 2775});
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setAutoFillBackground(true);
    lvListView = made(new ListItemsView(Frame1), "lvListView", {60, 180, 3855, 2535});
    lvListView->list().setVisible(false);
    // Over the list where it shows, in the window's colour, so that no empty list shows.
    lblListUnread = made(new QLabel(Frame1), "lblListUnread", {60, 180, 3855, 2535});
    lblListUnread->setTextFormat(Qt::PlainText);
    lblListUnread->setAlignment(Qt::AlignCenter);
    lblListUnread->setWordWrap(true);
    lblListUnread->setAutoFillBackground(true);
    lblListUnread->hide();

    Frame2 = made(new QGroupBox(this), "Frame2", {4080, 3720, 3975, 1395});
    cmdSetAlarm = made(new QPushButton(Frame2), "cmdSetAlarm", {240, 420, 1695, 312});
    cmdSetRoute = made(new QPushButton(Frame2), "cmdSetRoute", {2160, 420, 1695, 312});
    cmdCopyFromTempl = made(new QPushButton(Frame2), "cmdCopyFromTempl", {240, 960, 1755, 312});
    cmdCopyToTempl = made(new QPushButton(Frame2), "cmdCopyToTempl", {2160, 960, 1695, 312});

    Label2 = made(new QLabel(this), "Label2", {4920, 1680, 2055, 375});
    Label2->setAlignment(Qt::AlignCenter);
    QFont grey(QStringLiteral("Arial"));
    grey.setPointSizeF(13.5);
    grey.setBold(true);
    Label2->setFont(grey);
    Label2->setStyleSheet(QStringLiteral("color: gray;"));
    // Below every framed control: seen only where both frames are hidden.
    Label2->lower();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The path of the selected node, cut in the middle when the window is narrower.
    StatusPanel1 = new ElidedLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel1, 1);
    StatusBar1->setFixedHeight(Twips::pixelsY(255));

    connect(cmdExit, &QToolButton::clicked, this, &frmDatabaseEdit::cmdExit_Click);
    connect(cmdAdd, &QToolButton::clicked, this, &frmDatabaseEdit::cmdAdd_Click);
    connect(cmdDelete, &QToolButton::clicked, this, &frmDatabaseEdit::cmdDelete_Click);
    connect(cmdRename, &QToolButton::clicked, this, &frmDatabaseEdit::cmdRename_Click);
    connect(cmdShow, &QToolButton::clicked, this, &frmDatabaseEdit::cmdShow_Click);
    connect(cmdZoom, &QToolButton::clicked, this, &frmDatabaseEdit::cmdZoom_Click);
    connect(cmdBrowse, &QToolButton::clicked, this, &frmDatabaseEdit::cmdBrowse_Click);
    connect(cmdDescription, &QPushButton::clicked, this, &frmDatabaseEdit::cmdDescription_Click);
    connect(cmdSetAlarm, &QPushButton::clicked, this, &frmDatabaseEdit::cmdSetAlarm_Click);
    connect(cmdSetRoute, &QPushButton::clicked, this, &frmDatabaseEdit::cmdSetRoute_Click);
    connect(cmdMoveUP, &QPushButton::clicked, this, &frmDatabaseEdit::cmdMoveUP_Click);
    connect(cmdMoveDOWN, &QPushButton::clicked, this, &frmDatabaseEdit::cmdMoveDOWN_Click);
    connect(cmdCopyToTempl, &QPushButton::clicked, this,
            [this] { runCommand(DatabaseEdit::Command::CopyToTemplate); });
    connect(cmdCopyFromTempl, &QPushButton::clicked, this,
            [this] { runCommand(DatabaseEdit::Command::CopyFromTemplate); });
    connect(tvTreeView, &KeyedTreeView::nodeClicked, this,
            [this](const QString &key) { tvTreeView_NodeClick(key); });
    connect(tvTreeView, &KeyedTreeView::nodeExpanded, this,
            [this](const QString &key) { tvTreeView_Expand(key); });
    connect(tvTreeView, &KeyedTreeView::nodeCollapsed, this,
            [this](const QString &key) { tvTreeView_Collapse(key); });

    // The window sees every key stroke first (the Ctrl key state), and the tree's, the
    // picture's and the note box's mouse and focus events come here too.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    tvTreeView->viewport()->installEventFilter(this);
}

void frmDatabaseEdit::setCaptions()
{
    Frame2->setTitle(msg("Settings", 22));
    setWindowTitle(msg("DataBase Edit", 14));
    cmdExit->setText(msg("Exit", 16));
    cmdAdd->setText(msg("Add", 94));
    cmdDelete->setText(msg("Delete", 75));
    cmdRename->setText(msg("Rename", 95));
    cmdShow->setText(msg("Show", 96));
    Label1->setText(msg("Machine description", 60) + QLatin1Char(':'));
    Label2->setText(msg("No settings", 100) + QStringLiteral("..."));
    Label4->setText(msg("Picture", 101) + QLatin1Char(':'));
    cmdBrowse->setToolTip(msg("Browse", 74) + QStringLiteral("..."));
    cmdZoom->setToolTip(msg("Zoom", 73));
    cmdDescription->setText(msg("Description", 102) + QStringLiteral("..."));
    cmdSetAlarm->setText(msg("Alarm settings", 103));
    cmdSetRoute->setText(msg("Route settings", 104));
    cmdCopyFromTempl->setText(msg("Copy from template", 99));
    cmdCopyToTempl->setText(msg("Copy as template", 98));
    // Sized to their translated texts.
    Label1->adjustSize();
    fitLabel4();
    fitButtons();
}

QSize frmDatabaseEdit::minimumFrameSize() const
{
    // The child window's borders come from the style: before the window shows, its inner size
    // is not laid out yet.
    const auto *sub = qobject_cast<const QMdiSubWindow *>(parentWidget());
    const int borders =
        sub ? 2 * sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub) : 0;
    return {std::max(Twips::pixelsX(DatabaseEdit::MinimumWidth),
                     Twips::pixelsX(buttonFit.minimumInnerWidth) + borders),
            Twips::pixelsY(DatabaseEdit::MinimumHeight)};
}

void frmDatabaseEdit::fitButtons()
{
    const auto needed = [](const QWidget *button) { return twipsX(button->sizeHint().width()); };
    DatabaseEdit::CaptionWidths captions;
    captions.add = needed(cmdAdd);
    captions.remove = needed(cmdDelete);
    captions.rename = needed(cmdRename);
    captions.show = needed(cmdShow);
    captions.exit = needed(cmdExit);
    captions.setAlarm = needed(cmdSetAlarm);
    captions.setRoute = needed(cmdSetRoute);
    captions.copyFromTemplate = needed(cmdCopyFromTempl);
    captions.copyToTemplate = needed(cmdCopyToTempl);
    captions.valueList = valueListWidth();
    buttonFit = DatabaseEdit::fitButtons(captions);

    // Form_Resize places the row below the tree; the settings frame's buttons stay where put.
    cmdShow->resize(Twips::pixelsX(buttonFit.showWidth), cmdShow->height());
    cmdExit->resize(Twips::pixelsX(buttonFit.exitWidth), cmdExit->height());
    Frame2->resize(Twips::pixelsX(buttonFit.frame2Width), Frame2->height());
    const std::pair<QPushButton *, QRectF> settings[] = {
        {cmdSetAlarm, buttonFit.setAlarm},
        {cmdSetRoute, buttonFit.setRoute},
        {cmdCopyFromTempl, buttonFit.copyFromTemplate},
        {cmdCopyToTempl, buttonFit.copyToTemplate},
    };
    for (const auto &[button, place] : settings)
        button->setGeometry(pixels(place));
    // The child window keeps room for every caption, also when it is placed or dragged.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->setMinimumSize(minimumFrameSize());
}

double frmDatabaseEdit::valueListWidth() const
{
    // A typical measurement laid out by an off-screen list of the same font, so that a
    // direction's list opens with its unit and band columns in view.
    ListItemsView sample;
    sample.setFont(lvListView->font());
    ListItems &list = sample.list();
    modDatabase::PrepareMeasurementList(list, modDatabase::MeasurementListColumns());
    const QString key = QStringLiteral("S");
    // Month names differ in width: the widest date of the year.
    const QFontMetrics metrics(lvListView->font());
    QString longDate;
    for (int month = 1; month <= 12; ++month) {
        const QString text = modDatabase::MeasurementDateText(
            VB::toDayNumber(QDateTime(QDate(2000, month, 28), QTime(23, 59))));
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(longDate))
            longDate = text;
    }
    list.add(key, longDate, modDatabase::MeasurementPicture::RecordOnly);
    const QStringList valueUnitBand = {QStringLiteral("10.00"),
                                       ModShare::GetUnitName(2) + QLatin1Char(' ') + ModShare::GetDetectorName(0),
                                       QStringLiteral("1.00")};
    for (int column = 0; column < valueUnitBand.size(); ++column)
        list.setSubItem(key, column + 1, valueUnitBand[column]);
    // A bearing condition that was not measured has the widest text of its column.
    const QString unmeasured = QStringLiteral("U");
    list.add(unmeasured, longDate, modDatabase::MeasurementPicture::RecordOnly);
    list.setSubItem(unmeasured, 3, modDatabase::BearingConditionText(-1, QStringLiteral("0.00")));
    return twipsX(sample.wantedWidth());
}

void frmDatabaseEdit::fitLabel4()
{
    Label4->resize(std::max(Label4->width(), Label4->sizeHint().width()), Label4->height());
}

QWidget *frmDatabaseEdit::frame()
{
    return ChildFrame::frameOf(this);
}

void frmDatabaseEdit::placeWindow()
{
    QWidget *outer = frame();
    QSize area = outer->parentWidget() ? outer->parentWidget()->size() : QSize();
    area = services.childArea().viewport()->size();
    const DatabaseEdit::Placement placement =
        DatabaseEdit::readPlacement(twipsX(area.width()), twipsY(area.height()));
    if (placement.kind != DatabaseEdit::PlacementKind::KeepDesigned)
        outer->setGeometry(pixels(placement.outer));
}

void frmDatabaseEdit::Form_Load()
{
    FormLoading = true;
    Forms::add(this, WindowName);
    setCaptions();
    placeWindow();

    CommandBar &bar = services.commandBar();
    const std::pair<const char *, QString> popupCaptions[] = {
        {"butTVAdd", msg("Add", 94)},
        {"butTVDelete", msg("Delete", 75)},
        {"butTVRename", msg("Rename", 95)},
        {"butTVShow", msg("Show", 96)},
        {"butTVCopy", msg("Copy", 41)},
        {"butTVPaste", msg("Paste", 97)},
        {"butTVCopyToTemplate", msg("Copy as template", 98)},
        {"butTVCopyFromTemplate", msg("Copy from template", 99)},
    };
    for (const auto &[tool, caption] : popupCaptions)
        if (CommandTool *item = bar.tool(QString::fromLatin1(tool)))
            item->setCaption(caption);

    for (QPushButton *button : {cmdSetAlarm, cmdSetRoute, cmdCopyFromTempl, cmdCopyToTempl})
        button->setEnabled(false);
    lblCopy->clear();
    ProgressBar1->hide();
    Frame1->hide();
    Frame3->hide();

    const QIcon plant = ImageList::ImageListTree().icon(3);
    for (QToolButton *button : {cmdAdd, cmdDelete, cmdRename, cmdShow, cmdExit})
        button->setIcon(plant);
    cmdAdd->setEnabled(true);
    cmdDelete->setEnabled(false);
    cmdRename->setEnabled(false);
    cmdShow->setEnabled(false);
    cmdMoveUP->setEnabled(false);
    cmdMoveDOWN->setEnabled(false);
    CtrlKeyDown = false;

    // The editor always shows the whole database, whatever filter the other trees use. A main
    // connection that was lost (not open) is filled from too: the fill has it opened again.
    Globals &g = globals();
    if (g.MainConnection)
        modDatabase::FillTreePlants(*g.MainConnection, tree(), g.ActiveDatabaseName, 0, {},
                                    ModShareConnection::ReopenMainConnection);
    // The side panels are made when they are first opened (cmdSetAlarm_Click, cmdSetRoute_Click).
    FormLoading = false;
    Form_Resize();
}

frmDatabaseEdit *frmDatabaseEdit::loaded()
{
    const QList<QObject *> windows = Forms::byName(WindowName);
    return windows.isEmpty() ? nullptr : qobject_cast<frmDatabaseEdit *>(windows.first());
}

frmDatabaseEdit *frmDatabaseEdit::ShowDatabaseEdit(MainWindowServices &mainWindow,
                                                   const DatabaseEditContributions &contributions)
{
    frmDatabaseEdit *editor = loaded();
    if (!editor) {
        editor = new frmDatabaseEdit(mainWindow, contributions);
        QMdiSubWindow *sub = mainWindow.childArea().addSubWindow(editor);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMaximizeButtonHint);
        // The window is never made smaller than its default size.
        sub->setMinimumSize(Twips::pixelsX(DatabaseEdit::MinimumWidth),
                            Twips::pixelsY(DatabaseEdit::MinimumHeight));
        editor->Form_Load();
    }
    editor->frame()->show();
    editor->show();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(editor->parentWidget()))
        mainWindow.childArea().setActiveSubWindow(sub);
    editor->frame()->raise();
    return editor;
}

void frmDatabaseEdit::Form_Resize()
{
    QWidget *outer = frame();
    const QSize minimum = minimumFrameSize();
    if (!outer->isMinimized()
        && (outer->width() < minimum.width() || outer->height() < minimum.height())) {
        // The resize comes back here with the new size.
        outer->resize(std::max(outer->width(), minimum.width()),
                      std::max(outer->height(), minimum.height()));
        if (outer != this)
            return;
    }

    DatabaseEdit::LayoutInput in;
    in.innerWidth = twipsX(width());
    in.innerHeight = twipsY(height());
    in.frame2Width = twipsX(Frame2->width());
    in.frame2Height = twipsY(Frame2->height());
    in.statusBarHeight = twipsY(StatusBar1->height());
    in.text1Top = twipsY(Text1->y());
    in.text1Height = twipsY(Text1->height());
    in.text3Height = twipsY(Text3->height());
    in.label4Height = twipsY(Label4->height());
    in.label2Height = twipsY(Label2->height());
    in.browseWidth = twipsX(cmdBrowse->width());
    in.browseHeight = twipsY(cmdBrowse->height());
    in.zoomWidth = twipsX(cmdZoom->width());
    in.zoomLeftNow = twipsX(cmdZoom->x());
    in.showWidth = twipsX(cmdShow->width());
    in.exitWidth = twipsX(cmdExit->width());
    in.moveUpHeight = twipsY(cmdMoveUP->height());
    in.addLeft = buttonFit.addLeft;
    in.addWidth = buttonFit.addWidth;
    in.deleteLeft = buttonFit.deleteLeft;
    in.deleteWidth = buttonFit.deleteWidth;
    in.renameLeft = buttonFit.renameLeft;
    in.renameWidth = buttonFit.renameWidth;
    in.moveLeft = buttonFit.moveLeft;
    in.machineSelected = selectedNode().level == DatabaseEdit::Level::Machine;
    const DatabaseEdit::LayoutResult r = DatabaseEdit::layOut(in);

    const std::pair<QWidget *, const std::optional<QRectF> *> places[] = {
        {tvTreeView, &r.tree},     {cmdAdd, &r.add},         {cmdDelete, &r.remove},
        {cmdRename, &r.rename},    {cmdShow, &r.show},       {cmdExit, &r.exit},
        {cmdMoveUP, &r.moveUp},    {cmdMoveDOWN, &r.moveDown}, {Frame2, &r.frame2},
        {Frame3, &r.frame3},       {Frame1, &r.frame1},      {Label2, &r.label2},
        {picBear, &r.picBear},     {Text3, &r.text3},        {Label4, &r.label4},
        {cmdBrowse, &r.browse},    {cmdZoom, &r.zoom},       {lvListView, &r.listView},
        {lblCopy, &r.lblCopy},     {ProgressBar1, &r.progressBar}, {lblMachineName, &r.machineName},
    };
    for (const auto &[widget, place] : places)
        if (*place)
            widget->setGeometry(pixels(**place));
    lblListUnread->setGeometry(lvListView->geometry());
    setMachineName(lblMachineName->text());
    StatusBar1->setGeometry(0, height() - StatusBar1->height(), width(), StatusBar1->height());
    fitLabel4();
    if (r.refitPicture)
        RePaint_Image1();
}

void frmDatabaseEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmDatabaseEdit::Form_KeyDown(int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != KeyCode::Ctrl)
        return;
    CtrlKeyDown = true;
    cmdMoveUP->setEnabled(true);
    cmdMoveDOWN->setEnabled(true);
}

void frmDatabaseEdit::Form_KeyUp(int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != KeyCode::Ctrl)
        return;
    CtrlKeyDown = false;
    cmdMoveUP->setEnabled(false);
    cmdMoveDOWN->setEnabled(false);
}

void frmDatabaseEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Control)
        Form_KeyDown(KeyCode::Ctrl, 2);
    QWidget::keyPressEvent(event);
}

void frmDatabaseEdit::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Control)
        Form_KeyUp(KeyCode::Ctrl, 0);
    QWidget::keyReleaseEvent(event);
}

bool frmDatabaseEdit::runCommand(DatabaseEdit::Command command)
{
    DatabaseEdit::CommandContribution *contribution = contributed.command(command);
    if (contribution)
        contribution->run(*this);
    return contribution != nullptr;
}

void frmDatabaseEdit::cmdExit_Click()
{
    frame()->close();
}

HeldAnswer frmDatabaseEdit::askToClose()
{
    const HeldAnswer note = noteStoredBeforeClose();
    if (note == HeldAnswer::Keep) {
        modGeneral::BringUpWindow(this);
        return HeldAnswer::Keep;
    }
    // The panels and the description window close with the editor: a change the user keeps in
    // one keeps the editor too, and every other window as it was. Their answers are held by the
    // close under way, so that none is asked again as the editor closes them.
    if (!CloseDecision::allAgree(closedWithEditor()))
        return HeldAnswer::Keep;
    return note;
}

void frmDatabaseEdit::closeEvent(QCloseEvent *event)
{
    // The editor refuses its close only to keep a typed note or a panel's change the database
    // would not take, when the user asks it to; its frame closes with it, so that closing every
    // child window leaves no hidden frame behind.
    ChildFrame::closeOnce(this, event, unloaded, [this] {
        // The close is one action: a lock the stores met keeps the unload's reads from waiting
        // again, though it lets events run.
        ActionLockWait lockWait;
        // Open while the editor closes the windows that go with it, which take their answers
        // from it.
        const CloseDecision close;
        const HeldAnswer answer = CloseDecision::answerOf(this);
        if (answer == HeldAnswer::Keep)
            return false;
        lockWait.afterStep();
        if (answer == HeldAnswer::GoWithoutUnstored) {
            // The box's focus leaving as the window closes tries nothing more.
            noteStorePending = false;
            Text1->setText(NoteTextAtFocus);
        }
        Form_Unload();
        return true;
    });
}

void frmDatabaseEdit::Form_Unload()
{
    const QRect outer = frame()->geometry();
    frame()->hide();
    QCoreApplication::processEvents();

    Globals &g = globals();
    // The description window stores the description it shows as it closes.
    if (auto *description = qobject_cast<QWidget *>(g.DescriptionWindow.data()))
        description->close();
    runCommand(DatabaseEdit::Command::UnloadPictureWindow);
    unloadPanels();
    services.ownerWindow().setFocus();
    runCommand(DatabaseEdit::Command::RefreshTrendWindows);

    DatabaseEdit::savePlacement(QRectF(twipsX(outer.x()), twipsY(outer.y()),
                                       twipsX(outer.width()), twipsY(outer.height())));
}

bool frmDatabaseEdit::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Control && !key->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress)
                Form_KeyDown(KeyCode::Ctrl, 2);
            else
                Form_KeyUp(KeyCode::Ctrl, 0);
        }
        if (watched == tvTreeView && event->type() == QEvent::KeyPress) {
            const int code = key->key() == Qt::Key_Up ? 38 : key->key() == Qt::Key_Down ? 40 : 0;
            const int shift = (key->modifiers().testFlag(Qt::ShiftModifier) ? 1 : 0)
                              | (key->modifiers().testFlag(Qt::ControlModifier) ? 2 : 0)
                              | (key->modifiers().testFlag(Qt::AltModifier) ? 4 : 0);
            if (code && tvTreeView_KeyDown(code, shift))
                return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == tvTreeView->viewport() && swallowTreeRelease) {
            swallowTreeRelease = false;
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        if (watched == tvTreeView->viewport()) {
            swallowTreeRelease = swallowTreePress;
            if (std::exchange(swallowTreePress, false))
                return true;
        }
        // The user's next action on a panel that could not read reads it again; the note box
        // does so as it takes the focus.
        const auto within = [watched](const QWidget *frame) {
            return watched->isWidgetType()
                   && (watched == frame || frame->isAncestorOf(static_cast<QWidget *>(watched)));
        };
        if (panelUnread && (watched != Text1 || !Text1->isEnabled()) && within(Frame3))
            readMachinePanel();
        if (listUnread && within(Frame1)) {
            const DatabaseEdit::Level level = selectedNode().level;
            RefillList(level);
            applyButtons(level);   // Show follows the list's items
        }
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int button = mouse->button() == Qt::LeftButton    ? 1
                           : mouse->button() == Qt::RightButton ? 2
                           : mouse->button() == Qt::MiddleButton ? 4
                                                                 : 0;
        if (watched == tvTreeView->viewport() && button == 2) {
            tvTreeView_MouseDown(button, 0, mouse->position().toPoint());
            return true;
        }
        if (watched == Image1 || watched == cmdZoom || watched == cmdBrowse)
            showPicturePopup(button);
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == Image1)
            cmdZoom_Click();
        break;
    case QEvent::FocusIn:
        if (watched == Text1)
            Text1_GotFocus();
        break;
    case QEvent::FocusOut:
        if (watched == Text1)
            Text1_LostFocus(static_cast<QFocusEvent *>(event)->reason());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

KeyedTree &frmDatabaseEdit::tree() const
{
    return tvTreeView->tree();
}

QString frmDatabaseEdit::selectedKey() const
{
    return tree().selectedKey();
}

DatabaseEdit::NodeKey frmDatabaseEdit::selectedNode() const
{
    return DatabaseEdit::parseNodeKey(selectedKey());
}

QString frmDatabaseEdit::paneMarker() const
{
    return cmdShow->property("Tag").toString();
}
