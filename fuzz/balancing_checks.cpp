// The balancing file decoder takes any bytes, and the report fill any template: a file that
// gives a report fills every placeholder of the default template with RTF text of 7-bit ASCII,
// and no template makes the fill fail or leave a placeholder it holds.
#include "balancing_fuzz.h"

#include "instrument/balancing_bytes.h"
#include "instrument/balancing_reading.h"
#include "instrument/balancing_report.h"
#include "instrument/balancing_templates.h"

namespace {

bool sevenBit(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (std::uint8_t(c) >= 0x80)
            return false;
    return true;
}

} // namespace

const char *checkBalancingOnce(const QByteArray &input)
{
    using namespace Balancing;
    if (input.isEmpty())
        return nullptr;
    const auto mode = std::uint8_t(input[0]);
    const QByteArray rest = input.mid(1);
    if (mode % 2 == 0) {
        const Kind kind = mode & 2 ? Kind::ThreePoint : Kind::OnePlane;
        const Templates defaults{DefaultTemplate(Kind::OnePlane), DefaultTemplate(Kind::ThreePoint)};
        const std::optional<Report> report = ReportOf(kind, 9, rest, defaults);
        const bool reports = kind == Kind::OnePlane ? DecodeOnePlane(rest).reports()
                                                    : DecodeThreePoint(rest).reports();
        if (report.has_value() != reports)
            return "a report was made for a file without one, or none for a file with one";
        if (!report)
            return nullptr;
        if (report->rtf.contains(QLatin1Char('<')) || report->rtf.contains(QLatin1Char('>')))
            return "a placeholder of the default template was left";
        if (!sevenBit(report->rtf.toLatin1()) || report->rtf.contains(QChar(0)))
            return "the filled report is not 7-bit RTF text";
        return nullptr;
    }
    const bool threePoint = mode & 2;
    const auto values = threePoint ? ThreePointValues(BalancingBytes::threePoint(900000000))
                                   : OnePlaneValues(BalancingBytes::onePlane(900000000));
    const QByteArray filled = FillTemplate(rest, values);
    // Values hold neither "<" nor ">", so every placeholder the template held is gone, and no
    // value brings one in.
    if (filled.count('<') > rest.count('<') || filled.count('>') > rest.count('>'))
        return "a value brought a placeholder mark into the report";
    if (filled.contains("<DataStamp>") || filled.contains("<Improvement>") || filled.contains("<VibUnit>"))
        return "a placeholder was left in the report";
    return nullptr;
}
