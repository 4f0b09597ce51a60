#include "manualentry/vibration_limits.h"

#include "platform/vb/vbformat.h"
#include "shared/units.h"

#include <cfloat>
#include <cmath>

namespace VibrationLimits {

namespace Fields = AlarmLimitFields;

bool InchUnit(int unitIndex, bool imperial) { return imperial && (unitIndex == 0 || unitIndex == 1); }

QString OverallText(float stored, int unitIndex, bool imperial)
{
    if (InchUnit(unitIndex, imperial))
        return VB::format(double(stored) / ModShare::MillimetresPerInch, QStringLiteral("0.0000"));
    return VB::format(stored, QStringLiteral("0.00"));
}

std::optional<float> TypedOverall(const QString &text, int unitIndex, bool imperial)
{
    const std::optional<float> typed = Fields::typedLimit(text);
    if (!typed || !InchUnit(unitIndex, imperial))
        return typed;
    const double stored = double(*typed) * ModShare::MillimetresPerInch;
    if (std::fabs(stored) > double(FLT_MAX))
        return std::nullopt;
    return float(stored);
}

Boxes Show(const DirectionSettings &settings, bool imperial)
{
    Boxes boxes = Fields::show(settings, imperial);
    boxes.warning = OverallText(settings.OverallW, boxes.unitIndex, imperial);
    boxes.danger = OverallText(settings.OverallD, boxes.unitIndex, imperial);
    return boxes;
}

std::optional<Fields::LimitBox> UnreadableBox(const Boxes &boxes, bool imperial)
{
    using Fields::LimitBox;
    for (const LimitBox box : {LimitBox::Warning, LimitBox::Danger, LimitBox::WarningG,
                               LimitBox::DangerG, LimitBox::WarningEnv, LimitBox::DangerEnv}) {
        const QString &text = Fields::boxText(boxes, box);
        if (text.trimmed().isEmpty())
            continue;
        const bool overall = box == LimitBox::Warning || box == LimitBox::Danger;
        if (!(overall ? TypedOverall(text, boxes.unitIndex, imperial) : Fields::typedLimit(text)))
            return box;
    }
    return std::nullopt;
}

void Take(const Boxes &boxes, const Boxes &shown, bool imperial, DirectionSettings &settings)
{
    const auto keep = [](float &field, const QString &text, const QString &shownText,
                         std::optional<float> value) {
        if (text != shownText && value)
            field = *value;
    };
    keep(settings.OverallW, boxes.warning, shown.warning,
         TypedOverall(boxes.warning, boxes.unitIndex, imperial));
    keep(settings.OverallD, boxes.danger, shown.danger,
         TypedOverall(boxes.danger, boxes.unitIndex, imperial));
    keep(settings.OverallWg, boxes.warningG, shown.warningG, Fields::typedLimit(boxes.warningG));
    keep(settings.OverallDg, boxes.dangerG, shown.dangerG, Fields::typedLimit(boxes.dangerG));
    keep(settings.NarrowAL1, boxes.warningEnv, shown.warningEnv, Fields::typedLimit(boxes.warningEnv));
    keep(settings.NarrowAL2, boxes.dangerEnv, shown.dangerEnv, Fields::typedLimit(boxes.dangerEnv));
    if (const auto detector = Fields::detectorOfIndex(boxes.detectorIndex))
        settings.AlarmAverage = *detector;
    if (const auto unit = Fields::unitOfIndex(boxes.unitIndex))
        settings.AlarmUnit = *unit;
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
