// The writes of the trend window's data-editing mode: a test measurement added to a direction,
// the date, value and strongest lines of one measurement rewritten, one measurement deleted.
// Each runs in one transaction together with the mark of the shared alarm status.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

class Connection;

namespace HiddenEdit {

// One spectrum line of a lines image: velocity in mm/s RMS and frequency in Hz.
struct Line {
    float amplitude = 0;
    float frequency = 0;
};
using Lines = std::array<Line, 10>;

// The lines of an added measurement: 0.9 at 25 Hz, 0.8 at 50 Hz ... 0 at 250 Hz.
Lines DefaultLines();
// The 80-byte image of ten (amplitude, frequency) pairs, stored with NoLines 20, BandWidth 1.
QByteArray LinesImage(const Lines &lines);

// How the overall values of a direction are shown: its alarm unit and detector and the unit
// system of the window.
struct Display {
    int alarmUnit = 0;
    int detector = 0;
    bool metric = true;
};

// A line amplitude typed in the display unit at `frequency` Hz, back in mm/s RMS. A display
// without a conversion (an alarm unit outside 0 to 3) keeps the number.
float LineToVelocity(float shown, float frequency, const Display &display);

// The stored totals of a Data row that the overall display is made from.
struct Totals {
    float rmsD = 0, rmsV = 0, rmsA = 0, peakD = 0, peakV = 0, peakA = 0;
};
// An overall value typed in the display unit, back in mm/s RMS. Velocity units are converted
// exactly. Acceleration and displacement are shown from their own totals, which carry no
// frequency: the stored velocity is then scaled by the change of the shown value, and is the
// number as typed when the row showed 0.
float OverallToVelocity(float shown, const Display &display, const Totals &stored);

// What a write came to. `refusal` says why the database refused it; empty when nothing was
// refused (the write was done, or the measurement was not there).
struct [[nodiscard]] Outcome {
    bool done = false;
    QString refusal;
    qint32 machineId = 0;   // the direction's machine, for the writes that look it up
};

// The whole second of a day number, as the clock of the add counts it.
double WholeSecond(double dayNumber);

// Adds the test measurement of a direction at `now` (taken to its whole second): one Data row
// (overall 1.0 mm/s, bearing condition 0.25 g, the default lines) and one EnvelopeData row
// (0.15 gE), each rewriting the row of the direction dated that instant when there is one.
// Looks up the machine and makes sure it has a note on that day.
Outcome AddMeasurement(Connection &connection, qint32 directionId, double now, double transDate);

// The saves below rewrite the date of a measurement. When `noteDirectionId` is not 0, the
// machine of that direction gets a note on the new date's day in the same transaction, and the
// outcome's machineId names it: a note whose day could not be read, or that the database
// refuses, stores nothing of the save and is told as its refusal.

// A rewrite of the overall values of a Data row: its date, the overall value shown (converted
// back to mm/s RMS), its bearing-condition value and the lines typed. The spectrum image is
// replaced by the typed lines only when a line was edited or the row holds a lines image
// already; a full spectrum is kept otherwise. The acceleration and displacement totals stay.
struct OverallEdit {
    qint32 dataId = 0;
    double measDate = 0;
    float shownValue = 0;
    float bc = 0;
    Display display;
    Lines lines{};          // in mm/s RMS and Hz
    bool linesEdited = false;
    // The lines hold the row's lines as read (or as typed over them). Without them (the
    // spectrum was not read, or the window had no room for its table) the stored spectrum stays
    // whatever it holds: lines that were not read are never written.
    bool linesRead = true;
};
Outcome SaveOverall(Connection &connection, const OverallEdit &edit, qint32 noteDirectionId);
// The date and bearing-condition value of a Data row.
Outcome SaveBearingCondition(Connection &connection, qint32 dataId, double measDate, float bc,
                             qint32 noteDirectionId);
// The date and envelope value (gE RMS) of an EnvelopeData row.
Outcome SaveEnvelope(Connection &connection, qint32 dataId, double measDate, float envelope,
                     qint32 noteDirectionId);

// Deletes a Data row (both the overall and the bearing-condition point) or an EnvelopeData row.
enum class Table { Data, Envelope };
Outcome DeleteMeasurement(Connection &connection, Table table, qint32 dataId);

// The machine of a direction and a note on the day of `date`; nullopt when the look-up failed or
// the database refused the note (the connection's lastError() says why), 0 when there is no
// such direction.
[[nodiscard]] std::optional<qint32> NoteOnDay(Connection &connection, qint32 directionId, double date);

} // namespace HiddenEdit
