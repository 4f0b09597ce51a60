// The parts the direction setting panels (alarm limits, route settings) share: their row of
// picture buttons, their status bar with the direction's path, their child-window frame, and
// the refill of the database editor's list after a store; and the alarm-limit controls that the
// alarm-limit panel and the manual vibration input both show.
#pragma once

#include "hierarchy/alarm_limit_fields.h"
#include "measurements/direction_info.h"

#include <array>

class QComboBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QWidget;

namespace SettingPanels {

// The five buttons along the bottom of a panel: Copy, Paste, apply to the whole machine, Save
// (the default button) and Exit, each a picture with a tooltip. applyLeft: the place of the
// apply button in twips.
struct Buttons {
    QPushButton *copy = nullptr;
    QPushButton *paste = nullptr;
    QPushButton *apply = nullptr;
    QPushButton *save = nullptr;
    QPushButton *exit = nullptr;
};
Buttons MakeButtons(QWidget *panel, double applyLeft);
// The tooltips of the Copy, Paste, Save and Exit buttons of a settings window.
void TranslateButtonTips(QPushButton *copy, QPushButton *paste, QPushButton *save, QPushButton *exit);

// The status bar along the bottom, and its one pane, which shows a path cut in the middle when
// it is too long.
struct StatusBar {
    QStatusBar *bar = nullptr;
    QLabel *pane = nullptr;
};
StatusBar MakeStatusBar(QWidget *panel);

// Shows the direction's place in the pane, "plant\machine\point\direction" (the names empty
// when the direction has no row), and gives what was read. When the read fails, the pane names
// the direction as its opener's tree does (`treePath`), or else as the database editor's tree
// does, or shows nothing when neither names it.
[[nodiscard]] std::optional<modDatabase::DirectionInfo>
ShowDirectionPath(QLabel *pane, qint32 directionId, const QString &treePath = {});

// Closes the panel: its child-window frame in the main window, or the panel itself.
void ClosePanel(QWidget *panel);

// For the panel's changeEvent: once the panel is put into a child window, the frame gets a
// fixed border without minimise and maximise buttons, and the panel's caption, and is kept whole
// in its area (KeepWhole).
void FollowFrame(QWidget *panel, const QEvent *event);
// For the panel's changeEvent: once the panel is put into a child window, the frame opens where
// it is seen whole. Shown (and once more when its opener has placed it), and whenever the panel
// changes its size, the frame moves left or up as far as it runs past the right or bottom edge
// of its area, but not past the area's left or top edge. The user's own moves are left alone.
void KeepWhole(QWidget *panel, const QEvent *event);

// Refills the database editor's measurement list for the direction selected there, when the
// editor is loaded and a direction is selected: a store may have changed its alarm pictures.
void RefreshEditorDirectionList();

} // namespace SettingPanels

// The alarm-limit controls of a direction: three frames of warning and danger boxes (overall,
// bearing condition, envelope) with the unit and detector lists, the unit labels and the two
// chart buttons, and how they are filled and read.
// A base of the windows that hold the controls; the public members keep the windows' own names.
// The window connects the lists and boxes to what a change means to it.
class AlarmLimitControls {
public:
    QComboBox *Combo1 = nullptr;   // alarm unit
    QComboBox *Combo2 = nullptr;   // detector
    QLineEdit *txtWarning = nullptr;
    QLineEdit *txtDanger = nullptr;
    QLineEdit *txtWarningG = nullptr;
    QLineEdit *txtDangerG = nullptr;
    QLineEdit *txtW_EN = nullptr;
    QLineEdit *txtD_EN = nullptr;
    std::array<QLabel *, 6> Label3{};   // units beside the boxes; 2 and 3 the overall ones
    QPushButton *Command1 = nullptr;    // ISO 10816 chart
    QPushButton *Command2 = nullptr;    // bearing-condition chart

    // Where the controls stand, in twips. The frames stand one above the other at the left edge
    // of the window; the lists, the boxes and the chart buttons in columns inside them. Each
    // frame has a warning row at its first row's top and a danger row 360 below it.
    struct Layout {
        double frameWidth;
        std::array<double, 3> frameTops;      // overall, bearing condition, envelope
        std::array<double, 3> frameHeights;
        double boxLeft;                       // the lists' and the boxes' column
        double overallBoxWidth;
        double overallRowTop;                 // the bearing and envelope rows are at 240
        double unitTop;                       // its "Unit" word 40 lower
        double detectorTop;
        double detectorWidth;
        double chartLeft;
        double chartWidth;
        double isoTop;
        double bearingChartTop;
        double rowLabelWidth;                 // the "Warning" and "Danger" words
        double squareLeft;                    // the yellow and red squares after them
        bool underlinedRowLabels;
    };

protected:
    AlarmLimitControls() = default;
    ~AlarmLimitControls() = default;

    // Makes the frames and the controls in `window`.
    void buildLimitControls(QWidget *window, const Layout &layout);
    void translateLimitTexts();
    // Fills both lists anew for the unit system, no item selected.
    void fillLimitLists(bool imperial);
    // Selects the items the values give (a list whose index is -1 stays as it is), fills the
    // boxes and names the overall unit.
    void showLimitValues(const AlarmLimitFields::PanelValues &values);
    AlarmLimitFields::PanelValues limitValues() const;
    QLineEdit *limitBox(AlarmLimitFields::LimitBox which) const;
    // Both overall unit labels: the unit item and the detector item.
    void relabelOverallUnits();
    // False, after telling the user what was refused and selecting the box, when a box holds
    // text that is no limit; `inchOverall`: the overall limits are shown in an inch unit.
    bool limitBoxesReadable(AlarmLimitFields::Refused refused, bool inchOverall);
    // Lets the user place the bearing-condition limits on their chart for a machine turning at
    // `speedRpm`; the limits given to it come back into their boxes, shown with two decimals. A
    // box that holds no number gives the chart no limit and keeps its text.
    void placeBearingLimits(QWidget *owner, double speedRpm);

    std::array<QGroupBox *, 3> limitFrames{};   // overall, bearing condition, envelope
    QLabel *Label11 = nullptr;                  // "Unit"
    std::array<QLabel *, 3> warningLabels{};
    std::array<QLabel *, 3> dangerLabels{};
};
