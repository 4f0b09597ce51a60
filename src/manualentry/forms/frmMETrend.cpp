// The manual-entry trend window's creation, loading, drawing, resizing, activation and closing.
#include "manualentry/forms/frmMETrend.h"

#include "manualentry/forms/frmKeypad.h"
#include "manualentry/me_values.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms/colour_square.h"
#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/forms/child_frame.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/icon_theme.h"
#include "platform/system/settings.h"
#include "platform/windows/twips.h"
#include "platform/vb/vb_color.h"
#include "platform/vb/vbformat.h"
#include "shared/busy_pointer.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "trends/forms/no_data_text.h"
#include "shared/forms/next_action_watch.h"
#include "trends/forms/trend_window_follow.h"
#include "trends/forms/trend_window_life.h"
#include "trends/trend_caption.h"
#include "trends/trend_plot.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QToolBar>

namespace {
namespace meTrendWindow {

// The name under which the window is registered with Forms and found again by ShowMETrendWindow;
// it refers to TrendWindowLife's string, so both sides use one value.
const QString &METrendWindowName = TrendWindowLife::METrendWindowName;
// The settings section that the window's colours are read from.
const QString Section = QStringLiteral("METrend");
// The smallest new window in which the toolbar and a plot still show, in twips.
constexpr double MinimumWidth = 4800;
// Handed to TrendWindowLife::LoadSize as the smallest size, converted to pixels there.
constexpr double MinimumHeight = 2400;

// Reads a colour stored as decimal text; the default is written as decimal text too, so a missing
// key gives it back. Surrounding blanks are trimmed; text that is not a whole number also falls
// back to the default, so " 255 " gives 255 and "abc" gives `defaultValue`.
quint32 storedColour(const QString &key, quint32 defaultValue)
{
    const QString text =
        Settings::GetSetting(QStringLiteral("Tavrel"), Section, key, QString::number(defaultValue));
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? quint32(value) : defaultValue;
}

} // namespace meTrendWindow
} // namespace

using namespace meTrendWindow;

// The off-screen picture is made in the initializer list, so copyPicture() and DrawGraph(1) never
// meet a null pointer.
frmMETrend::frmMETrend(MainWindowServices *mainWindow, QWidget *parent)
    : QWidget(parent), m_mainWindow(mainWindow), picCopy2Clip(std::make_unique<PictureBox>())
{
    setObjectName(METrendWindowName);
    setFocusPolicy(Qt::StrongFocus);
    // The controls must exist before Form_Load, which connects reportButton and styles LineCursor
    // through setColorCursor.
    buildControls();
    Forms::add(this, METrendWindowName);
    Form_Load();
    // New values or limits of the point shown are read again and drawn.
    TrendFollow::FollowChanges(this, TrendFollow::Shown::Point, [this] { return pointId; },
                               [this] { RefreshDraw(); });
    // GetRecordSet dereferences readAgainWatch, so no RefreshDraw may run before this line; the
    // watch redraws at the user's next action only while GetRecordSet has armed it.
    readAgainWatch = new NextActionWatch(*this, [this] { RefreshDraw(); }, this);
}

// Defined here, not in the header, because PictureBox is only forward-declared there and the
// unique_ptr's deleter needs the complete type.
frmMETrend::~frmMETrend() = default;

void frmMETrend::buildControls()
{
    // The first size, 11565 by 3135 twips, which Form_Load may replace with the size the main
    // window gives.
    resize(Twips::pixelsX(11565), Twips::pixelsY(3135));
    Toolbar1 = new QToolBar(this);
    Toolbar1->setIconSize(QSize(16, 16));
    reportButton = Toolbar1->addAction(IconTheme::icon(QStringLiteral("document-print-preview")),
                                       ModShare::TranslateMessage(QStringLiteral("Report"), 23));
    // The second button is never enabled in this file.
    secondButton = Toolbar1->addAction(IconTheme::icon(QStringLiteral("document-export")), QString());
    // Both wait for a drawing with values.
    reportButton->setEnabled(false);
    secondButton->setEnabled(false);
    Toolbar1->adjustSize();

    // The picture stays hidden until a drawing with values, so paintEvent's text on the window
    // shows through.
    picDraw = new PictureBoxWidget(this);
    picDraw->setObjectName(QStringLiteral("picDraw"));
    picDraw->setMouseTracking(true);
    // Mouse events on the picture go to eventFilter, which moves the cursor and opens the popup.
    picDraw->installEventFilter(this);
    picDraw->hide();
    LineCursor = new QFrame(picDraw);
    LineCursor->setObjectName(QStringLiteral("LineCursor"));
    // The cursor line and the label let clicks through to the picture beneath them.
    LineCursor->setAttribute(Qt::WA_TransparentForMouseEvents);
    LineCursor->hide();
    lblCursor = new QLabel(picDraw);
    lblCursor->setObjectName(QStringLiteral("lblCursor"));
    lblCursor->setTextFormat(Qt::PlainText);
    lblCursor->setAlignment(Qt::AlignCenter);
    lblCursor->setFrameShape(QFrame::Box);
    lblCursor->setAutoFillBackground(true);
    lblCursor->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(7.5);
    lblCursor->setFont(labelFont);
    // The label takes the tooltip colours of the window's palette.
    QPalette tip = lblCursor->palette();
    tip.setColor(QPalette::Window, palette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, palette().color(QPalette::ToolTipText));
    lblCursor->setPalette(tip);
    lblCursor->hide();
    buildHiddenEditing();
}

void frmMETrend::Form_Load()
{
    setWindowTitle(ModShare::TranslateMessage(QStringLiteral("Trend"), 25));
    colours.trendLine = storedColour(QStringLiteral("ColorTrendRMS"), 0xFF0000);
    colours.trendBack = storedColour(QStringLiteral("ColorTrendBack"), 0xFFFFFF);
    colours.axisBack = storedColour(QStringLiteral("ColorAxisBack"), 0xFFFFFF);
    colours.axisFont = storedColour(QStringLiteral("ColorAxisFont"), 0);
    colours.grid = storedColour(QStringLiteral("ColorGrid"), 0xC0C0C0);
    // Goes through the setter, not the field, so LineCursor gets its style sheet at once.
    setColorCursor(storedColour(QStringLiteral("ColorCursor"), 0x8000));
    showGrid = true;
    showAlarm = true;
    // A quick view, or a window with no main window, keeps the size buildControls gave it.
    if (!isQuickView && m_mainWindow) {
        // The child window that holds this one takes its size from sizeHint.
        loadSize = TrendWindowLife::LoadSize(*m_mainWindow, size(),
                                             QSize(Twips::pixelsX(MinimumWidth), Twips::pixelsY(MinimumHeight)));
        resize(loadSize);
    }
    // The first button sends the trend report to the word processor; the second has no use.
    connect(reportButton, &QAction::triggered, this, [this] { Send2WordReport(); });
    secondButton->setEnabled(false);
    loadDate = VB::now();
}

// loadSize is invalid until Form_Load sets it; until then the current size is the hint.
QSize frmMETrend::sizeHint() const { return loadSize.isValid() ? loadSize : size(); }

double frmMETrend::innerWidthTwips() const { return width() * Twips::perPixelX(); }
double frmMETrend::innerHeightTwips() const { return height() * Twips::perPixelY(); }

PictureBox &frmMETrend::screenPicture() { return picDraw->picture(); }
QWidget *frmMETrend::pictureWidget() const { return picDraw; }

// Each of these setters redraws on the screen at once, which also moves the picture and puts the
// cursor back.
void frmMETrend::setShowAlarm(bool shown)
{
    showAlarm = shown;
    DrawGraph(0);
}

void frmMETrend::setShowGrid(bool shown)
{
    showGrid = shown;
    DrawGraph(0);
}

void frmMETrend::setColorTrendRMS(quint32 c) { colours.trendLine = c; DrawGraph(0); }
void frmMETrend::setColorTrendBack(quint32 c) { colours.trendBack = c; DrawGraph(0); }
void frmMETrend::setColorAxisBack(quint32 c) { colours.axisBack = c; DrawGraph(0); }
void frmMETrend::setColorAxisFont(quint32 c) { colours.axisFont = c; DrawGraph(0); }
void frmMETrend::setColorGrid(quint32 c) { colours.grid = c; DrawGraph(0); }

// Only restyles the line; the cursor colour needs no redraw.
void frmMETrend::setColorCursor(quint32 c)
{
    colorCursor = c;
    LineCursor->setStyleSheet(QStringLiteral("background-color: %1;").arg(VB::colorFromValue(c).name()));
}

// With no connection nothing is read and no refusal is set: the window is cleared to "No data"
// with empty names and ids.
void frmMETrend::GetRecordSet()
{
    // The reads may wait for another program's lock.
    const BusyPointer hourglass;
    Connection *connection = openMainConnection();
    std::optional<modManualEntry::METrend> loaded;
    modManualEntry::PointPath path;
    bool pathRead = false;
    QString lockRefusal;
    bool namesLocked = false;
    if (connection) {
        // Why a read failed (another program's lock, a statement the database refused); empty
        // when it read, or found no such point.
        const auto refusalOf = [connection](bool read) {
            return !read ? connection->lastError() : QString();
        };
        // The trend's failure is taken first; the path's failure only fills lockRefusal when the
        // trend read.
        loaded = modManualEntry::LoadMETrend(*connection, pointId);
        lockRefusal = refusalOf(loaded.has_value());
        pathRead = modManualEntry::GetPointPath(*connection, pointId, path);
        // The names count as locked out only when the path failed on a lock, not on another error.
        namesLocked = !pathRead && connection->lastErrorIsLocked();
        if (lockRefusal.isEmpty())
            lockRefusal = refusalOf(pathRead);
    }
    // The values of the point shown stay as they were when the lock refuses their refresh,
    // rather than turning into "No data".
    if (!lockRefusal.isEmpty() && shownPoint == pointId && !trend.values.isEmpty())
        return;
    // The early return above leaves the names, `refusal` and the watch as they were too; from here
    // on every piece of state is replaced.
    cursorOffScale = false;
    lblCursor->hide();
    // A failed read leaves an empty trend, and shownPoint 0 marks that no point's values show.
    trend = loaded ? std::move(*loaded) : modManualEntry::METrend{};
    shownPoint = loaded ? pointId : 0;
    // Names and ids come from the path and are empty or zero when it was not read.
    NamePlant = path.plantName;
    NameMachine = path.machineName;
    NamePoint = path.pointName;
    plantId = path.plantId;
    machineId = path.machineId;
    // What the lock kept from the window is not "No data": the window says why, and reads again
    // at the user's next click or key in it.
    refusal = lockRefusal;
    namesLockedOut = namesLocked;
    // Armed only while a refusal shows, so a successful read stops the next-action reload.
    readAgainWatch->setArmed(!refusal.isEmpty());
}

// Reads only while a refusal is shown; a window that read its point is left alone.
void frmMETrend::readAgainIfRefused()
{
    if (!refusal.isEmpty())
        RefreshDraw();
}

void frmMETrend::RefreshDraw()
{
    // Cleared first so that, until GetRecordSet and DrawGraph finish, the window counts as having
    // no values.
    nrRecords = 0;
    GetRecordSet();
    DrawGraph(0);
    showHiddenEditing();
}

// The caption gets the window's width less 180 pixels (in twips), and METrendPlot::Caption
// measures each candidate text in twips to fit it.
void frmMETrend::RefreshCaption()
{
    const QFontMetrics metrics(font());
    const double room = innerWidthTwips() - Twips::fromPixelsX(180);
    if (namesLockedOut)
        setWindowTitle(ModShare::TranslateMessage(QStringLiteral("Trend"), 25) + QStringLiteral(" ")
                       + TrendCaption::NotReadWords());
    else
        setWindowTitle(METrendPlot::Caption(NamePlant, NameMachine, NamePoint, room, [&](const QString &text) {
            return Twips::fromPixelsX(metrics.horizontalAdvance(text));
        }));
    // The "No data" text is translated again on each screen drawing, and update() repaints it.
    noData = ModShare::TranslateMessage(QStringLiteral("No data"), 161);
    update();
}

// Paints on the window itself; the picture, when shown, covers this text. The refusal's note is
// placed below the toolbar.
void frmMETrend::paintEvent(QPaintEvent *)
{
    // The grey text shows wherever the picture does not cover the window: "No data", or what kept
    // the values from the window.
    if (refusal.isEmpty())
        Trends::PaintNoData(*this, noData);
    else
        Trends::PaintNote(*this, rect().adjusted(0, Toolbar1->height(), 0, 0), refusal);
}

void frmMETrend::removeMarkers()
{
    // The markers are labels owned by the picture; deleting them also removes them from it.
    qDeleteAll(lblBulina);
    lblBulina.clear();
}

// Any value but 0 draws into the off-screen copy, which leaves the on-screen picture, markers and
// cursor untouched.
void frmMETrend::DrawGraph(std::uint8_t outToDevice)
{
    const bool onScreen = outToDevice == 0;
    // The report has nothing to show until a drawing with values ends.
    reportButton->setEnabled(false);
    secondButton->setEnabled(false);
    if (onScreen) {
        RefreshCaption();
        const double toolbarHeight = Toolbar1->height() * Twips::perPixelY();
        // The picture fills the window below the toolbar.
        picDraw->Move(0, toolbarHeight, innerWidthTwips(), innerHeightTwips() - toolbarHeight);
        picDraw->hide();
        removeMarkers();
        LineCursor->hide();
        lblCursor->hide();
    }
    nrRecords = int(trend.values.size());
    // With no values the picture stays hidden and the report button stays disabled.
    if (nrRecords == 0)
        return;
    PictureBox &box = onScreen ? picDraw->picture() : *picCopy2Clip;
    METrendPlot::Input input;
    input.trend = &trend;
    input.showAlarm = showAlarm;
    input.showGrid = showGrid;
    input.colours = colours;
    // The copy has no marker labels, so its markers are painted into the image; on the screen they
    // are labels placed afterwards.
    input.paintMarkers = !onScreen;
    box.setFont(TrendPlot::PlotFont());
    const METrendPlot::Result result = METrendPlot::Draw(box, input, TrendPlot::PictureTextMetrics(box));
    // Geometry and value format are taken from whichever drawing ran last; the cursor and labels
    // read them.
    geometry = result.geometry;
    valueFormat = result.valueFormat;
    if (!onScreen) {
        reportButton->setEnabled(true);
        return;
    }
    placeMarkers(result.markers);
    picDraw->show();
    picDraw->update();
    // Index 0 is the newest value: with 5 values and cursorOnNewest false the cursor goes to index
    // 4, the oldest.
    PutCursor(cursorOnNewest ? 0 : nrRecords - 1);
    reportButton->setEnabled(true);
}

// Each marker is a 120-twip square centred on (x, y); its "index" property is how eventFilter
// finds its value.
void frmMETrend::placeMarkers(const std::vector<METrendPlot::Marker> &markers)
{
    for (const METrendPlot::Marker &m : markers) {
        QLabel *marker = makeColourSquare(picDraw, VB::colorFromValue(m.colour));
        marker->setProperty("index", m.index);
        marker->setMouseTracking(true);
        marker->setGeometry(Twips::toPixels(m.x - 60, m.y - 60, 120, 120));
        marker->installEventFilter(this);
        marker->show();
        lblBulina.append(marker);
    }
    // The markers were created after the cursor label, so the label is raised back above them.
    lblCursor->raise();
}

// An index outside the codes is looked up as code 0.
quint32 frmMETrend::CheckAlarm(int index) const
{
    return METrendPlot::CheckAlarm(index >= 0 && index < trend.codes.size() ? trend.codes[index] : 0);
}

QString frmMETrend::GetAlarmTXT(int index) const
{
    return METrendPlot::GetAlarmTXT(index >= 0 && index < trend.codes.size() ? trend.codes[index] : 0);
}

void frmMETrend::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Nothing is drawn while the window or its frame is minimized.
    if (isMinimized() || (parentWidget() && parentWidget()->isMinimized()))
        return;
    DrawGraph(0);
    // The last click is replayed so the cursor stays at the same x, which after the resize may be
    // another value.
    if (lastClick)
        clickPlot(lastClick->x(), lastClick->y());
}

void frmMETrend::Form_Activate()
{
    // Tells TrendWindowLife whether the window has values.
    TrendWindowLife::Activate(*this, nrRecords != 0);
}

void frmMETrend::closeEvent(QCloseEvent *event)
{
    // Form_Unload is handed to ChildFrame::closeOnce together with the unloaded flag.
    ChildFrame::closeOnce(this, event, unloaded, [this] { return Form_Unload(); });
}

bool frmMETrend::Form_Unload()
{
    // A quick view answers false and leaves the shared windows alone.
    if (isQuickView)
        return false;
    // The last trend-like window takes the shared windows with it.
    if (TrendWindowLife::LastTrendWindow())
        TrendWindowLife::CloseSharedWindows(m_mainWindow, isTrendSpectrum);
    return true;
}

namespace METrendWindows {

frmMETrend *OpenMETrendWindow(MainWindowServices *mainWindow, qint32 pointId)
{
    // The window is made without a parent; the point is set before RefreshDraw so the first read
    // loads it.
    return TrendWindowLife::Open(mainWindow, new frmMETrend(mainWindow), [pointId](frmMETrend &window) {
        window.setPointID(pointId);
        window.RefreshDraw();
    });
}

frmMETrend *ShowMETrendWindow(MainWindowServices *mainWindow, qint32 pointId)
{
    // A window registered under the trend name that shows the same point is reused; otherwise one
    // is opened.
    return TrendWindowLife::ShowOrOpen<frmMETrend>(
        mainWindow, METrendWindowName, [pointId](const frmMETrend &open) { return open.PointID() == pointId; },
        [mainWindow, pointId] { return OpenMETrendWindow(mainWindow, pointId); });
}

} // namespace METrendWindows
