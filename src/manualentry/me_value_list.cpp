/*
 * Fills the editor's list with the values of a manual-entry point. The columns are prepared first.
 * Each value of the loaded trend then gets a row holding its date and time, its formatted value,
 * its unit, a picture for its alarm code and a hidden day number. Finally the list is sorted on
 * that day number, newest first, refreshed and shown, and the result tells whether the trend could
 * be read.
 */
#include "manualentry/me_value_list.h"

#include "manualentry/me_alarm.h"
#include "manualentry/me_trend_plot.h"
#include "measurements/measurement_list.h"
#include "platform/views/list_items.h"
#include "platform/vb/vb_numbers.h"
#include "platform/vb/vbformat.h"
#include "shared/translation.h"
#include "shared/units.h"

#include <QLocale>
#include <cmath>

namespace modManualEntry {

namespace {

constexpr int DateColumn = modDatabase::DateNumberColumn;

// Any code other than the three known ones shows the NoCode picture.
int pictureOf(quint8 code)
{
    switch (code) {
    case CodeOk: return ValuePicture::Ok;
    case CodeWarning: return ValuePicture::Warning;
    case CodeDanger: return ValuePicture::Danger;
    default: return ValuePicture::NoCode;
    }
}

} // namespace

bool FillMEListView(Connection &connection, ListItems &list, qint32 pointId)
{
    bool read = true;
    if (pointId != 0) {
        modDatabase::PrepareMeasurementList(
            list, {{ModShare::TranslateMessage(QStringLiteral("Date Time"), 358), 1800},
                   {ModShare::TranslateMessage(QStringLiteral("Value"), 359), 1200,
                    ListAlignment::Right, ListSort::Number, modDatabase::ValueColumnMaxWidth},
                   {ModShare::TranslateMessage(QStringLiteral("Unit"), 134), 800},
                   {QStringLiteral("A"), 0},
                   {QStringLiteral("B"), 0, ListAlignment::Left, ListSort::Number},
                   {QStringLiteral("Baseline"), 0}});

        if (const auto trend = LoadMETrend(connection, pointId)) {
            // The decimals follow the axis the trend is drawn on, so that a point whose range
            // is not set yet still shows its values.
            const METrendPlot::AxisRange axis = METrendPlot::DrawnRange(*trend);
            // One span for the whole point, taken from the drawn axis, is handed to FormatValue
            // for every row.
            const float span = std::abs(axis.high - axis.low);
            for (int i = 0; i < trend->values.size(); ++i) {
                const MEValueRecord &value = trend->values[i];
                // The key joins "HP" with the DataID and is the handle through which each
                // setSubItem below reaches the row.
                const QString key = MeasurementListKey{QStringLiteral("HP"), value.DataID}.text();
                list.add(key,
                         VB::formatDate(value.MeasDate, QStringLiteral("Short Date"))
                             + QLatin1Char('-')
                             + VB::formatDate(value.MeasDate, QStringLiteral("hh:nn")),
                         pictureOf(trend->codes.value(i)));
                // value(i) rather than [i], so a value without a code reads as the default code
                // instead of indexing past the list.
                list.setSubItem(key, 1, ModShare::FormatValue(value.Value, span));
                list.setSubItem(key, 2, trend->UnitStr);
                list.setSubItem(key, 3, QStringLiteral("X"));
                // The hidden date column holds the day number with the locale's decimal point in
                // place of the dot, e.g. 45000.5 becomes "45000,5" under a comma locale; the list
                // is sorted on this column below.
                list.setSubItem(key, DateColumn, VB::sqlNumber(value.MeasDate)
                                                     .replace(QLatin1Char('.'),
                                                              QLocale().decimalPoint()));
            }
        } else {
            read = false;
        }
    }
    // Sorting, refresh and showing also run for point 0, whose rows are left as they were;
    // descending day numbers put the newest value on top.
    list.setSort(DateColumn, Qt::DescendingOrder, true);
    list.Refresh();
    list.setVisible(true);
    return read;
}

} // namespace modManualEntry
