// The manual-entry trend window: the newest values of one manual-entry, temperature or speed
// point as markers coloured by their alarm codes, against the point's limits and range, with a
// cursor. An MDI child; one per point is opened by Show, and each follows the point's changes.
#pragma once

#include "manualentry/me_alarm.h"
#include "manualentry/me_trend_plot.h"
#include "shared/quick_view_flag.h"
#include "trends/point_trend_target.h"
#include "trends/trend_command_target.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class PictureBox;
class PictureBoxWidget;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QToolBar;
class NextActionWatch;
class ReportDocument;

class MainWindowServices;

class frmMETrend : public QWidget, public TrendCommandTarget, public QuickViewFlag,
                   public PointTrendTarget {
    Q_OBJECT
public:
    // Creation: colours from the settings, grid and alarm bands on, the size in the main
    // window's child area. The window joins the loaded windows as "frmMETrend".
    explicit frmMETrend(MainWindowServices *mainWindow = nullptr, QWidget *parent = nullptr);
    ~frmMETrend() override;

    bool ShowAlarm() const override { return showAlarm; }
    void setShowAlarm(bool shown) override;
    bool ShowGrid() const override { return showGrid; }
    void setShowGrid(bool shown) override;

    qint32 PlantID() const { return plantId; }
    std::int32_t MachineID() const override { return machineId; }
    qint32 PointID() const { return pointId; }
    // The next RefreshDraw loads the point.
    void setPointID(qint32 id) override { pointId = id; }
    QString NamePlant, NameMachine, NamePoint;

    std::int32_t NrOrder() const override { return nrOrder; }
    void setNrOrder(std::int32_t order) override { nrOrder = order; }
    bool IsTrendSpectrum() const override { return isTrendSpectrum; }
    void setIsTrendSpectrum(bool plot) override { isTrendSpectrum = plot; }
    bool IsQuickView() const override { return isQuickView; }
    void setIsQuickView(bool embedded) override { isQuickView = embedded; }

    // The loaded values, limits, range and unit (in the unit shown).
    const modManualEntry::METrend &loadedTrend() const { return trend; }
    int NrRecords() const { return nrRecords; }
    bool HasLimits() const { return trend.limits.anySet(); }

    // Colours 0x00BBGGRR; each setter but the cursor's redraws.
    quint32 ColorTrendRMS() const { return colours.trendLine; }
    void setColorTrendRMS(quint32 c);
    quint32 ColorTrendBack() const { return colours.trendBack; }
    void setColorTrendBack(quint32 c);
    quint32 ColorAxisBack() const { return colours.axisBack; }
    void setColorAxisBack(quint32 c);
    quint32 ColorAxisFont() const { return colours.axisFont; }
    void setColorAxisFont(quint32 c);
    quint32 ColorGrid() const { return colours.grid; }
    void setColorGrid(quint32 c);
    quint32 ColorCursor() const { return colorCursor; }
    void setColorCursor(quint32 c);

    // Reloads the point's values and redraws.
    void RefreshDraw() override;
    // Reads values, limits, range, unit, names and ids of the point.
    void GetRecordSet();
    // Draws the trend: 0 on the screen, 1 into the off-screen copy.
    void DrawGraph(std::uint8_t outToDevice);
    quint32 CheckAlarm(int index) const;
    QString GetAlarmTXT(int index) const;

    // The cursor: on value `index` (0 newest); an index outside the values hides the line.
    void PutCursor(int index);
    // Where each drawing on the screen leaves the cursor: on the oldest value unless set, then on
    // the newest, as the trend windows of directions open. The windows opened from the selection
    // view and from the keypad set it.
    void setCursorOnNewest(bool newest) { cursorOnNewest = newest; }
    int CursorIndex() const { return cursorIndex; }
    // Read: the date under the cursor, 2099-01-01 while none was placed. Write: puts the
    // cursor on the value nearest to the date.
    double CursorDate() override;
    void setCursorDate(double date) override;
    bool CursorOffScale() const { return cursorOffScale; }
    void ShowPopup();

    // The Trend menu's members.
    void Refresh_Notepad() override;
    void Copy2Clip() override;
    void Copy2Word() override;
    void Send2WordReport() override;
    void ShowReport() override;
    // Builds the trend report into the document, with the busy pointer; throws
    // std::runtime_error with the reason when the point's values or the machine's data of its
    // header could not be read.
    void PrintValori(ReportDocument &report);

    // The hidden value editing (only while the installation's switch is on): "New" stores the
    // middle of the range dated now; Save stores the date, time and value of the boxes. Both
    // read the values again.
    void Pellomar_Add();
    void Pellomar_Save();
    // The controls of the hidden editing: New, Save, date, time and value box; the words that
    // say the mode is on.
    QPushButton *newButton() const { return cmdPellomarNew; }
    QPushButton *saveButton() const { return cmdPellomarSave; }
    QLineEdit *dateBox() const { return txtPellomarDate; }
    QLineEdit *timeBox() const { return txtPellomarTime; }
    QLineEdit *valueBox() const { return txtPellomarValue; }
    QLabel *hiddenModeLabel() const { return lblHiddenMode; }
    // The toolbar's report button.
    QAction *reportTool() const { return reportButton; }

    // The window became the active child window.
    void Form_Activate() override;

    // What the drawing left, for the cursor and the tests.
    const METrendPlot::Geometry &lastGeometry() const { return geometry; }
    const QString &ValueFormat() const { return valueFormat; }
    PictureBox &screenPicture();
    PictureBox &copyPicture() { return *picCopy2Clip; }
    QWidget *pictureWidget() const;
    QFrame *cursorLine() const { return LineCursor; }
    QLabel *cursorLabel() const { return lblCursor; }
    QList<QLabel *> markerControls() const { return lblBulina; }
    QToolBar *toolbar() const { return Toolbar1; }
    const QString &noDataText() const { return noData; }
    // What the window says in place of its plot while a read of its point failed (another
    // program's lock keeps the values from it, or the database refused the statement), until the
    // user's next click or key in it reads again; else empty.
    const QString &lockedText() const { return refusal; }
    // Reads again while the lock keeps the values from the window (a Show that finds it open).
    void readAgainIfRefused();

    // The left-button rule of the plot: the cursor goes to the value left of x (twips).
    void clickPlot(double xTwips, double yTwips);

    QSize sizeHint() const override;
    // The main window it was opened in; none for a window on its own.
    MainWindowServices *openedIn() const { return m_mainWindow; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The main window this one was opened in; none when opened on its own.
    MainWindowServices *m_mainWindow = nullptr;
    void buildControls();
    void Form_Load();
    bool Form_Unload();
    void RefreshCaption();
    void removeMarkers();
    void placeMarkers(const std::vector<METrendPlot::Marker> &markers);
    QString labelText(int index) const;
    // The cursor label beside a marker, below it unless `top` is given.
    void showLabelBeside(QLabel *marker, int index, std::optional<double> top = std::nullopt);
    double innerWidthTwips() const;
    double innerHeightTwips() const;
    bool previewKey(QKeyEvent *event);
    void buildHiddenEditing();
    // Shows the buttons and boxes of the hidden editing exactly while the mode is on.
    void showHiddenEditing();
    // Whether the values and settings of the point were read (and are those shown).
    bool pointRead() const;
    // The cursor's value in the boxes (mode on), or the boxes hidden (mode off).
    void fillHiddenBoxes(int index);
    // A marker pressed, moved over and released: the drag of the hidden editing.
    void markerDragBegin(QLabel *marker, const QPoint &globalPos);
    void markerDragMove(QLabel *marker, const QPoint &globalPos);
    void markerDragEnd();

    modManualEntry::METrend trend;
    METrendPlot::Colours colours;
    quint32 colorCursor = 0x8000;
    bool showAlarm = true, showGrid = true;
    qint32 plantId = 0, machineId = 0, pointId = 0;
    std::int32_t nrOrder = 0;
    bool isTrendSpectrum = false, isQuickView = false;
    int nrRecords = 0;
    int cursorIndex = 0;
    bool cursorOnNewest = false;
    double cursorDate = 0;
    bool cursorOffScale = false;
    std::optional<QPointF> lastClick;
    double loadDate = 0;
    bool unloaded = false;
    QString noData;
    // The lock's sentence while it keeps the values or the names of the point from the window;
    // whether it kept the names, so that the title has none to show; the point whose values show,
    // which a refresh that meets the lock keeps; the watch that reads again.
    QString refusal;
    bool namesLockedOut = false;
    qint32 shownPoint = 0;
    NextActionWatch *readAgainWatch = nullptr;
    QString valueFormat;
    QSize loadSize;
    METrendPlot::Geometry geometry;

    QToolBar *Toolbar1 = nullptr;
    QAction *reportButton = nullptr, *secondButton = nullptr;
    PictureBoxWidget *picDraw = nullptr;
    QFrame *LineCursor = nullptr;
    QLabel *lblCursor = nullptr;
    QList<QLabel *> lblBulina;
    std::unique_ptr<PictureBox> picCopy2Clip;
    QPushButton *cmdPellomarNew = nullptr, *cmdPellomarSave = nullptr;
    QLineEdit *txtPellomarDate = nullptr, *txtPellomarTime = nullptr, *txtPellomarValue = nullptr;
    QLabel *lblHiddenMode = nullptr;
    bool isDragging = false;
    QPoint dragLastPoint;
};

namespace METrendWindows {

// Opens a manual-entry trend window for a point in the main window's child area (or alone when
// there is none), as the database editor's Show command does: create, set PointID,
// RefreshDraw, show.
frmMETrend *OpenMETrendWindow(MainWindowServices *mainWindow, qint32 pointId);
// Brings forward the manual-entry trend window that already shows the point in the main window
// (not a quick view's), or opens one: the database editor's Show command.
frmMETrend *ShowMETrendWindow(MainWindowServices *mainWindow, qint32 pointId);

} // namespace METrendWindows
