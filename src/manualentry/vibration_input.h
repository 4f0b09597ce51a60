// The value side of the manual vibration input: one stored measurement of a direction (a Data
// or EnvelopeData row) read for display, rewritten from the typed boxes, added with placeholder
// amplitudes and deleted; the save that writes the limits and the row in one transaction.
#pragma once

#include "shared/direction_settings_record.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

class Connection;

namespace VibrationInput {

// What a shown row measures: 1 overall and 2 bearing condition (both rows of Data), 3 envelope
// (a row of EnvelopeData); None before a row is shown.
enum class Kind : quint8 { None = 0, Overall = 1, BearingCondition = 2, Envelope = 3 };

// The kind of a code 1 to 3; nullopt for any other.
std::optional<Kind> KindOf(int code);
// The table that keeps rows of a kind (Data or EnvelopeData); empty for None.
QString TableOf(Kind kind);

// An id handed in as a number or as numeric text: a whole number that fits 32 bits, else
// nullopt (a fraction, text that is no number, a number beyond 32 bits).
std::optional<qint32> IdOf(const QVariant &value);

// The factor of a detector item on the RMS total: 0 RMS 1, 1 Peak root 2, 2 P-P twice root 2.
// A list without a selection shows and takes RMS totals.
double DetectorFactor(int detectorIndex);

// The unit the overall value is shown in: the unit item (0 displacement, 1 velocity,
// 2 acceleration, -1 none), the detector item and the unit system.
struct ValueUnit {
    int unitIndex = -1;
    int detectorIndex = 0;
    bool imperial = false;
};

// A stored row as the boxes show it.
struct StoredRow {
    double measDate = 0;
    double totalRMSD = 0;   // mm
    double totalRMSV = 0;   // mm/s
    double totalRMSA = 0;   // g, or gE for an envelope row
    double bc = 0;          // g
};

// The number the value box shows for an overall row: the total of the unit times the detector
// factor, displacement in um (mils in imperial), velocity in mm/s (inch/s), acceleration in g
// in either system. nullopt for a unit without an item.
std::optional<double> ShownOverall(const StoredRow &row, const ValueUnit &unit);
// The column and the stored total for a number typed in that unit; nullopt without a unit item.
struct StoredTotal {
    QString column;
    double value = 0;
};
std::optional<StoredTotal> TotalOfShown(double shown, const ValueUnit &unit);

// A number as the value boxes show it: its plain decimal text, up to six significant digits,
// in the user's locale without digit grouping.
QString NumberText(double value);
// The date and time of a row as the boxes show them: the medium date with the full year (a
// year of two digits would be read back in another century), and the long time.
QString DateText(double measDate);
QString TimeText(double measDate);
// The date and the time typed into the boxes; nullopt when the text is none of the forms the
// user's locale writes or the date lies outside the dates the program stores.
std::optional<double> TypedDay(const QString &text);
std::optional<double> TypedTime(const QString &text);

// Reads the row `dataId` of the kind's table. nullopt when there is no such row or the read
// failed; *error (when given) then says why a read failed, and is empty for a missing row.
[[nodiscard]] std::optional<StoredRow> ReadRow(Connection &connection, Kind kind, qint32 dataId,
                                 QString *error = nullptr);

// What a save writes into the shown row: only the fields the user changed.
struct RowEdit {
    Kind kind = Kind::None;
    qint32 dataId = 0;
    std::optional<double> measDate;
    std::optional<StoredTotal> total;   // for an envelope row the column is TotalRMSA
    std::optional<double> bc;
    bool empty() const { return !measDate && !total && !bc; }
};

// One save of the window: the alarm part of the limits for the direction (or every direction of
// its machine) when `writeLimits`, and the edit of the shown row when it is not empty; with the
// mark of the shared alarm status, in one transaction, so that all of it lands or none does.
struct SaveRequest {
    qint32 directionId = 0;
    bool writeLimits = false;
    bool wholeMachine = false;
    DirectionSettings limits;
    RowEdit row;
};
struct [[nodiscard]] SaveOutcome {
    bool saved = false;
    bool rowGone = false;   // the shown row was not there any more: its edit was not written
    QString error;          // why the database refused the save
};
SaveOutcome Save(Connection &connection, const SaveRequest &request);

// Adds a row of the kind to the direction, dated `now`, with the placeholder amplitudes (overall:
// 3 um, 2 mm/s, 1 g RMS and BC 0.5 g; envelope 0.5 gE; each peak total root 2 times its RMS),
// makes sure the machine has a note of that day and marks the alarm status, all in one
// transaction. False, with the engine's reason, when the database refused it.
struct [[nodiscard]] AddOutcome {
    bool added = false;
    QString error;
};
AddOutcome AddRow(Connection &connection, qint32 directionId, Kind kind, double now);

// Deletes the row and marks the alarm status in one transaction.
struct [[nodiscard]] DeleteOutcome {
    bool deleted = false;
    bool rowGone = false;   // there was no such row
    QString error;
};
DeleteOutcome DeleteRow(Connection &connection, Kind kind, qint32 dataId);

} // namespace VibrationInput
