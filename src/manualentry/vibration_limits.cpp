#include "manualentry/vibration_limits.h"

namespace VibrationLimits {

namespace Fields = AlarmLimitFields;

// The alarm-limit fields convert the overall limits when told they are in an inch unit; here
// that depends on the unit item as well as on the unit system.
bool InchUnit(int unitIndex, bool imperial) { return imperial && (unitIndex == 0 || unitIndex == 1); }

QString OverallText(float stored, int unitIndex, bool imperial)
{
    return Fields::overallText(stored, InchUnit(unitIndex, imperial));
}

std::optional<float> TypedOverall(const QString &text, int unitIndex, bool imperial)
{
    return Fields::typedOverall(text, InchUnit(unitIndex, imperial));
}

Boxes Show(const DirectionSettings &settings, bool imperial)
{
    return Fields::show(settings, InchUnit(Fields::unitIndex(settings.AlarmUnit), imperial));
}

std::optional<Fields::LimitBox> UnreadableBox(const Boxes &boxes, bool imperial)
{
    return Fields::unreadableBox(boxes, InchUnit(boxes.unitIndex, imperial));
}

void Take(const Boxes &boxes, const Boxes &shown, bool imperial, DirectionSettings &settings)
{
    // A box still showing its text as filled is taken as empty, which keeps its field.
    Boxes edited = boxes;
    for (const Fields::LimitBox box : Fields::LimitBoxes)
        if (Fields::boxText(edited, box) == Fields::boxText(shown, box))
            Fields::boxText(edited, box).clear();
    Fields::take(edited, InchUnit(boxes.unitIndex, imperial), settings);
}

void FollowUnit(Boxes &boxes, Boxes &shown, const DirectionSettings &settings, int fromUnit,
                bool imperial)
{
    const auto follow = [&](QString &text, QString &shownText, float stored) {
        if (text == shownText && shownText == OverallText(stored, fromUnit, imperial)) {
            text = OverallText(stored, boxes.unitIndex, imperial);
            shownText = text;
        }
    };
    follow(boxes.warning, shown.warning, settings.OverallW);
    follow(boxes.danger, shown.danger, settings.OverallD);
    shown.unitIndex = boxes.unitIndex;
}

} // namespace VibrationLimits
