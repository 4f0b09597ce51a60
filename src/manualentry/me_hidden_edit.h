// The hidden value editing of the manual-entry trend: the value a dragged marker stands for,
// the value a new entry starts with, the text of a value in its box and the typed value back in
// the unit the point stores, and the store of a typed date, time and value.
#pragma once

#include "manualentry/me_settings.h"
#include "manualentry/me_trend_plot.h"

#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <optional>

class Connection;

namespace MEHiddenEdit {

// Half the side of a value marker, in twips: its centre lies this far below its top.
constexpr double MarkerHalf = 60;

// The value at the centre of a marker whose top edge stands at `markerTop` twips, on the drawn
// value axis. Above the axis it is above its top: a marker may be dragged past the plot.
float DraggedValue(const METrendPlot::Geometry &geometry, double markerTop);

// The value "New" stores: the middle of the point's range.
float MidRange(float rangeLO, float rangeHI);

// A value as its box shows it: the user's decimal separator, a single's seven significant
// digits, no grouping and no exponent.
QString ValueText(float value, const QLocale &locale = QLocale());

// What the boxes hold, read: the date and time as one day number, and the value back in the
// unit the point stores.
struct Entry {
    double measDate = 0;
    float storedValue = 0;
};
// Which box refused its text, and why.
enum class Refused { None, Date, DateOutOfRange, Time, Value };
struct Reading {
    Refused refused = Refused::None;
    Entry entry;
};
Reading ReadBoxes(const QString &date, const QString &time, const QString &value,
                  modManualEntry::DisplayConversion conversion, const QLocale &locale = QLocale());

// What the user is told of a refused box: what is wrong, and the box with its text.
QString RefusalMessage(Refused refused, const QString &typed);

// Stores the entry for the point with the window's transfer date; the database's reason when
// it refused (empty when stored).
struct [[nodiscard]] Outcome {
    bool stored = false;
    QString refusal;
};
Outcome Store(Connection &connection, qint32 pointId, const Entry &entry, double transDate);

} // namespace MEHiddenEdit
