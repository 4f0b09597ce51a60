/*
 * Fills one direction's measurement list from three tables. Data rows become spectrum, millivolt
 * or record-only rows, and TimeSignalData and EnvelopeData rows get kinds of their own. Filler
 * holds the connection, the list, the direction id as SQL text and the unit system.
 * FillMeasurementList calls prepare, then addSpectra, addTimeSignals and addEnvelopes in that
 * order, and finish only when all three succeeded; otherwise it calls prepare again to empty the
 * list. Each row is keyed by a two-letter kind plus DataID. It shows the date, value, unit and BC
 * texts and an icon chosen by alarm zone, and a hidden date number sorts the rows newest first.
 */
#include "measurements/measurement_list.h"

#include "database/queries/sql_dialect.h"
#include "measurements/alarm_limits.h"
#include "measurements/bearing_condition.h"
#include "shared/units.h"
#include "platform/sql/connection.h"
#include "platform/views/list_items.h"
#include "platform/vb/vb_numbers.h"
#include "platform/vb/vbformat.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QLocale>
#include <optional>

// For example, kind "SP" and DataID 1234 give "SP1234".
QString MeasurementListKey::text() const
{
    return kind + QString::number(dataId);
}

// Expects a two-letter kind followed only by ASCII digits that fit an int. "SP12" gives {"SP",
// 12}. "SP", "SP-3", "SP1x" and digits past the int range give a default key. The kind itself is
// not checked here.
MeasurementListKey MeasurementListKey::parse(const QString &key)
{
    const QString digits = key.mid(2);
    bool plainDigits = key.size() > 2;
    for (QChar c : digits)
        plainDigits = plainDigits && c.isDigit() && c.unicode() < 128;
    bool ok = false;
    const qint32 id = digits.toInt(&ok);
    if (!plainDigits || !ok)
        return {};
    return {key.left(2), id};
}

// SP, SV and RP rows all live in Data. Any unknown kind gives an empty table name.
QString MeasurementListKey::tableOf(const QString &kind)
{
    if (kind == QLatin1String("SP") || kind == QLatin1String("SV") || kind == QLatin1String("RP"))
        return QStringLiteral("Data");
    if (kind == QLatin1String("TS"))
        return QStringLiteral("TimeSignalData");
    if (kind == QLatin1String("EN"))
        return QStringLiteral("EnvelopeData");
    if (kind == QLatin1String("HP"))
        return QStringLiteral("MEData");
    return {};
}

namespace modDatabase {

namespace {

namespace Picture = MeasurementPicture;

const QString NoValue = QStringLiteral("---");
const QString BaselineMark = QStringLiteral("BASELINE");

// These indexes must match the order of MeasurementListColumns: item text 0 is the date, then
// value, unit, BC, the hidden date number and the hidden baseline mark.
enum Column { ValueColumn = 1, UnitColumn = 2, BCColumn = 3, DateColumn = 4, BaselineColumn = 5 };

float single(const ResultSet &rows, int row, const char *column)
{
    return static_cast<float>(rows.value(row, QString::fromLatin1(column)).toDouble());
}

bool isBaseline(const ResultSet &rows, int row)
{
    // Null counts as not the baseline.
    return rows.value(row, QStringLiteral("BaseLine")).toDouble() != 0;
}

} // namespace

// The short date, a dash, then hours and minutes ("nn" is minutes in VB format).
QString MeasurementDateText(double measDate)
{
    return VB::formatDate(measDate, QStringLiteral("Short Date")) + QLatin1Char('-')
           + VB::formatDate(measDate, QStringLiteral("hh:nn"));
}

namespace {

// The sort key: the day number in its shortest form, with the user's decimal separator. The
// column sorts by number, so a date of another century takes its place too.
QString dateNumberText(double measDate)
{
    // For example, 45000.5 becomes "45000,5" under a comma locale, so the numeric sort can read it
    // with the user's separator.
    return VB::sqlNumber(measDate).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

class Filler {
public:
    // The direction id text is appended to each statement's trailing "DirectionID = ". The unit
    // system is read once per fill.
    Filler(Connection &connection, ListItems &list, qint32 directionId)
        : connection(connection), list(list), id(VB::sqlNumber(directionId)),
          metric(ModShare::MetricUnits())
    {
    }

    void prepare()
    {
        PrepareMeasurementList(list, MeasurementListColumns());
    }

    bool addSpectra()
    {
        const auto rows = read(QStringLiteral(
            " SELECT Data.DataID, Data.DirectionID, Data.MeasDate, Data.Sensitivity, Data.BC, "
            " Data.Unit, Data.UnitCode, Data.TotalRMSD, Data.TotalRMSV, Data.TotalRMSA, "
            " Data.TotalPeakD, Data.TotalPeakV, Data.TotalPeakA, Data.BaseLine, "
            " Data.FlagByte, Direction.OverallW, Direction.OverallD, Direction.OverallWg, "
            " Direction.OverallDg , Direction.AlarmUnit, Direction.AlarmAverage "
            " FROM Direction INNER JOIN Data ON Direction.DirectionID = Data.DirectionID "
            " Where Data.DirectionID = "));
        if (!rows)
            return false;
        for (int i = 0; i < rows->size(); ++i) {
            const int flag = rows->value(i, QStringLiteral("FlagByte")).toInt();
            const int unitCode = rows->value(i, QStringLiteral("UnitCode")).toInt();
            QString kind;
            // FlagByte 0 with UnitCode 0 to 8 is a spectrum, and FlagByte 0 with UnitCode 9 is
            // millivolt. FlagByte 1 is record-only whatever its unit code. For example, flag 0
            // with unit code 12 is skipped.
            if (flag == 0 && unitCode >= 0 && unitCode <= 8)
                kind = QStringLiteral("SP");
            else if (flag == 0 && unitCode == 9)
                kind = QStringLiteral("SV");
            else if (flag == 1)
                kind = QStringLiteral("RP");
            else
                continue;   // a kind this list does not know
            const QString key = addRow(kind, *rows, i);
            if (kind == QLatin1String("SP"))
                describeSpectrum(key, *rows, i);
            else if (kind == QLatin1String("SV"))
                describeMillivolt(key, *rows, i);
            else
                describeRecordOnly(key);
            // Runs after the describe step, so a baseline's icon replaces the alarm icon.
            markBaseline(key, isBaseline(*rows, i), Picture::SpectrumBaseline,
                         ModShare::TranslateMessage(QStringLiteral("Spectrum"), 313));
        }
        return true;
    }

    bool addTimeSignals()
    {
        const auto rows = read(QStringLiteral(
            " SELECT TimeSignalData.DataID, TimeSignalData.DirectionID, TimeSignalData.MeasDate,  "
            " Direction.AlarmUnit, Direction.AlarmAverage "
            " FROM Direction INNER JOIN TimeSignalData ON Direction.DirectionID = "
            "TimeSignalData.DirectionID "
            " Where TimeSignalData.DirectionID = "));
        if (!rows)
            return false;
        for (int i = 0; i < rows->size(); ++i) {
            // The baseline of a time signal is not shown.
            const QString key = addRow(QStringLiteral("TS"), *rows, i);
            // A time signal has no value, unit or BC, so all three show "---".
            setTexts(key, {NoValue, NoValue, NoValue}, Picture::TimeSignal);
            list.setSubItem(key, BaselineColumn, QString());
        }
        return true;
    }

    bool addEnvelopes()
    {
        const auto rows = read(QStringLiteral(
            " SELECT EnvelopeData.DataID, EnvelopeData.DirectionID, EnvelopeData.MeasDate,  "
            " EnvelopeData.TotalRMSD, EnvelopeData.TotalRMSV, EnvelopeData.TotalRMSA, "
            " EnvelopeData.TotalPeakD, EnvelopeData.TotalPeakV, EnvelopeData.TotalPeakA, "
            "EnvelopeData.BaseLine, "
            " Direction.NarrowAl1, Direction.NarrowAl2 "
            " FROM Direction INNER JOIN EnvelopeData ON Direction.DirectionID = "
            "EnvelopeData.DirectionID "
            " Where EnvelopeData.DirectionID = "));
        if (!rows)
            return false;
        for (int i = 0; i < rows->size(); ++i) {
            const QString key = addRow(QStringLiteral("EN"), *rows, i);
            // The envelope value is TotalRMSA, judged against NarrowAl1 and NarrowAl2. The zone
            // indexes the four pictures, so it is taken to be 0 to 3.
            const float value = single(*rows, i, "TotalRMSA");
            const int zone = AlarmZone(value, EffectiveLimit(single(*rows, i, "NarrowAl1")),
                                       EffectiveLimit(single(*rows, i, "NarrowAl2")));
            static const int pictures[] = {Picture::EnvelopeNoLimits, Picture::EnvelopeOk,
                                           Picture::EnvelopeWarning, Picture::EnvelopeDanger};
            setTexts(key, {VB::format(value, QStringLiteral("0.000")),
                           globals().UnitTextEnvelope, NoValue},
                     pictures[zone]);
            markBaseline(key, isBaseline(*rows, i), Picture::EnvelopeBaseline,
                         ModShare::TranslateMessage(QStringLiteral("Envelope"), 160));
        }
        return true;
    }

    void finish()
    {
        // Sorts by the hidden date number, descending, so the newest row comes first. The
        // selection is cleared before the first row is selected, so only that row stays selected.
        list.setSort(DateColumn, Qt::DescendingOrder, true);
        list.Refresh();
        if (list.rowCount() > 0) {
            list.clearSelection();
            list.select(list.rowAt(0).key());
        }
    }

private:
    std::optional<ResultSet> read(const QString &sql)
    {
        // The direction id is appended first, then the whole statement is adapted to the
        // connection's dialect.
        return connection.query(AdaptSqlToDialect(sql + id, connection));
    }

    QString addRow(const QString &kind, const ResultSet &rows, int row)
    {
        // Both the visible date text and the hidden sortable date number come from the same
        // MeasDate.
        const MeasurementListKey key{kind, rows.value(row, QStringLiteral("DataID")).toInt()};
        const double measDate = rows.value(row, QStringLiteral("MeasDate")).toDouble();
        list.add(key.text(), MeasurementDateText(measDate));
        list.setSubItem(key.text(), DateColumn, dateNumberText(measDate));
        return key.text();
    }

    void setTexts(const QString &key, const QStringList &valueUnitBC, int picture)
    {
        // Entries 0 to 2 of valueUnitBC go to columns 1 to 3, so the list must hold three entries.
        for (int column = ValueColumn; column <= BCColumn; ++column)
            list.setSubItem(key, column, valueUnitBC[column - ValueColumn]);
        list.setSmallIcon(key, picture);
    }

    struct OverallValue {
        float value = 0;
        QString unitName;
        QString detectorName;
        QString unitAndDetector() const { return unitName + QLatin1Char(' ') + detectorName; }
    };

    // The overall value of a Data row in the display unit of an alarm unit, by the direction's
    // detector.
    OverallValue overallValue(const ResultSet &rows, int row, int alarmUnit, float sensitivity,
                              const QString &unitText) const
    {
        // SelectOverallValue picks one of the six totals by unit system, alarm unit and detector
        // (AlarmAverage), and names its unit and detector. The unit code it returns is not used.
        OverallValue overall;
        int unitCode = 0;
        quint8 detector = quint8(rows.value(row, QStringLiteral("AlarmAverage")).toInt());
        ModShare::SelectOverallValue(
            metric, alarmUnit, detector, single(rows, row, "TotalRMSD"),
            single(rows, row, "TotalRMSV"), single(rows, row, "TotalRMSA"),
            single(rows, row, "TotalPeakD"), single(rows, row, "TotalPeakV"),
            single(rows, row, "TotalPeakA"), overall.value, unitCode, overall.unitName,
            overall.detectorName, sensitivity, unitText);
        return overall;
    }

    void describeSpectrum(const QString &key, const ResultSet &rows, int row)
    {
        // Overall limits are adjusted for the unit system; BC limits are not. If any of the four
        // limits is set, the icon starts as OK. An overall zone of 2 or more then wins; only
        // otherwise does the BC zone count. For example, overall zone 1 with BC zone 3 gives
        // BearingDanger, while overall zone 2 with BC zone 3 gives SpectrumWarning.
        const float overallWarning = EffectiveOverallLimit(single(rows, row, "OverallW"), metric);
        const float overallDanger = EffectiveOverallLimit(single(rows, row, "OverallD"), metric);
        const float bcWarning = EffectiveLimit(single(rows, row, "OverallWg"));
        const float bcDanger = EffectiveLimit(single(rows, row, "OverallDg"));

        // Sensitivity 0 and an empty unit text are passed; only millivolt rows use them.
        const OverallValue overall = overallValue(
            rows, row, rows.value(row, QStringLiteral("AlarmUnit")).toInt(), 0, QString());
        const float value = overall.value;
        const float bc = single(rows, row, "BC");

        // An overall zone wins over a bearing-condition zone, danger over warning.
        int picture = Picture::SpectrumNoLimits;
        if (overallWarning != NoLimit || overallDanger != NoLimit || bcWarning != NoLimit
            || bcDanger != NoLimit) {
            const int overallZone = AlarmZone(value, overallWarning, overallDanger);
            const int bcZone = AlarmZone(bc, bcWarning, bcDanger);
            picture = Picture::SpectrumOk;
            if (overallZone >= 2)
                picture = overallZone == 3 ? Picture::SpectrumDanger : Picture::SpectrumWarning;
            else if (bcZone >= 2)
                picture = bcZone == 3 ? Picture::BearingDanger : Picture::BearingWarning;
        }
        // The value is shown with two decimals in metric and three in imperial.
        setTexts(key,
                 {VB::format(value, metric ? QStringLiteral("0.00") : QStringLiteral("0.000")),
                  overall.unitAndDetector(),
                  BearingConditionText(bc, QStringLiteral("0.00"))},
                 picture);
    }

    void describeMillivolt(const QString &key, const ResultSet &rows, int row)
    {
        // The alarm unit of mV: the row's own unit text, scaled by its sensitivity.
        const OverallValue overall =
            overallValue(rows, row, 9, single(rows, row, "Sensitivity"),
                         rows.value(row, QStringLiteral("Unit")).toString());
        setTexts(key,
                 {VB::format(overall.value, QStringLiteral("0.000")), overall.unitAndDetector(),
                  NoValue},
                 Picture::Millivolt);
    }

    void describeRecordOnly(const QString &key)
    {
        setTexts(key, {NoValue, NoValue, NoValue}, Picture::RecordOnly);
    }

    // A row that is not a baseline gets an empty mark. A baseline row gets the baseline icon, the
    // "BASELINE" mark and a tooltip such as "Spectrum BaseLine".
    void markBaseline(const QString &key, bool baseline, int picture, const QString &kindName)
    {
        if (!baseline) {
            list.setSubItem(key, BaselineColumn, QString());
            return;
        }
        list.setSmallIcon(key, picture);
        list.setSubItem(key, BaselineColumn, BaselineMark);
        list.setToolTip(key, kindName + QLatin1Char(' ')
                                 + ModShare::TranslateMessage(QStringLiteral("BaseLine"), 162));
    }

    Connection &connection;
    ListItems &list;
    const QString id;
    const bool metric;
};

} // namespace

// The order must match the Column indexes. The two trailing columns have width 0 and hold the
// numeric date sort key and the baseline mark.
std::vector<ListColumn> MeasurementListColumns()
{
    return {{ModShare::TranslateMessage(QStringLiteral("Date Time"), 358), 1800},
            {ModShare::TranslateMessage(QStringLiteral("Value"), 359), 660, ListAlignment::Right,
             ListSort::Number, ValueColumnMaxWidth},
            {ModShare::TranslateMessage(QStringLiteral("Unit"), 134), 1300},
            {ModShare::TranslateMessage(QStringLiteral("BC"), 167), 660, ListAlignment::Right,
             ListSort::Number, ValueColumnMaxWidth},
            {QStringLiteral("DateSng"), 0, ListAlignment::Left, ListSort::Number},
            {QStringLiteral("Baseline"), 0}};
}

// Hides the list and empties its rows and columns. The current sort key and order are set again
// with the flag off before the new columns are added.
void PrepareMeasurementList(ListItems &list, const std::vector<ListColumn> &columns)
{
    list.setImageList(QStringLiteral("ImageListTree"));
    list.setVisible(false);
    list.clear();
    list.clearColumns();
    list.setSort(list.sortKey(), list.sortOrder(), false);
    for (const ListColumn &column : columns)
        list.addColumn(column);
}

// DirectionId 0 leaves the rows untouched, only makes the list visible, and returns true.
bool FillMeasurementList(Connection &connection, ListItems &list, qint32 directionId)
{
    bool read = true;
    if (directionId != 0) {
        Filler filler(connection, list, directionId);
        filler.prepare();
        // The first table that cannot be read ends the fill, so that the connection still says
        // why and a lock costs one wait; no row of the others stands for the direction's list.
        read = filler.addSpectra() && filler.addTimeSignals() && filler.addEnvelopes();
        // On failure, prepare runs again, so the list is left empty with its columns and none of
        // the rows read so far.
        if (read)
            filler.finish();
        else
            filler.prepare();
    }
    // The list is made visible on every path.
    list.setVisible(true);
    return read;
}

} // namespace modDatabase
