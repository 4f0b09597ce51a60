/*
 * Turns a decoded balancing file into placeholder and text pairs and writes them into an RTF
 * template. OnePlaneValues and ThreePointValues each begin with the four shared pairs from
 * addCommon. They then add per-run texts built by placeholder, angle, grams and speedText, and end
 * with the improvement. FillTemplate replaces each name in the order of the list with its text
 * passed through RtfText, which writes it in 7-bit ASCII. DateOf gives the day number that both
 * the report's date and its DataStamp text come from.
 */
#include "instrument/balancing_report.h"

#include "instrument/instrument_units.h"
#include "instrument/link/instrument_values.h"
#include "platform/text/cp1252.h"
#include "platform/vb/vbformat.h"

namespace Balancing {

namespace {

const QString Dashes = QStringLiteral("---");
const QString Degree = QStringLiteral("\u00B0");

using InstrumentUnits::SingleInUnit;

// The pattern "0" rounds to whole degrees. The degree sign is past ASCII, so RtfText later writes
// it as the code-page escape \'b0.
QString angle(float value) { return VB::format(value, QStringLiteral("0")) + Degree; }
QString grams(float value) { return VB::format(value, QStringLiteral("0.00")); }

// Hz as stored; any other unit (RPM, CPM) as the speed times 60.
QString speedText(float hertz, std::uint8_t speedUnit)
{
    // Example: 24.5 Hz with unit 27 goes to SingleInUnit with a factor of 60, so 1470; with unit
    // 28 the factor is 1.
    return SingleInUnit(hertz, speedUnit, speedUnit == HertzUnit ? 1.0 : 60.0);
}

// The reduction of the vibration from the initial to the final run, in single precision.
QString improvement(float initial, float final)
{
    // Example: initial 4.0 and final 1.0 give (1 - 0.25) * 100 = "75.00%". A final of 6.0 gives
    // "-50.00%". Callers pass only an initial above 0.
    const float percent = (1.0f - final / initial) * 100.0f;
    return VB::format(percent, QStringLiteral("0.00")) + QStringLiteral("%");
}

QByteArray placeholder(const char *name, int index)
{
    // Example: ("Amplitude", 2) gives "<Amplitude[2]>".
    return QByteArray("<") + name + "[" + QByteArray::number(index) + "]>";
}

// The placeholders both kinds share.
void addCommon(QList<QPair<QByteArray, QString>> &values, std::int32_t timeStamp,
               std::uint8_t speedUnit, std::uint8_t vibrationUnit, float speed)
{
    values.append({"<DataStamp>", DateText(DateOf(timeStamp))});
    values.append({"<FreqUnit>", InstrumentUnits::DR_Array_TVUnit(speedUnit)});
    values.append({"<VibUnit>", InstrumentUnits::DR_Array_TVUnit(vibrationUnit)});
    // Only the speed of the first run is shown as the balancing speed.
    values.append({"<Speed[0]>", speedText(speed, speedUnit)});
}

} // namespace

double DateOf(std::int32_t timeStamp)
{
    return modDRAVONTransfer::SecondsToDate(timeStamp);
}

QString DateText(double date)
{
    return VB::formatDate(date, QStringLiteral("General Date"));
}

QList<QPair<QByteArray, QString>> OnePlaneValues(const OnePlaneFile &f)
{
    QList<QPair<QByteArray, QString>> values;
    addCommon(values, f.timeStamp, f.speedUnit, f.vibrationUnit, f.Speed[0]);
    for (std::size_t run = 0; run < 3; ++run) {
        const int i = int(run);
        values.append(
            {placeholder("Amplitude", i), SingleInUnit(f.Amplitude[run], f.vibrationUnit)});
        values.append({placeholder("PhaseA", i), angle(f.PhaseA[run])});
        values.append({placeholder("Mass", i), grams(f.Mass[run])});
        values.append({placeholder("PhaseM", i), angle(f.PhaseM[run])});
    }
    // The improvement is left empty when the initial amplitude is not above 0, so it never divides
    // by zero.
    values.append({"<Improvement>", f.Amplitude[0] > 0 ? improvement(f.Amplitude[0], f.Amplitude[2])
                                                        : QString()});
    return values;
}

QList<QPair<QByteArray, QString>> ThreePointValues(const ThreePointFile &f)
{
    QList<QPair<QByteArray, QString>> values;
    addCommon(values, f.timeStamp, f.speedUnit, f.vibrationUnit, f.Speed[0]);
    for (std::size_t run = 0; run < 5; ++run) {
        // Only the final run shows dashes at an amplitude of exactly 0; earlier runs show their 0.
        const bool noFinalRun = run == 4 && f.Amplitude[run] == 0;
        values.append({placeholder("Amplitude", int(run)),
                       noFinalRun ? Dashes : SingleInUnit(f.Amplitude[run], f.vibrationUnit)});
    }
    // Masses 0 to 3 get placeholders; Mass[4] is never shown.
    for (std::size_t run = 0; run < 4; ++run)
        values.append({placeholder("Mass", int(run)), grams(f.Mass[run])});
    // Dashes only when both are 0; if either is set, both numbers are shown.
    const bool noCorrection = f.CorrectionMass == 0 && f.Angle == 0;
    values.append({"<CorrectionMass>", noCorrection ? Dashes : grams(f.CorrectionMass)});
    values.append({"<Angle>", noCorrection ? Dashes : angle(f.Angle)});
    values.append({"<Improvement>", f.Amplitude[0] > 0 && f.Amplitude[4] > 0
                                        ? improvement(f.Amplitude[0], f.Amplitude[4])
                                        : QString()});
    return values;
}

QByteArray RtfText(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The RTF specials get a backslash: "{" becomes "\{".
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u < 0x20) {
            // Control characters have no place in a value: a line break ends nothing here.
            out += ' ';
        } else {
            // Cp1252::encode gives "?" for a character outside the code page; a real "?" is ASCII
            // and is handled above. Example: "°" encodes to 0xB0 and is written "\'b0".
            const QByteArray byte = Cp1252::encode(QString(c));
            if (byte != "?") {
                static const char hex[] = "0123456789abcdef";
                const auto b = std::uint8_t(byte[0]);
                out += "\\'";
                out += hex[b >> 4];
                out += hex[b & 15];
            } else {
                // Outside the code page: the character by its number, "?" for readers without.
                out += "\\u" + QByteArray::number(std::int16_t(u)) + "?";
            }
        }
    }
    return out;
}

QByteArray FillTemplate(const QByteArray &templateRtf,
                        const QList<QPair<QByteArray, QString>> &values)
{
    QByteArray report = templateRtf;
    // The contains test skips the RtfText work for a name the template lacks; replace changes
    // every occurrence, with case.
    for (const auto &[name, text] : values)
        if (report.contains(name))
            report.replace(name, RtfText(text));
    return report;
}

} // namespace Balancing
