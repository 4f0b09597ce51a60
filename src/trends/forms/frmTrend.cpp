// The trend window's creation, load, controls, activation, keys, resizing and closing.
#include "trends/forms/frmTrend.h"

#include "platform/windows/command_bar.h"
#include "platform/views/forms/picture_box_widget.h"
#include "platform/views/image_list.h"
#include "platform/windows/forms/child_frame.h"
#include "platform/windows/forms_registry.h"
#include "platform/system/settings.h"
#include "platform/windows/twips.h"
#include "platform/vb/vb_color.h"
#include "platform/vb/vb_numbers.h"
#include "platform/vb/vbformat.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "shared/units.h"
#include "trends/forms/hidden_mode_label.h"
#include "trends/forms/no_data_text.h"
#include "shared/forms/next_action_watch.h"
#include "trends/forms/trend_window_follow.h"
#include "trends/forms/trend_window_life.h"
#include "trends/trend_plot.h"
#include "shared/forms/main_window_services.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolBar>
#include <cmath>

namespace {

const QString AppName = QStringLiteral("Tavrel");
const QString TrendSection = QStringLiteral("Trend");
const QString &WindowName = TrendWindowLife::TrendWindowName;
// The smallest new window in which the toolbar and a plot still show, in twips. Its height stays
// below what a third of a 1024 x 768 screen's child area leaves inside a frame, so that the
// first three machine plots stand whole in the area there too.
constexpr double MinimumWidth = 4800;
constexpr double MinimumHeight = 2700;
// The room around and between the controls of the hidden-mode strip, and inside each of them
// beside its text, in pixels.
constexpr int EditBarMargin = 2;
constexpr int EditBarPadding = 3;

// A stored colour; a text that is not a number gives the default.
quint32 colourSetting(const QString &key, quint32 defaultValue)
{
    const QString text = Settings::GetSetting(AppName, TrendSection, key, QString::number(defaultValue));
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? quint32(value) : defaultValue;
}

// A number setting compared with an expected value; a text that is not a number gives the default.
bool settingIs(const QString &section, const QString &key, int defaultValue, int expected)
{
    bool ok = false;
    const double value = Settings::GetSetting(AppName, section, key, QString::number(defaultValue)).trimmed().toDouble(&ok);
    return (ok ? value : defaultValue) == expected;
}

// The toolbar's six buttons: the picture of the main window's toolbar image list, the tooltip
// (a message), and whether a click does something. Button 4 is a separator. Report (5) sends
// the trend report to the word processor; export (6) writes the trend into a spreadsheet.
struct ToolbarButton {
    int picture;
    const char *tip;
    int message;
    bool acts;
};
constexpr std::array<ToolbarButton, 6> ToolbarButtons = {{{1, "Overall", 158, true},
                                                          {2, "Bearing condition", 170, true},
                                                          {3, "Envelope", 160, true},
                                                          {0, nullptr, 0, false},
                                                          {6, "Report", 23, true},
                                                          {5, "Export", 243, true}}};
// The pictures of the toolbar, as small as the window's other controls.
constexpr int ToolbarIconSize = 16;

} // namespace

frmTrend::frmTrend(MainWindowServices *mainWindow, std::shared_ptr<Trends::TrendSource> trendSource,
                   QWidget *parent)
    : QWidget(parent), services(mainWindow), source(std::move(trendSource)),
      picCopy2Clip(std::make_unique<PictureBox>())
{
    if (!source)
        source = std::make_shared<Trends::MainConnectionTrendSource>();
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("Trend"));
    Form_Initialize();
    buildControls();
    Forms::add(this, WindowName);
    Form_Load();
    followChanges();
    readAgainWatch = new NextActionWatch(*this, [this] { readAgain(); }, this);
    // Scrolling the lines table only moves what it already shows: it reads nothing, so under
    // another program's lock it costs no wait.
    readAgainWatch->passOver(tableScroll);
}

frmTrend::~frmTrend() = default;

void frmTrend::followChanges()
{
    // New values or limits of the direction shown are read again and drawn.
    TrendFollow::FollowChanges(this, TrendFollow::Shown::Direction, [this] { return DirectionID; },
                               [this] { RefreshTREND(); });
}

void frmTrend::Form_Initialize()
{
    isQuickView = false;
    isTrendSpectrum = false;
    rangeFixed = false;
    trendLoaded = false;
    colorAxisBack = colourSetting(QStringLiteral("ColorAxisBack"), 0xFFFFFF);
    colorAxisFont = colourSetting(QStringLiteral("ColorAxisFont"), 0);
    colorGrid = colourSetting(QStringLiteral("ColorGrid"), 0x808080);
    colorCursor = colourSetting(QStringLiteral("ColorCursor"), 0xFF0000);
    colorTrendBack = colourSetting(QStringLiteral("ColorTrendBack"), 0xFFFFFF);
    colorTrendRMS = colourSetting(QStringLiteral("ColorTrendRMS"), 0x0000FF);
    colorTrendBC = colourSetting(QStringLiteral("ColorTrendBC"), 0x008000);
    TrendDrawWidth = 2;
    showAlarm = true;
    typeGrafic = TrendPlot::Overall;
    metricUnits = ModShare::MetricUnits();
    showGrid = settingIs(TrendSection, QStringLiteral("ShowGrid"), 1, 1);
}

void frmTrend::buildControls()
{
    resize(Twips::pixelsX(10380), Twips::pixelsY(4680));
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(ToolbarIconSize, ToolbarIconSize));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int i = 0; i < 6; ++i) {
        const ToolbarButton &button = ToolbarButtons[size_t(i)];
        if (!button.tip) {
            toolButtons[size_t(i)] = Toolbar1->addSeparator();
            continue;
        }
        QAction *action = Toolbar1->addAction(ImageList::ImageListSpectru().icon(button.picture), QString());
        action->setToolTip(ModShare::TranslateMessage(QString::fromLatin1(button.tip), button.message));
        toolButtons[size_t(i)] = action;
        if (button.acts)
            connect(toolButtons[size_t(i)], &QAction::triggered, this, [this, i] { Toolbar1_ButtonClick(i + 1); });
        else
            toolButtons[size_t(i)]->setEnabled(false);
    }
    Toolbar1->adjustSize();

    picTrend = new PictureBoxWidget(this);
    picTrend->setObjectName(QStringLiteral("picTrend"));
    picTrend->hide();
    LineCursor = new QFrame(picTrend);
    LineCursor->setObjectName(QStringLiteral("LineCursor"));
    LineCursor->setAttribute(Qt::WA_TransparentForMouseEvents);
    LineCursor->hide();
    setColorCursor(colorCursor);
    imgBaseline = new QLabel(picTrend);
    imgBaseline->setObjectName(QStringLiteral("imgBaseline"));
    imgBaseline->setText(QStringLiteral("B"));
    imgBaseline->setAlignment(Qt::AlignCenter);
    imgBaseline->setGeometry(Twips::toPixels(0, 0, 210, 210));
    imgBaseline->hide();
    lblChRange = new QLabel(picTrend);
    lblChRange->setObjectName(QStringLiteral("lblChRange"));
    lblChRange->setCursor(Qt::SizeVerCursor);
    lblChRange->hide();
    buildPointerControls();

    for (int i = 0; i < 2; ++i) {
        Option1[size_t(i)] = new QRadioButton(picTrend);
        Option1[size_t(i)]->setGeometry(Twips::toPixels(0, 0, 1695, 255));
        // The arrow keys move the cursor even while an option button has the focus.
        Option1[size_t(i)]->installEventFilter(this);
        connect(Option1[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option1_Click(i);
        });
    }
    tableScroll = new QScrollBar(Qt::Vertical, picTrend);
    tableScroll->setObjectName(QStringLiteral("tableScroll"));
    // The arrow keys stay with the trend's cursor.
    tableScroll->setFocusPolicy(Qt::NoFocus);
    tableScroll->hide();
    connect(tableScroll, &QScrollBar::valueChanged, this, [this](int value) { scrollTable(value); });
    QFont boxFont(QStringLiteral("Arial"));
    boxFont.setPointSizeF(8.25);
    boxFont.setBold(true);
    for (int i = 0; i <= 10; ++i) {
        txtA[size_t(i)] = new QLineEdit(picTrend);
        txtA[size_t(i)]->setGeometry(Twips::toPixels(0, 0, 1155, 285));
        txtF[size_t(i)] = new QLineEdit(picTrend);
        txtF[size_t(i)]->setGeometry(Twips::toPixels(0, 0, 975, 285));
        for (QLineEdit *box : {txtA[size_t(i)], txtF[size_t(i)]}) {
            box->setFont(boxFont);
            box->hide();
        }
    }

    buildEditBar();
    connect(cmdPellomarDel, &QPushButton::clicked, this, [this] { Pellomar_Delete(); });
    connect(cmdPellomarNew, &QPushButton::clicked, this, [this] { Pellomar_Add(); });
    connect(cmdPellomarSave, &QPushButton::clicked, this, [this] { Pellomar_Save(); });
    connectHiddenEditing();
}

void frmTrend::buildEditBar()
{
    // The hidden-mode controls have their own strip under the toolbar, so that they cover
    // neither the toolbar nor the plot; the plot starts under the strip while it shows. The
    // controls keep their designed widths, or the width their text needs.
    editBar = new QWidget(this);
    editBar->setObjectName(QStringLiteral("editBar"));
    auto *row = new QHBoxLayout(editBar);
    row->setContentsMargins(EditBarMargin, EditBarMargin, EditBarMargin, EditBarMargin);
    row->setSpacing(EditBarMargin);
    lblHiddenMode = HiddenModeLabel::Make(editBar, 0, 0);
    row->addWidget(lblHiddenMode);
    // Each control keeps its designed size, wider only when its text needs it.
    const auto sized = [row](QWidget *control, const QString &text, double widthTwips, double heightTwips) {
        const int textRoom = control->fontMetrics().horizontalAdvance(text) + 4 * EditBarPadding;
        control->setFixedSize(std::max(Twips::pixelsX(widthTwips), textRoom), Twips::pixelsY(heightTwips));
        row->addWidget(control);
    };
    cmdPellomarDel = new QPushButton(QStringLiteral("Del"), editBar);
    cmdPellomarNew = new QPushButton(QStringLiteral("New"), editBar);
    txtPellomarDate = new QLineEdit(editBar);
    txtPellomarTime = new QLineEdit(editBar);
    cmdPellomarSave = new QPushButton(QStringLiteral("Save"), editBar);
    // The boxes hold a date and a time of the cursor's measurement.
    const double sampleDay = VB::today();
    sized(cmdPellomarDel, cmdPellomarDel->text(), 615, 315);
    sized(cmdPellomarNew, cmdPellomarNew->text(), 675, 315);
    sized(txtPellomarDate, VB::formatDate(sampleDay, QStringLiteral("Short Date")), 1335, 285);
    sized(txtPellomarTime, QStringLiteral("00:00:00"), 915, 285);
    sized(cmdPellomarSave, cmdPellomarSave->text(), 675, 315);
    row->addStretch(1);
    editBar->hide();
}

void frmTrend::layOutParts(bool hasPlot, QSize smallest)
{
    plotWanted = hasPlot;
    smallestPicture = smallest;
    Trends::WindowLayoutInput input;
    input.inner = size();
    input.toolbarHeight = Toolbar1->sizeHint().height();
    // The strip's controls keep their sizes; the words that name the mode give way to them in
    // a narrow window.
    int controls = 2 * EditBarMargin;
    for (QWidget *control : std::initializer_list<QWidget *>{cmdPellomarDel, cmdPellomarNew, txtPellomarDate,
                                                             txtPellomarTime, cmdPellomarSave})
        controls += control->minimumWidth() + EditBarMargin;
    input.stripHeight = stripWanted ? editBar->sizeHint().height() : 0;
    input.stripWidth = controls;
    input.hasPlot = hasPlot;
    input.smallestPicture = smallest;
    input.noteHeight = fontMetrics().height();
    parts = Trends::LayOutWindow(input);

    // A toolbar narrower than its buttons offers the others behind its extension button.
    Toolbar1->setGeometry(parts.toolbar);
    Toolbar1->setVisible(parts.toolbarShown);
    editBar->setVisible(parts.stripShown);
    if (parts.stripShown) {
        lblHiddenMode->setVisible(controls + lblHiddenMode->sizeHint().width() <= width());
        editBar->setGeometry(parts.strip);
    }
    picTrend->Move(0, parts.picture.y() * Twips::perPixelY(), parts.picture.width() * Twips::perPixelX(),
                   parts.picture.height() * Twips::perPixelY());
    update();
}

void frmTrend::Form_Load()
{
    loading = true;
    if (!isQuickView && services) {
        // The child window that holds this one takes its size from sizeHint. In the hidden
        // editing mode it opens high enough for the strip and the whole lines table, whose rows
        // carry the edit boxes (as far as the main window's child area allows).
        int minimumHeight = Twips::pixelsY(MinimumHeight);
        if (globals().HiddenEditMode) {
            PictureBox &box = picTrend->picture();
            box.setFont(TrendPlot::PlotFont());
            const double table = TrendPlot::WholeTableSurfaceHeight(TrendPlot::PictureTextMetrics(box));
            minimumHeight = std::max(minimumHeight, Toolbar1->sizeHint().height() + editBar->sizeHint().height()
                                                        + int(std::ceil(table / Twips::perPixelY())));
        }
        loadSize = TrendWindowLife::LoadSize(*services, size(), QSize(Twips::pixelsX(MinimumWidth), minimumHeight));
        resize(loadSize);
    }
    setToolbarEnabled(false);

    Option1[0]->setText(globals().UnitTextRPM);
    Option1[1]->setText(globals().UnitTextHz);
    Option1[0]->hide();
    Option1[1]->hide();
    Option1[ModShare::FrequencyInRpm() ? 0 : 1]->setChecked(true);

    loadDate = VB::now();
    showHiddenModeControls(false);
    loading = false;
}

void frmTrend::Form_Activate()
{
    TrendWindowLife::Activate(*this, trendLoaded);
}

void frmTrend::setToolbarEnabled(bool enabled)
{
    for (size_t i = 0; i < ToolbarButtons.size(); ++i)
        if (ToolbarButtons[i].tip)
            toolButtons[i]->setEnabled(enabled && ToolbarButtons[i].acts);
}

void frmTrend::showHiddenModeControls(bool shown)
{
    for (QWidget *w : std::initializer_list<QWidget *>{cmdPellomarNew, cmdPellomarSave, txtPellomarDate,
                                                       txtPellomarTime, cmdPellomarDel})
        w->setVisible(shown);
    stripWanted = shown;
    // The next drawing tells whether there is a plot.
    layOutParts(false, smallestPicture);
}

void frmTrend::setNotepadToolEnabled(bool enabled)
{
    TrendWindowLife::SetNotesToolEnabled(services, enabled);
}

void frmTrend::setColorCursor(quint32 c)
{
    colorCursor = c;
    if (LineCursor)
        LineCursor->setStyleSheet(QStringLiteral("background-color: %1;").arg(VB::colorFromValue(c).name()));
}

QWidget *frmTrend::pictureWidget() const { return picTrend; }
QWidget *frmTrend::cursorLine() const { return LineCursor; }

QWidget *frmTrend::hiddenModeControl(int index) const
{
    QWidget *controls[] = {cmdPellomarNew, cmdPellomarSave, txtPellomarDate, txtPellomarTime, cmdPellomarDel};
    return controls[index];
}

PictureBox &frmTrend::screenPicture() { return picTrend->picture(); }
PictureBox &frmTrend::copyPicture() { return *picCopy2Clip; }

QSize frmTrend::sizeHint() const
{
    // Without a layout the window has no size of its own to propose; a child window of the main
    // window would otherwise open as a bare title bar.
    return loadSize.isValid() ? loadSize : size();
}

double frmTrend::innerWidthTwips() const { return width() * Twips::perPixelX(); }
double frmTrend::innerHeightTwips() const { return height() * Twips::perPixelY(); }

void frmTrend::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

void frmTrend::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutParts();
    if (!isMinimized() && !(parentWidget() && parentWidget()->isMinimized()))
        Desenare(0);
}

void frmTrend::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
}

bool frmTrend::previewKey(QKeyEvent *event)
{
    const int key = event->key();
    if ((key != Qt::Key_Left && key != Qt::Key_Right) || typeGrafic < 1 || typeGrafic > 3)
        return false;
    qint32 *index = state.measure(typeGrafic).cursorIndex;
    if (event->type() == QEvent::KeyPress) {
        *index += key == Qt::Key_Left ? -1 : 1;
        PutCursor(*index);
    } else if (!event->isAutoRepeat()) {
        // The other windows and the notes follow once, when the key is let go.
        PutCursor(*index);
        SincroTrends();
        Refresh_Notepad();
    }
    return true;
}

void frmTrend::keyPressEvent(QKeyEvent *event)
{
    if (!previewKey(event))
        QWidget::keyPressEvent(event);
}

void frmTrend::keyReleaseEvent(QKeyEvent *event)
{
    if (!previewKey(event))
        QWidget::keyReleaseEvent(event);
}

void frmTrend::closeEvent(QCloseEvent *event)
{
    ChildFrame::closeOnce(this, event, unloaded, [this] { return Form_Unload(); });
}

bool frmTrend::Form_Unload()
{
    if (isQuickView)
        return false;

    if (isTrendSpectrum && HwndSpectru) {
        QWidget *owner = HwndSpectru;
        if (auto *plot = dynamic_cast<frmTrend *>(owner))
            plot->setIsTrendSpectrum(false);
        if (!services || owner != &services->ownerWindow())
            owner->close();
    }

    state = {};
    DrawTarget = nullptr;

    if (TrendWindowLife::LastTrendWindow()) {
        // The last trend-like window keeps its grid for the next one and takes the shared
        // windows with it.
        Settings::SaveSetting(AppName, TrendSection, QStringLiteral("ShowGrid"),
                              showGrid ? QStringLiteral("1") : QStringLiteral("0"));
        TrendWindowLife::CloseSharedWindows(services, isTrendSpectrum);
    }
    return true;
}

void frmTrend::paintEvent(QPaintEvent *)
{
    // "No data" stands for a measure without measurements only; a window that has them but is
    // too small for their plot says that instead, and one that another program's lock kept them
    // from says that.
    if (tooSmallForThePlot())
        Trends::PaintTooSmall(*this, parts.note);
    else if (picTrend->isHidden() && !refusal.isEmpty())
        Trends::PaintNote(*this, parts.picture, refusal);
    else if (picTrend->isHidden())
        Trends::PaintNoData(*this, noData);
}

namespace Trends {

frmTrend *ShowTrendWindow(MainWindowServices *mainWindow, qint32 directionId)
{
    // A machine plot's window is left to its machine plots.
    return TrendWindowLife::ShowOrOpen<frmTrend>(
        mainWindow, WindowName,
        [directionId](const frmTrend &open) { return open.DirectionID == directionId && !open.HwndSpectru; },
        [mainWindow, directionId] { return OpenTrendWindow(mainWindow, directionId); });
}

frmTrend *OpenTrendWindow(MainWindowServices *mainWindow, qint32 directionId)
{
    return TrendWindowLife::Open(mainWindow, new frmTrend(mainWindow), [directionId](frmTrend &trend) {
        trend.DirectionID = directionId;
        trend.RefreshTREND();
    });
}

} // namespace Trends
