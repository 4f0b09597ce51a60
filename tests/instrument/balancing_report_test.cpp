// The balancing report: the texts of each placeholder, the built-in templates filled, and a
// template of the user's own.
#include "instrument/balancing_bytes.h"
#include "instrument/balancing_reading.h"
#include "instrument/balancing_report.h"
#include "instrument/balancing_templates.h"
#include "platform/rtf/rich_text.h"
#include "platform/system/program_folder.h"
#include "support/locale_guard.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace BalancingReportTest {

using namespace Balancing;

namespace {

// A fixed date value that both file builders take; `DateOf` turns it back into the date the report
// tests compare against.
constexpr std::int32_t Noon = 900000000;

// Finds a placeholder by a linear search of the pairs, first match winning. A name absent from the
// list gives a marker text that no expected value equals, so a missing placeholder fails even
// where the expected text is empty.
QString valueOf(const QList<QPair<QByteArray, QString>> &values, const QByteArray &name)
{
    for (const auto &[placeholder, text] : values)
        if (placeholder == name)
            return text;
    return QStringLiteral("<not replaced>");
}

// The report as the user reads it.
QString plainText(const QByteArray &rtf)
{
    QTextDocument document;
    // The report bytes hold only ASCII, since non-ASCII characters are escaped by `RtfText`, so
    // reading them as Latin-1 hands each byte to the rich-text parser as one unchanged character.
    RichText::setRtf(document, QString::fromLatin1(rtf));
    return document.toPlainText();
}

// Puts a template file where `UserTemplate` looks for it, creating the folder first. The ASSERTs
// here return from this helper only, so a calling test goes on after a failed write and fails on
// its own checks.
void writeUserTemplate(const QString &name, const QByteArray &bytes)
{
    const QString folder = ProgramFolder::userDataFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(QDir(folder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Runs every test under the English locale fixture, so decimal points in the expected texts are
// fixed; only the German test changes the locale, and only for its own scope.
class BalancingReport : public EnglishLocaleTest {};

TEST_F(BalancingReport, TheSpeedIsShownInItsUnit)
{
    struct Case {
        std::uint8_t unit;
        const char *speed;
        const char *unitText;
    };
    const Case cases[] = {
        {28, "24.50", "Hz"},
        {27, "1470", "RPM"},
        {29, "1470", "CPM"},
        {40, "1470", ""},   // a code without a format: the general number
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.unit));
        OnePlaneFile one = BalancingBytes::onePlane(Noon);
        one.Speed[0] = 24.5f;
        one.speedUnit = c.unit;
        // The speed stored as 24.5 shows as 24.50 in Hz, but as 1470 in RPM and CPM, which is 24.5
        // × 60 as a whole number.
        EXPECT_EQ(valueOf(OnePlaneValues(one), "<Speed[0]>"), c.speed);
        EXPECT_EQ(valueOf(OnePlaneValues(one), "<FreqUnit>"), c.unitText);
        // The three-point values are checked for the speed only, not for the unit text.
        ThreePointFile three = BalancingBytes::threePoint(Noon);
        three.Speed[0] = 24.5f;
        three.speedUnit = c.unit;
        EXPECT_EQ(valueOf(ThreePointValues(three), "<Speed[0]>"), c.speed);
    }
}

// A unit code without a number format shows the stored single-precision value as its general
// number, as the data-logger lines do: its own digits, not those of the double it widens to.
TEST_F(BalancingReport, AValueOfAUnitWithoutAFormatShowsTheDigitsOfTheStoredSingle)
{
    struct Case {
        std::uint8_t unit;
        float value;
        const char *amplitude;
        const char *speed;
    };
    // Unit codes 40 and 200 have no format: 6.1f shows as "6.1" where its widened double would
    // carry extra digits, and the speed is the value × 60 (6.1 → 366, 1234.567 → 74074.02). Codes
    // 1 and 28 use two decimals, and Hz keeps the speed unscaled.
    const Case cases[] = {
        {40, 6.1f, "6.1", "366"},
        {200, 0.3f, "0.3", "18"},
        {40, 24.1f, "24.1", "1446"},
        {40, 1234.567f, "1234.567", "74074.02"},
        {1, 6.1f, "6.10", "366.00"},     // mm/s rms: its format
        {28, 24.1f, "24.10", "24.10"},   // Hz: the speed as stored
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amplitude);
        OnePlaneFile one = BalancingBytes::onePlane(Noon);
        one.vibrationUnit = c.unit;
        one.speedUnit = c.unit;
        // All three amplitudes are set so that both the first (`[0]`) and the last (`[2]`)
        // placeholders are checked against the same expectation.
        one.Amplitude = {c.value, c.value, c.value};
        one.Speed[0] = c.value;
        const auto values = OnePlaneValues(one);
        EXPECT_EQ(valueOf(values, "<Amplitude[0]>"), c.amplitude);
        EXPECT_EQ(valueOf(values, "<Amplitude[2]>"), c.amplitude);
        EXPECT_EQ(valueOf(values, "<Speed[0]>"), c.speed);
        ThreePointFile three = BalancingBytes::threePoint(Noon);
        three.vibrationUnit = c.unit;
        three.Amplitude[4] = c.value;
        EXPECT_EQ(valueOf(ThreePointValues(three), "<Amplitude[4]>"), c.amplitude);
    }
}

TEST_F(BalancingReport, TheImprovementComparesTheFinalRunWithTheInitialOne)
{
    struct Case {
        float initial, final;
        const char *onePlane;
        const char *threePoint;
    };
    // Improvement is (initial − final) / initial × 100, so 4 and 1 give 75.00% and 2 and 3 give
    // −50.00%. A zero initial value gives an empty text instead of a division by zero.
    const Case cases[] = {
        {4, 1, "75.00%", "75.00%"},
        {0, 1, "", ""},
        {4, 0, "100.00%", ""},   // a 3-point file without a final run has no improvement
        {2, 3, "-50.00%", "-50.00%"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.onePlane);
        OnePlaneFile one = BalancingBytes::onePlane(Noon);
        one.Amplitude[0] = c.initial;
        one.Amplitude[2] = c.final;
        EXPECT_EQ(valueOf(OnePlaneValues(one), "<Improvement>"), c.onePlane);
        ThreePointFile three = BalancingBytes::threePoint(Noon);
        three.Amplitude[0] = c.initial;
        three.Amplitude[4] = c.final;
        EXPECT_EQ(valueOf(ThreePointValues(three), "<Improvement>"), c.threePoint);
    }
}

TEST_F(BalancingReport, MissingThreePointResultsShowDashes)
{
    ThreePointFile three = BalancingBytes::threePoint(Noon);
    // With the final amplitude, the correction mass and the angle all 0, the three-point results
    // count as missing.
    three.Amplitude[4] = 0;
    three.CorrectionMass = 0;
    three.Angle = 0;
    auto values = ThreePointValues(three);
    EXPECT_EQ(valueOf(values, "<Amplitude[4]>"), "---");
    EXPECT_EQ(valueOf(values, "<CorrectionMass>"), "---");
    EXPECT_EQ(valueOf(values, "<Angle>"), "---");
    // Either one not 0: both are shown.
    three.Angle = 0;
    three.CorrectionMass = 12.345f;
    values = ThreePointValues(three);
    EXPECT_EQ(valueOf(values, "<CorrectionMass>"), "12.35");
    EXPECT_EQ(valueOf(values, "<Angle>"), "0\u00B0");
    three.CorrectionMass = 0;
    // The angle is rounded to whole degrees with a degree sign, 271.6 giving 272. A zero mass next
    // to a nonzero angle shows 0.00 rather than dashes.
    three.Angle = 271.6f;
    values = ThreePointValues(three);
    EXPECT_EQ(valueOf(values, "<CorrectionMass>"), "0.00");
    EXPECT_EQ(valueOf(values, "<Angle>"), "272\u00B0");
}

TEST_F(BalancingReport, TheNumbersFollowTheUsersLocale)
{
    // The guard holds the German locale for the whole test, so the speed, the mass and the
    // percentage all take a decimal comma.
    const LocaleGuard german{QLocale(QLocale::German, QLocale::Germany)};
    OnePlaneFile one = BalancingBytes::onePlane(Noon);
    one.speedUnit = 28;
    const auto values = OnePlaneValues(one);
    EXPECT_EQ(valueOf(values, "<Speed[0]>"), "24,50");
    EXPECT_EQ(valueOf(values, "<Mass[2]>"), "1,25");
    EXPECT_EQ(valueOf(values, "<Improvement>"), "75,00%");
}

TEST_F(BalancingReport, ValueTextsAreWrittenAsRtf)
{
    const std::pair<QString, QByteArray> cases[] = {
        {"1.25", "1.25"},
        {"a{b}\\c", "a\\{b\\}\\\\c"},
        {"30\u00B0", "30\\'b0"},
        {"\u20AC", "\\'80"},
        {"\u03A9", "\\u937?"},
        {"\uFF21", "\\u-223?"},
        {"a\r\nb", "a  b"},
    };
    for (const auto &[text, rtf] : cases)
        EXPECT_EQ(RtfText(text), rtf) << text.toStdString();
}

TEST_F(BalancingReport, TheBuiltInOnePlaneTemplateIsFilled)
{
    const OnePlaneFile one = BalancingBytes::onePlane(Noon);
    const QByteArray rtf = FillTemplate(DefaultTemplate(Kind::OnePlane), OnePlaneValues(one));
    // No '<' left in the output shows that every placeholder of the built-in template was
    // replaced.
    EXPECT_FALSE(rtf.contains('<')) << rtf.toStdString();
    const QString date = DateText(DateOf(Noon));
    // The date must not be empty, or the "Date: " line would match without proving the date was
    // filled.
    ASSERT_FALSE(date.isEmpty());
    const QStringList lines = plainText(rtf).split(QLatin1Char('\n'));
    const QStringList expected = {
        "BALANCING REPORT",
        "(Single plane balancing procedure)",
        "",
        "Date: " + date,
        "Balancing speed: 1470  RPM",
        "",
        "INITIAL RUN",
        "Initial Vibration: 4.00 mm/s rms at 30\u00B0",
        "Initial Unbalance: 12.50 grams at  210\u00B0",
        "",
        "TRIAL RUN",
        "Trial weight:  10.00 grams at  0\u00B0",
        "Vibration:     6.50 mm/s rms at 75\u00B0",
        "",
        "FINAL RESULTS",
        "Residual unbalane:  1.25 grams at  195\u00B0",
        "Final vibration:        1.00 mm/s rms at 12\u00B0",
        "Balancing improvement: 75.00%",
    };
    // Only the leading lines are compared, so text the template holds after the improvement line
    // does not affect the test.
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
}

TEST_F(BalancingReport, TheBuiltInThreePointTemplateIsFilled)
{
    const ThreePointFile three = BalancingBytes::threePoint(Noon);
    const QByteArray rtf = FillTemplate(DefaultTemplate(Kind::ThreePoint), ThreePointValues(three));
    EXPECT_FALSE(rtf.contains('<')) << rtf.toStdString();
    const QString text = plainText(rtf);
    // The improvement of 84.62% traces as (5.20 − 0.80) / 5.20 = 0.84615.
    for (const char *line : {"(3-points balancing procedure)", "Balancing speed: 49.70  Hz",
                             "Initial Vibration:     5.20 mm/s rms", "Trial weight:  20.00 grams",
                             " Vibration:     5.90 mm/s rms", "Residual unbalane:  31.40 grams at  137\u00B0",
                             "Final vibration:        0.80 mm/s rms", "Balancing improvement: 84.62%"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
}

TEST_F(BalancingReport, AUserTemplateIsFilledWherePlaceholdersStand)
{
    // One placeholder twice, one not at all, one the default 3-point template lacks.
    writeUserTemplate("Bal3_REPORT.rtf",
                      "{\\rtf1\\ansi Mass <Mass[0]>; again <Mass[0]>; speed <Speed[0]> <Unknown>\\par}");
    const ReportTemplate user = UserTemplate(Kind::ThreePoint);
    ASSERT_TRUE(user.error.isEmpty()) << user.error.toStdString();
    ThreePointFile three = BalancingBytes::threePoint(Noon);
    three.Mass[0] = 2.5f;
    // The templates are given as one-plane then three-point, and the user's three-point template
    // stands second. `ReportOf` decodes the encoded file, fills the template of its kind, and
    // keeps the file number and date.
    const std::optional<Report> report =
        ReportOf(Kind::ThreePoint, 4, BalancingBytes::encode(three), {DefaultTemplate(Kind::OnePlane), user.rtf});
    ASSERT_TRUE(report);
    // The placeholder used twice is filled both times, and the unknown one stays as written.
    EXPECT_EQ(report->rtf, "{\\rtf1\\ansi Mass 2.50; again 2.50; speed 49.70 <Unknown>\\par}");
    EXPECT_EQ(report->fileNumber, 4);
    EXPECT_DOUBLE_EQ(report->date, DateOf(Noon));
    // The other kind keeps its default.
    EXPECT_EQ(UserTemplate(Kind::OnePlane).rtf, DefaultTemplate(Kind::OnePlane));
}

TEST_F(BalancingReport, AUserTemplateThatCannotServeIsRefusedByName)
{
    const QString path = QDir::toNativeSeparators(
        QDir(ProgramFolder::userDataFolder()).filePath(QStringLiteral("Bal1_REPORT.rtf")));
    // A file that does not start as an RTF document is refused. The error names its native path
    // and leaves `rtf` empty.
    writeUserTemplate("Bal1_REPORT.rtf", "Dear customer, <Mass[0]>");
    ReportTemplate got = UserTemplate(Kind::OnePlane);
    EXPECT_TRUE(got.rtf.isEmpty());
    EXPECT_EQ(got.error, "The balancing report template " + path + " cannot be used: it is not an RTF document.");

    // The header and the closing brace add 8 bytes to `MaxTemplateBytes`, so the file is just over
    // the limit stated in the message.
    writeUserTemplate("Bal1_REPORT.rtf", "{\\rtf1 " + QByteArray(MaxTemplateBytes, 'x') + "}");
    got = UserTemplate(Kind::OnePlane);
    EXPECT_TRUE(got.rtf.isEmpty());
    EXPECT_TRUE(got.error.endsWith("cannot be used: it is larger than 1048576 bytes.")) << got.error.toStdString();

    QFile::remove(path);
    // A folder standing where the template file belongs is refused as not a file.
    ASSERT_TRUE(QDir().mkpath(path));
    got = UserTemplate(Kind::OnePlane);
    EXPECT_TRUE(got.error.endsWith("cannot be used: it is not a file.")) << got.error.toStdString();
}

TEST_F(BalancingReport, AFileWithoutAReportGivesNone)
{
    OnePlaneFile one = BalancingBytes::onePlane(Noon);
    // Run flags of {1, 0, 1} make `ReportOf` give no report for this one-plane file, and an empty
    // byte array gives none for a three-point file.
    one.runFlags = {1, 0, 1};
    const Templates templates{DefaultTemplate(Kind::OnePlane), DefaultTemplate(Kind::ThreePoint)};
    EXPECT_FALSE(ReportOf(Kind::OnePlane, 0, BalancingBytes::encode(one), templates));
    EXPECT_FALSE(ReportOf(Kind::ThreePoint, 0, QByteArray(), templates));
}

} // namespace BalancingReportTest
