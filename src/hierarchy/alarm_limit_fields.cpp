/*
 * Converts between the alarm fields of a DirectionSettings record and the list indexes and texts
 * of the alarm-limit panel. show turns the stored unit, detector and six limits into indexes and
 * formatted texts. take parses them back and leaves any field whose box or list does not convert.
 * In imperial mode, overall limits are scaled by the millimetres per inch on the way out and back
 * in; the other four limits are never scaled. unreadableBox and unreadableMessage let the caller
 * refuse a save or copy where take would otherwise skip a bad box without a word.
 */
#include "hierarchy/alarm_limit_fields.h"

#include "platform/vb/vbformat.h"
#include "shared/numeric_key.h"
#include "shared/translation.h"
#include "shared/units.h"

#include <cfloat>
#include <cmath>

namespace AlarmLimitFields {

namespace {

// Inverse of unitIndex: indexes 0, 1 and 2 give AlarmUnit 2, 1 and 3. A stored 0 is therefore
// written back as 1 once the panel's values are taken.
constexpr quint8 UnitOfIndex[] = {2, 1, 3};
// Inverse of detectorIndex, so a stored AlarmAverage of 0 is written back as 50 once taken.
constexpr quint8 DetectorOfIndex[] = {50, 51, 52};

// The text of a box, for a changeable or a fixed set of values.
template <class Values>
auto &textOfBox(Values &values, LimitBox box)
{
    switch (box) {
    case LimitBox::Warning: return values.warning;
    case LimitBox::Danger: return values.danger;
    case LimitBox::WarningG: return values.warningG;
    case LimitBox::DangerG: return values.dangerG;
    case LimitBox::WarningEnv: return values.warningEnv;
    // DangerEnv leaves the switch so that every path returns a reference, including a value
    // outside the enumeration.
    case LimitBox::DangerEnv: break;
    }
    return values.dangerEnv;
}

} // namespace

QStringList unitItems(bool imperial)
{
    using ModShare::TranslateMessage;
    if (imperial)
        return {TranslateMessage(QStringLiteral("mils"), 84),
                TranslateMessage(QStringLiteral("inch/s"), 83),
                TranslateMessage(QStringLiteral("g"), 80)};
    return {TranslateMessage(QStringLiteral("um"), 82), TranslateMessage(QStringLiteral("mm/s"), 81),
            TranslateMessage(QStringLiteral("g"), 80)};
}

QStringList detectorItems()
{
    using ModShare::TranslateMessage;
    return {TranslateMessage(QStringLiteral("RMS"), 85), TranslateMessage(QStringLiteral("Peak"), 86),
            TranslateMessage(QStringLiteral("PP"), 140)};
}

int unitIndex(int alarmUnit)
{
    switch (alarmUnit) {
    case 2: return 0;
    case 0:
    case 1: return 1;
    case 3: return 2;
    default: return -1;
    }
}

std::optional<quint8> unitOfIndex(int index)
{
    // Guards the table read; -1, the index of a list without a selection, gives nullopt.
    if (index < 0 || index > 2)
        return std::nullopt;
    return UnitOfIndex[index];
}

int detectorIndex(int alarmAverage)
{
    switch (alarmAverage) {
    case 0:
    case 50: return 0;
    case 51: return 1;
    case 52: return 2;
    default: return -1;
    }
}

std::optional<quint8> detectorOfIndex(int index)
{
    if (index < 0 || index > 2)
        return std::nullopt;
    return DetectorOfIndex[index];
}

QString overallText(float stored, bool imperial)
{
    // Four decimals in inch units, because dividing by the millimetres per inch makes the shown
    // numbers much smaller than the metric ones.
    if (imperial)
        return VB::format(double(stored) / ModShare::MillimetresPerInch, QStringLiteral("0.0000"));
    return VB::format(stored, QStringLiteral("0.00"));
}

QString limitText(float stored) { return VB::format(stored, QStringLiteral("0.00")); }

std::optional<float> typedLimit(const QString &text)
{
    const std::optional<double> number = modGeneral::NumericBoxValue(text);
    // Rejects text that does not parse, infinity, NaN and any magnitude a float cannot hold, so
    // the narrowing cast below cannot overflow.
    if (!number || !std::isfinite(*number) || std::fabs(*number) > double(FLT_MAX))
        return std::nullopt;
    return float(*number);
}

std::optional<float> typedOverall(const QString &text, bool imperial)
{
    const std::optional<float> typed = typedLimit(text);
    if (!typed || !imperial)
        return typed;
    // The range check is repeated after scaling, because a typed value just inside float range can
    // leave it once it is multiplied into metric.
    const double stored = double(*typed) * ModShare::MillimetresPerInch;
    if (std::fabs(stored) > double(FLT_MAX))
        return std::nullopt;
    return float(stored);
}

PanelValues show(const DirectionSettings &settings, bool imperial)
{
    PanelValues values;
    values.unitIndex = unitIndex(settings.AlarmUnit);
    values.detectorIndex = detectorIndex(settings.AlarmAverage);
    values.warning = overallText(settings.OverallW, imperial);
    values.danger = overallText(settings.OverallD, imperial);
    values.warningG = limitText(settings.OverallWg);
    values.dangerG = limitText(settings.OverallDg);
    values.warningEnv = limitText(settings.NarrowAL1);
    values.dangerEnv = limitText(settings.NarrowAL2);
    return values;
}

void take(const PanelValues &values, bool imperial, DirectionSettings &settings)
{
    // A nullopt keeps the field's previous value, so a blank or unreadable box never overwrites a
    // stored limit.
    const auto keep = [](float &field, std::optional<float> value) {
        if (value)
            field = *value;
    };
    keep(settings.OverallW, typedOverall(values.warning, imperial));
    keep(settings.OverallD, typedOverall(values.danger, imperial));
    keep(settings.OverallWg, typedLimit(values.warningG));
    keep(settings.OverallDg, typedLimit(values.dangerG));
    keep(settings.NarrowAL1, typedLimit(values.warningEnv));
    keep(settings.NarrowAL2, typedLimit(values.dangerEnv));
    // An index of -1 (no selection) gives nullopt, and the stored detector or unit code stays.
    if (const auto detector = detectorOfIndex(values.detectorIndex))
        settings.AlarmAverage = *detector;
    if (const auto unit = unitOfIndex(values.unitIndex))
        settings.AlarmUnit = *unit;
}

QString &boxText(PanelValues &values, LimitBox box) { return textOfBox(values, box); }

const QString &boxText(const PanelValues &values, LimitBox box) { return textOfBox(values, box); }

std::optional<LimitBox> unreadableBox(const PanelValues &values, bool imperial)
{
    for (const LimitBox box : LimitBoxes) {
        const QString &text = boxText(values, box);
        // Blank and whitespace-only boxes are never reported; take leaves their fields unchanged
        // as well.
        if (text.trimmed().isEmpty())
            continue;
        const bool overall = box == LimitBox::Warning || box == LimitBox::Danger;
        // Overall boxes are checked with the imperial scaling, since a text can be a valid float
        // yet overflow once it is converted to metric.
        if (!(overall ? typedOverall(text, imperial) : typedLimit(text)))
            return box;
    }
    return std::nullopt;
}

QString unreadableMessage(LimitBox box, const QString &text, Refused refused)
{
    using ModShare::TranslateMessage;
    QString frame;
    switch (box) {
    case LimitBox::Warning:
    case LimitBox::Danger:
        frame = TranslateMessage(QStringLiteral("Overall alarms"), 135);
        break;
    case LimitBox::WarningG:
    case LimitBox::DangerG:
        frame = TranslateMessage(QStringLiteral("Bearing condition alarms"), 136);
        break;
    case LimitBox::WarningEnv:
    case LimitBox::DangerEnv:
        frame = TranslateMessage(QStringLiteral("Envelope alarms"), 137);
        break;
    }
    const bool warning =
        box == LimitBox::Warning || box == LimitBox::WarningG || box == LimitBox::WarningEnv;
    const QString row = warning ? TranslateMessage(QStringLiteral("Warning"), 132)
                                : TranslateMessage(QStringLiteral("Danger"), 133);
    const QString outcome =
        refused == Refused::Save
            ? TranslateMessage(QStringLiteral("The alarm settings were not saved."), 8055)
            : TranslateMessage(QStringLiteral("The alarm settings were not copied."), 8056);
    // Example: a danger envelope box holding "abc" on save gives Envelope alarms, Danger: "abc" is
    // not a number., then a blank line and the not-saved sentence, each part in its translated
    // form.
    return frame + QStringLiteral(", ") + row + QStringLiteral(": \"") + text + QStringLiteral("\" ")
           + TranslateMessage(QStringLiteral("is not a number."), 8054) + QStringLiteral("\r\n\r\n")
           + outcome;
}

void copyAlarmPart(const DirectionSettings &from, DirectionSettings &to)
{
    to.AlarmUnit = from.AlarmUnit;
    to.AlarmAverage = from.AlarmAverage;
    to.OverallW = from.OverallW;
    to.OverallD = from.OverallD;
    to.OverallWg = from.OverallWg;
    to.OverallDg = from.OverallDg;
    to.NarrowAL1 = from.NarrowAL1;
    to.NarrowAL2 = from.NarrowAL2;
}

bool clipboardIsEmpty(const DirectionSettings &clipboard)
{
    // An exact float comparison is enough here because 9999 is exactly representable. A clipboard
    // with only one of the two at 9999 counts as holding values.
    return clipboard.OverallW == 9999.0f && clipboard.OverallD == 9999.0f;
}

QString overallUnitLabel(const QString &unitItem, const QString &detectorItem)
{
    return unitItem + QLatin1Char(' ') + detectorItem;
}

} // namespace AlarmLimitFields
