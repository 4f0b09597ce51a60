#include "instrument/link/instrument_values.h"

#include "platform/settings.h"

#include <QDateTime>
#include <cmath>
#include <cstring>

namespace modDRAVONTransfer {

namespace {

bool fits(QByteArrayView bytes, qsizetype offset, qsizetype size)
{
    return offset >= 0 && offset <= bytes.size() - size;
}

std::uint32_t word32(QByteArrayView bytes, qsizetype offset)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | std::uint8_t(bytes[offset + i]);
    return v;
}

constexpr float Sqrt2 = 1.41421356f;
constexpr float TwoSqrt2 = 2.82842712f;
constexpr float MicrometreFactor = 159.155f;
constexpr float GFactor = 1560.71f;
constexpr float Inch = 25.4f;

} // namespace

std::int32_t ReadLong(QByteArrayView bytes, qsizetype offset)
{
    return fits(bytes, offset, 4) ? std::int32_t(word32(bytes, offset)) : 0;
}

std::int16_t ReadInteger(QByteArrayView bytes, qsizetype offset)
{
    if (!fits(bytes, offset, 2))
        return 0;
    return std::int16_t(std::uint8_t(bytes[offset]) | (std::uint8_t(bytes[offset + 1]) << 8));
}

float ReadSingle(QByteArrayView bytes, qsizetype offset)
{
    if (!fits(bytes, offset, 4))
        return 0;
    const std::uint32_t bits = word32(bytes, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint8_t ReadByte(QByteArrayView bytes, qsizetype offset)
{
    return fits(bytes, offset, 1) ? std::uint8_t(bytes[offset]) : 0;
}

void SendCursor::put(std::uint8_t byte)
{
    if (pos >= 0 && pos < int(data.size()))
        data[std::size_t(pos)] = byte;
    else
        overflow = true;
    ++pos;
}

void SendCursor::PutText(const QString &text)
{
    for (const QChar c : text) {
        const auto low = std::uint8_t(c.unicode() & 0xFF);
        put(low < 32 ? std::uint8_t('?') : low);
    }
}

void SendCursor::PutLong(std::int32_t value)
{
    const auto v = std::uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        put(std::uint8_t((v >> shift) & 0xFF));
}

void SendCursor::PutSingle(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutLong(std::int32_t(bits));
}

void SendCursor::PutByte(std::uint8_t value)
{
    put(value);
}

void SendCursor::PutInteger(std::int16_t value)
{
    const auto v = std::uint16_t(value);
    put(std::uint8_t(v & 0xFF));
    put(std::uint8_t(v >> 8));
}

double SecondsToDate(std::int32_t seconds)
{
    const std::int32_t days = seconds / 86400;
    const std::int32_t rest = seconds - days * 86400;
    return (InstrumentEpochDay + days) + rest * 1.1574074074038876E-05;
}

std::int32_t InstrumentTime(double day, double secondsOfDay)
{
    // nearbyint rounds halves to even in the default rounding mode.
    return std::int32_t((day - InstrumentEpochDay) * 86400.0 + std::nearbyint(secondsOfDay));
}

std::int32_t InstrumentTimeOf(const QDateTime &local)
{
    const double day = local.date().toJulianDay() - QDate(1899, 12, 30).toJulianDay();
    return InstrumentTime(day, local.time().msecsSinceStartOfDay() / 1000.0);
}

float ConvertByUnitCode(std::uint8_t unitCode, float v, float f)
{
    const auto fromMicrometres = [f](float um) { return um * f / MicrometreFactor; };
    const auto fromG = [f](float g) { return f == 0 ? 0.0f : g * GFactor / f; };
    switch (unitCode) {
    case 0:
    case 1: return v;
    case 2: return v / Sqrt2;
    case 3: return v / TwoSqrt2;
    case 4: return fromMicrometres(v);
    case 5: return fromMicrometres(v) / Sqrt2;
    case 6: return fromMicrometres(v) / TwoSqrt2;
    // Millimetres of displacement are a thousand micrometres; metres per second a thousand mm/s.
    case 7: return fromMicrometres(v * 1000.0f);
    case 8: return fromMicrometres(v * 1000.0f) / Sqrt2;
    case 9: return fromMicrometres(v * 1000.0f) / TwoSqrt2;
    case 10: return v * 1000.0f;
    case 11: return v * 1000.0f / Sqrt2;
    case 12: return v * 1000.0f / TwoSqrt2;
    case 13: return fromG(v);
    case 14: return fromG(v) / Sqrt2;
    case 15: return fromG(v) / TwoSqrt2;
    case 16: return v * Inch;
    case 17: return v * Inch / Sqrt2;
    case 18: return v * Inch / TwoSqrt2;
    case 19:
    case 22: return fromMicrometres(v) * Inch;
    case 20:
    case 23: return fromMicrometres(v) * Inch / Sqrt2;
    case 21:
    case 24: return fromMicrometres(v) * Inch / TwoSqrt2;
    default: return v;
    }
}

float ConvertForDisplay(float v, float f, std::uint8_t kind, std::uint8_t detector, bool metric)
{
    float shown = 0;
    switch (kind) {
    case 0:
    case 1: shown = metric ? v : v / Inch; break;
    case 2: {
        const float um = f == 0 ? 0.0f : v * MicrometreFactor / f;
        shown = metric ? um : um / Inch;
        break;
    }
    case 3: shown = v * f / GFactor; break;
    default: shown = 0;
    }
    switch (detector) {
    case 51: return shown * Sqrt2;
    case 52: return shown * TwoSqrt2;
    default: return shown;
    }
}

bool MetricUnitsSetting()
{
    return Settings::GetNumber(QStringLiteral("Tavrel"), QStringLiteral("Settings"),
                               QStringLiteral("Unit"), 0)
           == 0;
}

float ConvertForDisplay(float value, float frequency, std::uint8_t kind, std::uint8_t detector)
{
    return ConvertForDisplay(value, frequency, kind, detector, MetricUnitsSetting());
}

} // namespace modDRAVONTransfer

namespace InstrumentUnits {

namespace {

struct Unit {
    const char16_t *text;
    const char *format;
};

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
    return code < std::size(Units) ? QString::fromUtf16(Units[code].text) : QString();
}

QString DR_Array_TVFormat(std::uint8_t code)
{
    return code < std::size(Units) ? QString::fromLatin1(Units[code].format) : QString();
}

} // namespace InstrumentUnits
