// The trend window of one measuring direction: an MDI child that draws the overall,
// bearing-condition or envelope trend with alarm zones, markers, dates and a cursor, and the
// strongest spectrum lines of the measurement under the cursor beside the overall trend.
#pragma once

#include "shared/quick_view_flag.h"
#include "trends/peak_lines_table.h"
#include "trends/trend_command_target.h"
#include "trends/trend_source.h"
#include "trends/trend_window_layout.h"
#include "trends/trend_window_state.h"

#include <QPoint>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class MainWindowServices;
class PictureBox;
class PictureBoxWidget;
class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolBar;
class NextActionWatch;
class ReportDocument;

class frmTrend : public QWidget, public DirectionTrendTarget, public QuickViewFlag {
    Q_OBJECT
public:
    // Creation: colours, units and grid from the settings. The window loads itself (sizing in
    // the main window's child area, toolbar, option buttons, edit boxes) and joins the loaded
    // windows as "frmTrend". It uses the command bar and child area of `mainWindow` (none: a
    // window on its own). The source is where it reads; by default the active database.
    explicit frmTrend(MainWindowServices *mainWindow = nullptr,
                      std::shared_ptr<Trends::TrendSource> source = {}, QWidget *parent = nullptr);
    ~frmTrend() override;

    // Colours 0x00BBGGRR.
    quint32 ColorTrendRMS() const { return colorTrendRMS; }
    void setColorTrendRMS(quint32 c) { colorTrendRMS = c; }
    quint32 ColorTrendBC() const { return colorTrendBC; }
    void setColorTrendBC(quint32 c) { colorTrendBC = c; }
    quint32 ColorTrendBack() const { return colorTrendBack; }
    void setColorTrendBack(quint32 c) { colorTrendBack = c; }
    quint32 ColorAxisBack() const { return colorAxisBack; }
    void setColorAxisBack(quint32 c) { colorAxisBack = c; }
    quint32 ColorAxisFont() const { return colorAxisFont; }
    void setColorAxisFont(quint32 c) { colorAxisFont = c; }
    quint32 ColorCursor() const { return colorCursor; }
    // Also colours the cursor line.
    void setColorCursor(quint32 c);
    quint32 ColorGrid() const { return colorGrid; }
    void setColorGrid(quint32 c) { colorGrid = c; }

    float RangeRMS() const override { return state.RangeRMS; }
    void setRangeRMS(float r) { state.RangeRMS = r; }
    float RangeBC() const override { return state.RangeBC; }
    void setRangeBC(float r) { state.RangeBC = r; }
    float RangeEN() const override { return state.RangeEN; }
    void setRangeEN(float r) { state.RangeEN = r; }
    float GetRangeY() const override;
    void setGetRangeY(float range) override;

    // The title and the "No data" text behind the drawing.
    void RefreshCaption();

    QString NamePlant, NameMachine, NamePoint, NameDirection;
    qint32 PlantID() const { return plantId; }
    void setPlantID(qint32 id) { plantId = id; }
    std::int32_t MachineID() const override { return machineId; }
    void setMachineID(qint32 id) { machineId = id; }
    std::int32_t PointID() const override { return pointId; }
    void setPointID(qint32 id) { pointId = id; }

    // The direction shown, set by the opener before RefreshTREND; 0 for none.
    qint32 DirectionID = 0;
    qint32 TrendDrawWidth = 2;
    bool IsTrendSpectrum() const override { return isTrendSpectrum; }
    void setIsTrendSpectrum(bool plot) override { isTrendSpectrum = plot; }
    std::int32_t NrOrder() const override { return nrOrder; }
    void setNrOrder(std::int32_t order) override { nrOrder = order; }
    bool IsQuickView() const override { return isQuickView; }
    void setIsQuickView(bool embedded) override { isQuickView = embedded; }
    // An owner window closed together with a machine-plots window.
    QPointer<QWidget> HwndSpectru;

    // Fills the window from the database for DirectionID and draws it.
    void RefreshTREND() override;
    // The result of the last refresh: the window holds a loaded trend.
    bool TrendLoaded() const override { return trendLoaded; }

    qint32 CursorDataID() const { return cursorDataId; }
    // Read: the date under the cursor, 2099-01-01 while none was placed. Write: puts the
    // cursor on the measurement nearest to the date.
    double CursorDate();
    void setCursorDate(double newCursorDate);

    // Draws the measure shown: 0 on the screen, 1 into the off-screen copy.
    void Desenare(std::uint8_t mode) override;
    void DrawRMS(std::uint8_t mode);
    void DrawBC(std::uint8_t mode);
    void DrawENV(std::uint8_t mode);
    void Draw10Lines();
    void SpectrumGetOrderValori(int noRows, std::vector<float> &inLista, float inLbanda,
                                quint8 inTipUnit, quint8 inTipAverage,
                                std::vector<float> &lineFrequency, std::vector<float> &lineValue);

    std::uint8_t TypeGrafic() const override { return typeGrafic; }
    void setTypeGrafic(std::uint8_t measure) { typeGrafic = measure; }
    bool ShowGrid() const override { return showGrid; }
    void setShowGrid(bool shown) override { showGrid = shown; }
    bool ShowAlarm() const override { return showAlarm; }
    // Stores the state and draws the window on the screen.
    void setShowAlarm(bool shown) override;

    // Puts the cursor on a position of the measure shown, kept within 1 and the count.
    void PutCursor(qint32 &position);
    void SincroTrends();
    void ShowPopup();
    void Copy2Clip() override;
    void Copy2Word() override;
    // Builds the trend report into the document; throws std::runtime_error with the reason when
    // the trend of the direction or the machine's data of its header could not be read.
    void PrintValoriRmsBC(ReportDocument &report);
    void Refresh_Notepad() override;
    void ShowReport() override;
    void Send2WordReport() override;
    void Send2Excel();
    void Pellomar_Add();
    void Pellomar_Save();
    void Pellomar_Delete();

    // The pictures drawn on: the screen picture and the off-screen copy.
    PictureBox &screenPicture();
    PictureBox &copyPicture();
    // The geometry of the last drawing, for the cursor and the table.
    const TrendPlot::Geometry &lastGeometry() const { return geometry; }
    bool AlarmLimitsSet() const { return alarmLimitsSet; }
    bool RangeFixed() const { return rangeFixed; }
    const TrendSpectrum::TableLayout &lastTable() const { return table; }
    const QString &noDataText() const { return noData; }
    // What the window says in place of its plot while another program's lock (or another failure,
    // such as limits that could not be read) keeps the trend of its direction from it, until the
    // user's next click or key in it reads again; else empty.
    const QString &lockedText() const { return refusal; }
    // Reads again while the lock keeps the trend from the window (a Show that finds it open).
    void readAgainIfRefused();
    // The window is too small for the plot it has to show, and says so.
    bool tooSmallForThePlot() const { return plotWanted && !parts.plotShown; }
    const Trends::TrendWindowState &trendState() const { return state; }
    QToolBar *toolbar() const { return Toolbar1; }
    QWidget *pictureWidget() const;
    QWidget *cursorLine() const;
    QList<QLabel *> markerControls() const { return lblRMSVal; }
    QLabel *baselineMark() const { return imgBaseline; }
    QLabel *rangeStrip() const { return lblChRange; }
    QLabel *markerTip() const { return lblCursor; }
    QFrame *rangeGuideLine() const { return lineSplitter; }
    // The scroll bar of a lines table too long for its frame.
    QScrollBar *linesScrollBar() const { return tableScroll; }
    QLabel *rangeGuideLabel() const { return lblSplitter; }
    // The window state the next double-click on the plot applies: 0 normal, 2 maximised.
    qint16 ZoomWindowState() const { return zoomWindowState; }
    QRadioButton *frequencyOption(int index) const { return Option1[size_t(index)]; }
    QLineEdit *amplitudeBox(int index) const { return txtA[size_t(index)]; }
    QLineEdit *frequencyBox(int index) const { return txtF[size_t(index)]; }
    QWidget *hiddenModeControl(int index) const;

    // The window became the active child window.
    void Form_Activate();

    // The size the window took when it loaded in the main window's child area.
    QSize sizeHint() const override;
    // The main window it was opened in; none for a window on its own.
    MainWindowServices *openedIn() const { return services; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Initialize();
    void Form_Load();
    // Refreshes the window when the values or limits of its direction change.
    void followChanges();
    bool Form_Unload();
    void buildControls();
    // The strip of the hidden-mode controls under the toolbar.
    void buildEditBar();
    // Places the toolbar, the strip and the picture in the window as LayOutWindow decides, for
    // a measure with or without a plot drawn in a picture at least `smallest` pixels; without
    // arguments, as the last time.
    void layOutParts(bool hasPlot, QSize smallest);
    void layOutParts() { layOutParts(plotWanted, smallestPicture); }
    // The Left and Right arrows move the cursor of the measure shown, whichever control has
    // the focus; true when the key was one of them.
    bool previewKey(QKeyEvent *event);
    void setToolbarEnabled(bool enabled);
    void showHiddenModeControls(bool shown);
    void setNotepadToolEnabled(bool enabled);
    void drawPlot(std::uint8_t measure, std::uint8_t mode);
    void layoutMarkers(const TrendPlot::PlotResult &result);
    // Draws the lines table of the last Draw10Lines at the table's scroll position; with
    // `fillBoxes` the hidden mode's boxes take the rows' texts, otherwise they keep theirs.
    void drawLinesTable(bool fillBoxes);
    void placeTableScrollBar();
    // The user scrolled the lines table of the screen picture.
    void scrollTable(int value);
    void removeMarkers();
    void Option1_Click(int index);
    void Toolbar1_ButtonClick(int button);

    // The pointer on the plot, its markers and its range strip (frmTrend_pointer.cpp); true
    // when the event was the pointer's on one of them and has been handled.
    bool pointerEvent(QObject *watched, QEvent *event);
    void buildPointerControls();
    void picTrend_MouseDown(Qt::MouseButton button, const QPointF &at);
    void picTrend_MouseMove();
    void picTrend_DblClick();
    void lblRMSVal_MouseDown(QLabel *marker, Qt::MouseButton button, const QPoint &globalPos);
    void lblRMSVal_MouseMove(QLabel *marker, const QPoint &globalPos);
    void lblRMSVal_MouseUp(QLabel *marker, Qt::MouseButton button, const QPointF &at);
    void lblRMSVal_Click(QLabel *marker);
    void lblChRange_MouseDown(const QPointF &at);
    void lblChRange_MouseMove(const QPointF &at);
    void lblChRange_MouseUp();
    // Puts the range guide at the pointer's place in the strip (twips) and shows the proposed range.
    void placeRangeGuide(const QPointF &atTwips);
    // The unit of the measure shown, as its range and values are written.
    QString shownUnit() const;
    double innerWidthTwips() const;
    double innerHeightTwips() const;

    // --- hidden data editing (frmTrend_hidden.cpp) ---
    // A left press, a move and the release on a marker while the hidden mode is on; the
    // positions are the pointer's on the screen.
    // A save or delete that found its measurement gone says so and shows what is stored.
    void tellMeasurementGone();
    void markerDragBegin(QLabel *marker, const QPoint &globalPos);
    void markerDragMove(QLabel *marker, const QPoint &globalPos);
    void markerDragEnd(QLabel *marker);
    // Wires the line boxes, the date and time boxes and the mode's label (from buildControls).
    void connectHiddenEditing();
    // A line box holds another text than the lines table put there.
    bool lineBoxesEdited() const;
    // The measurement under the cursor of the measure shown, as read; null when none was read.
    const TrendRecord *measurementUnderCursor();
    // Del, the date and time boxes and Save take only a measurement that was read.
    void enableMeasurementEditing();
    // The label that shows the value during a marker drag.
    bool dateEdited = false;          // the date or time box was clicked since the last save
    bool markerDragging = false;
    QPoint dragLastPoint;             // the pointer on the screen at the last step of a drag
    QLabel *lblHiddenMode = nullptr;  // says in the edit bar that values can be changed
    QWidget *editBar = nullptr;       // the strip that holds the mode's controls
    // --- end of hidden data editing ---

    // --- spreadsheet export (frmTrend_workbook.cpp) ---
    // --- end of spreadsheet export ---

    MainWindowServices *services;
    std::shared_ptr<Trends::TrendSource> source;
    Trends::TrendWindowState state;

    quint32 colorTrendRMS = 0x0000FF, colorTrendBC = 0x008000, colorTrendBack = 0xFFFFFF;
    quint32 colorAxisBack = 0xFFFFFF, colorAxisFont = 0, colorCursor = 0xFF0000, colorGrid = 0x808080;
    qint32 plantId = 0, machineId = 0, pointId = 0;
    bool isTrendSpectrum = false, isQuickView = false;
    std::int32_t nrOrder = 0;
    std::uint8_t typeGrafic = 1;
    bool showGrid = true, showAlarm = true;
    bool trendLoaded = false, metricUnits = true, loading = false;
    double loadDate = 0;
    double cursorDate = 0;
    qint32 cursorDataId = 0;
    bool rangeFixed = false, alarmLimitsSet = false;
    bool unloaded = false;
    bool titleMeasuredOnce = false;
    QString noData;
    // The lock's sentence while it keeps the trend from the window (shown in place of the plot);
    // whether it kept the names too, so that the title has none to show; the direction of the
    // trend shown, which a refresh that meets the lock keeps; the watch that reads again.
    QString refusal;
    bool namesLockedOut = false;
    qint32 shownDirection = 0;
    NextActionWatch *readAgainWatch = nullptr;
    // The lock kept the spectrum under the cursor from the lines table.
    bool spectrumLocked = false;
    // The user's next click or key in the window reads again while the lock keeps the trend or
    // the spectrum under the cursor from it: the whole trend, or the lines table's spectrum.
    void watchForReadAgain();
    void readAgain();
    // The hidden mode's strip is to show; the measure shown has a plot to draw, in a picture of
    // at least this size; where the parts stand.
    bool stripWanted = false;
    bool plotWanted = false;
    QSize smallestPicture;
    Trends::WindowLayout parts;
    QSize loadSize;

    // The surface of the last drawing and its geometry.
    PictureBox *DrawTarget = nullptr;
    TrendPlot::Geometry geometry;
    TrendSpectrum::TableLayout table;
    // What the last lines table showed, its scroll position and its scroll bar; whether the
    // hidden mode's line boxes hold the table's texts.
    TrendSpectrum::TableInput tableInput;
    // The stored spectrum of the measurement under the cursor as last read, with its DataID: a
    // redraw (a resize, an arrange of the windows) shows it again without asking the database,
    // which another program may hold locked. A refresh reads it anew; so does the next action
    // after a read that the lock refused.
    struct CursorSpectrum {
        qint32 dataId = 0;
        std::optional<TrendSpectrum::StoredSpectrum> spectrum;
        bool locked = false;
    };
    std::optional<CursorSpectrum> cursorSpectrum;
    int tableScrollValue = 0;
    QScrollBar *tableScroll = nullptr;
    bool lineBoxesFilled = false;
    // The automatic range of the last drawing with its unit.
    QString rangeCaption;

    // Pointer state: the marker a button went down on, a range drag in progress (start in
    // twips of the strip, the rounded range proposed), the state the next double-click applies.
    QPointer<QLabel> pressedMarker;
    bool rangeDragging = false;
    double rangeDragStartY = 0;
    float rangeDragValue = 0;
    qint16 zoomWindowState = 0;

    QToolBar *Toolbar1 = nullptr;
    std::array<QAction *, 6> toolButtons{};
    PictureBoxWidget *picTrend = nullptr;
    QFrame *LineCursor = nullptr;
    QLabel *imgBaseline = nullptr;
    QLabel *lblChRange = nullptr;
    QLabel *lblCursor = nullptr;      // the marker tooltip
    QFrame *lineSplitter = nullptr;   // the guide line of a range drag
    QLabel *lblSplitter = nullptr;    // the range a drag proposes
    QList<QLabel *> lblRMSVal;   // the controls of the drawn markers, by position (property "position")
    std::array<QRadioButton *, 2> Option1{};
    std::array<QLineEdit *, 11> txtA{}, txtF{};
    QPushButton *cmdPellomarDel = nullptr, *cmdPellomarNew = nullptr, *cmdPellomarSave = nullptr;
    QLineEdit *txtPellomarDate = nullptr, *txtPellomarTime = nullptr;
    std::unique_ptr<PictureBox> picCopy2Clip;
};

namespace Trends {

// Opens a trend window for a direction in the main window's child area (or alone when there
// is none), as the database editor's Show command and the views do: create, set DirectionID,
// RefreshTREND, show.
frmTrend *OpenTrendWindow(MainWindowServices *mainWindow, qint32 directionId);
// Brings forward the trend window that already shows the direction in the main window (not a
// quick view's nor a machine plot's), or opens one: the database editor's Show command.
frmTrend *ShowTrendWindow(MainWindowServices *mainWindow, qint32 directionId);

} // namespace Trends
