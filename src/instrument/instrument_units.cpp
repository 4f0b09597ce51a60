// The instrument's unit codes: their amplitudes as the velocity the database stores, and the
// text and number format of each code.
#include "instrument/instrument_units.h"

#include "platform/vb/vbformat.h"

#include "shared/units.h"

#include <iterator>

namespace modDRAVONTransfer {

namespace {

// These divide peak and peak-to-peak amplitudes down to RMS, since a sine's peak is √2 times its
// RMS and its peak-to-peak is 2√2 times.
constexpr float UnitCodeSqrt2 = 1.41421356f;
constexpr float UnitCodeTwoSqrt2 = 2.82842712f;

} // namespace

float ConvertByUnitCode(std::uint8_t unitCode, float v, float f)
{
    // Displacement becomes velocity by multiplying by the frequency, and acceleration by dividing
    // by it; a frequency of 0 gives 0 for g instead of a division by zero.
    const auto fromMicrometres = [f](float um) { return um * f / ModShare::MicrometreHertz; };
    const auto fromG = [f](float g) { return f == 0 ? 0.0f : g * ModShare::GHertzPerVelocity / f; };
    // Codes come in threes (RMS, peak, peak-to-peak) of one quantity, in the same order as the
    // Units table. Codes 19 to 21 and 22 to 24 convert alike. Code 0 and codes above 24 return the
    // value unchanged.
    switch (unitCode) {
    case 0:
    case 1: return v;
    case 2: return v / UnitCodeSqrt2;
    case 3: return v / UnitCodeTwoSqrt2;
    case 4: return fromMicrometres(v);
    case 5: return fromMicrometres(v) / UnitCodeSqrt2;
    case 6: return fromMicrometres(v) / UnitCodeTwoSqrt2;
    // Millimetres of displacement are a thousand micrometres; metres per second a thousand mm/s.
    case 7: return fromMicrometres(v * 1000.0f);
    case 8: return fromMicrometres(v * 1000.0f) / UnitCodeSqrt2;
    case 9: return fromMicrometres(v * 1000.0f) / UnitCodeTwoSqrt2;
    case 10: return v * 1000.0f;
    case 11: return v * 1000.0f / UnitCodeSqrt2;
    case 12: return v * 1000.0f / UnitCodeTwoSqrt2;
    case 13: return fromG(v);
    case 14: return fromG(v) / UnitCodeSqrt2;
    case 15: return fromG(v) / UnitCodeTwoSqrt2;
    case 16: return v * ModShare::MillimetresPerInchF;
    case 17: return v * ModShare::MillimetresPerInchF / UnitCodeSqrt2;
    case 18: return v * ModShare::MillimetresPerInchF / UnitCodeTwoSqrt2;
    case 19:
    // A mil or thou is a thousandth of an inch, which is MillimetresPerInchF micrometres, so the
    // value is converted as micrometres and then scaled by that constant.
    case 22: return fromMicrometres(v) * ModShare::MillimetresPerInchF;
    case 20:
    case 23: return fromMicrometres(v) * ModShare::MillimetresPerInchF / UnitCodeSqrt2;
    case 21:
    case 24: return fromMicrometres(v) * ModShare::MillimetresPerInchF / UnitCodeTwoSqrt2;
    default: return v;
    }
}

} // namespace modDRAVONTransfer

namespace InstrumentUnits {

namespace {

struct Unit {
    const char16_t *text;
    const char *format;
};

// Indexed by unit code, with 30 entries for codes 0 to 29; the formats are VB::format patterns.
constexpr Unit Units[] = {
    {u"mV rms", "0.000"},    {u"mm/s rms", "0.00"},   {u"mm/s P", "0.00"},
    {u"mm/s P-P", "0.00"},   {u"\u00B5m rms", "0"},   {u"\u00B5m P", "0"},
    {u"\u00B5m P-P", "0"},   {u"mm rms", "0.0000"},   {u"mm P", "0.0000"},
    {u"mm P-P", "0.0000"},   {u"m/s rms", "0.0000"},  {u"m/s P", "0.0000"},
    {u"m/s P-P", "0.0000"},  {u"g rms", "0.000"},     {u"g Peak", "0.000"},
    {u"g P-P", "0.000"},     {u"in/s rms", "0.000"},  {u"in/s P", "0.000"},
    {u"in/s P-P", "0.000"},  {u"mils rms", "0.00"},   {u"mils P", "0.00"},
    {u"mils P-P", "0.00"},   {u"thou rms", "0.00"},   {u"thou P", "0.00"},
    {u"thou P-P", "0.00"},   {u"\u00B0C", "0"},       {u"\u00B0F", "0"},
    {u"RPM", "0"},           {u"Hz", "0.00"},         {u"CPM", "0"},
};

} // namespace

QString DR_Array_TVUnit(std::uint8_t code)
{
    // Codes past the table give an empty string, which SingleInUnit treats as having no format.
    return code < std::size(Units) ? QString::fromUtf16(Units[code].text) : QString();
}

QString DR_Array_TVFormat(std::uint8_t code)
{
    return code < std::size(Units) ? QString::fromLatin1(Units[code].format) : QString();
}

QString SingleInUnit(float value, std::uint8_t code, double scale)
{
    const QString pattern = DR_Array_TVFormat(code);
    // Going through a 7-digit text first drops the binary tail the float gains when widened; only
    // after that is the scale applied.
    if (pattern.isEmpty())
        return VB::format(QString::number(value, 'g', 7).toDouble() * scale, pattern);
    return VB::format(double(value) * scale, pattern);
}

} // namespace InstrumentUnits
