// The limit side of the manual vibration input: how the overall, bearing-condition and
// envelope limits of a direction are shown in their boxes and taken back, in metric or imperial
// units, and which edits reach the record.
#pragma once

#include "hierarchy/alarm_limit_fields.h"
#include "shared/direction_settings_record.h"

#include <QString>
#include <optional>

namespace VibrationLimits {

using Boxes = AlarmLimitFields::PanelValues;

// Whether an overall limit of a unit item is shown in an inch unit: in imperial units
// displacement (um to mils) and velocity (mm/s to inch/s) are; acceleration stays in g, and the
// bearing-condition and envelope limits (g, gE) are never converted.
bool InchUnit(int unitIndex, bool imperial);

// The text of a stored overall limit for the unit item: "0.00", or divided by the mm per inch as
// "0.0000" in an inch unit.
QString OverallText(float stored, int unitIndex, bool imperial);
// The stored overall limit of a typed text: times the mm per inch in an inch unit; nullopt when
// the text is empty or no number.
std::optional<float> TypedOverall(const QString &text, int unitIndex, bool imperial);

// The boxes of a record (its unit and detector items selected as the record says).
Boxes Show(const DirectionSettings &settings, bool imperial);

// The first box that holds text that is no limit; nullopt when every box is empty or a limit.
std::optional<AlarmLimitFields::LimitBox> UnreadableBox(const Boxes &boxes, bool imperial);

// Takes the boxes into the alarm part of `settings`. Only a box whose text differs from what
// was `shown` for the record is read: an untouched box keeps the stored limit exactly as it
// was (its text is rounded to the shown decimals). A box that does not convert keeps its field
// too, and a list without a selection its code.
void Take(const Boxes &boxes, const Boxes &shown, bool imperial, DirectionSettings &settings);

// The overall texts after the unit item changed from `fromUnit` to `boxes.unitIndex`: a box
// still showing the stored limit in the old unit shows it in the new one; typed text stays.
void FollowUnit(Boxes &boxes, Boxes &shown, const DirectionSettings &settings, int fromUnit,
                bool imperial);

} // namespace VibrationLimits
