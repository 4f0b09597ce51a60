// The list of every stored measurement of one measuring direction (spectra, time signals and
// envelopes, newest first), with a picture for the alarm zone of each value, and the keys that
// name the table and row of each line.
#pragma once

#include "platform/views/list_items.h"

#include <QString>
#include <QtGlobal>
#include <vector>

class Connection;

// The key of a row of a measurement list: a two-letter kind followed by the row's DataID in
// plain decimal digits ("SP1234").
struct MeasurementListKey {
    QString kind;      // "SP", "SV", "RP" (Data), "TS" (TimeSignalData), "EN" (EnvelopeData),
                       // "HP" (MEData, added by the manual-entry value list)
    qint32 dataId = 0;

    QString text() const;
    // The kind is the first two characters, the id the digits after them; a key that does not
    // read that way gives an empty kind and id 0.
    static MeasurementListKey parse(const QString &key);
    // The table the rows of a kind are stored in; empty for an unknown kind.
    static QString tableOf(const QString &kind);
};

namespace modDatabase {

// The pictures of the rows, positions in ImageListTree.
namespace MeasurementPicture {
constexpr int SpectrumOk = 20;
constexpr int SpectrumWarning = 21;
constexpr int SpectrumDanger = 22;
constexpr int SpectrumNoLimits = 23;
constexpr int BearingWarning = 29;
constexpr int BearingDanger = 30;
constexpr int SpectrumBaseline = 8;
constexpr int Millivolt = 26;
constexpr int RecordOnly = 14;
constexpr int TimeSignal = 61;
constexpr int EnvelopeNoLimits = 57;
constexpr int EnvelopeOk = 60;
constexpr int EnvelopeWarning = 59;
constexpr int EnvelopeDanger = 58;
constexpr int EnvelopeBaseline = 62;
} // namespace MeasurementPicture

// The widest a value column of a measurement or value list grows for its texts, in twips: a
// value too long for it (3e38 written out) is elided, and shows whole in its tooltip.
constexpr double ValueColumnMaxWidth = 1800;

// The columns of the lists: the date and time shown, the hidden one that holds the day
// number, by which a click on either sorts.
constexpr int DateTextColumn = 0;
constexpr int DateNumberColumn = 4;

// The date and time a user reads in the list: short date, "-", hours:minutes on the 24-hour
// clock.
QString MeasurementDateText(double measDate);

// The columns of a direction's measurement list: date and time, value, unit, band of the
// closest limit (the values sort by number), and the hidden sort and baseline columns.
std::vector<ListColumn> MeasurementListColumns();

// Readies a measurement or value list for a new fill: the tree's pictures, hidden while it
// fills, no rows, these columns, and no sorting until the rows are in (the sort of an earlier
// fill would place every new row as it is added).
void PrepareMeasurementList(ListItems &list, const std::vector<ListColumn> &columns);

// Empties the list of rows and columns and lists the measurements of the direction, sorted by
// date newest first, the first row selected. DirectionID 0 only makes the list visible. False
// when a table could not be read (a lock, a table the database lacks): the list then holds no
// row at all, never those of the tables read before, and the connection's lastError() says why.
// The list is always visible at the end.
[[nodiscard]] bool FillMeasurementList(Connection &connection, ListItems &list, qint32 directionId);

} // namespace modDatabase
