// How the alarm-limit panel shows the alarm part of a direction's settings and takes it back:
// the unit and detector lists, the limit texts in metric and imperial units, copy and paste.
#pragma once

#include "measurements/direction_settings.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace AlarmLimitFields {

// The three items of the unit list for the unit system: displacement, velocity, acceleration.
QStringList unitItems(bool imperial);
// The three items of the detector list: RMS, Peak, PP.
QStringList detectorItems();

// The list index that an AlarmUnit selects: 0 displacement (2), 1 velocity (1, and 0 as
// stored by old rows), 2 acceleration (3); -1 for any other unit (9 for mV among them).
int unitIndex(int alarmUnit);
// The AlarmUnit a list index stands for; nullopt for no selection.
std::optional<quint8> unitOfIndex(int index);
// The list index that an AlarmAverage selects: 0 RMS (50, and 0), 1 Peak (51), 2 PP (52); -1 else.
int detectorIndex(int alarmAverage);
std::optional<quint8> detectorOfIndex(int index);

// The text of a stored overall limit: "0.00" metric; overall limits are stored metric, and an
// inch unit shows them divided by the mm per inch as "0.0000". Here and below `imperial` says
// whether the overall limits are shown in inch units: this panel does so for every alarm unit
// of the imperial system.
QString overallText(float stored, bool imperial);
// The text of a bearing-condition or envelope limit: "0.00" in either system.
QString limitText(float stored);

// The value to store for a typed limit, read as every numeric box reads its text (a point or a
// comma as the decimal separator): nullopt when the text is empty, not a number or beyond a
// single-precision number.
std::optional<float> typedLimit(const QString &text);
// The same for an overall limit: times the mm per inch in imperial.
std::optional<float> typedOverall(const QString &text, bool imperial);

// What the six boxes and two lists of the panel hold.
struct PanelValues {
    int unitIndex = -1;
    int detectorIndex = -1;
    QString warning, danger;       // overall
    QString warningG, dangerG;     // bearing condition (g)
    QString warningEnv, dangerEnv; // envelope (gE)
};

// The panel's values for the alarm part of a record.
PanelValues show(const DirectionSettings &settings, bool imperial);
// The six limit boxes, in the order of the panel.
enum class LimitBox { Warning, Danger, WarningG, DangerG, WarningEnv, DangerEnv };
inline constexpr LimitBox LimitBoxes[] = {LimitBox::Warning,  LimitBox::Danger,
                                          LimitBox::WarningG, LimitBox::DangerG,
                                          LimitBox::WarningEnv, LimitBox::DangerEnv};

// The first box that holds text which is no limit (not a number, or beyond a single-precision
// number once stored); nullopt when every box is empty or holds a limit. While a box holds such
// text nothing is stored or copied, so that no limit is dropped without a word.
std::optional<LimitBox> unreadableBox(const PanelValues &values, bool imperial);
// The text of a box.
const QString &boxText(const PanelValues &values, LimitBox box);
QString &boxText(PanelValues &values, LimitBox box);

// What was refused because of that box.
enum class Refused { Save, Copy };
// The message that names the box (its frame and its row), its text and what was not done.
QString unreadableMessage(LimitBox box, const QString &text, Refused refused);

// Takes the panel's values into the alarm part of a record. A box that does not convert and a
// list without a selection leave their field as it was; limits are not compared with each other.
void take(const PanelValues &values, bool imperial, DirectionSettings &settings);

// Moves the eight alarm fields of one record into another; the rest stays.
void copyAlarmPart(const DirectionSettings &from, DirectionSettings &to);

// A clipboard whose overall warning and danger are both 9999 holds nothing.
bool clipboardIsEmpty(const DirectionSettings &clipboard);

// The text of both overall unit labels: the unit item, a blank, the detector item.
QString overallUnitLabel(const QString &unitItem, const QString &detectorItem);

} // namespace AlarmLimitFields
