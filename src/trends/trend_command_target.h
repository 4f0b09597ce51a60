// The members of the trend windows that the main window's Trend and Window commands call: the
// trend window of a direction ("frmTrend") and the manual-entry trend window ("frmMETrend").
#pragma once

#include "shared/notepad_machine.h"

#include <cstdint>

// What both kinds answer under the same names; Refresh_Notepad comes with NotepadMachineSource.
class TrendCommandTarget : public NotepadMachineSource {
public:
    virtual ~TrendCommandTarget() = default;

    virtual bool ShowGrid() const = 0;
    // A trend window only stores the state and is redrawn by the caller (Desenare); a
    // manual-entry trend window redraws itself.
    virtual void setShowGrid(bool shown) = 0;
    virtual bool ShowAlarm() const = 0;
    // Stores the state and redraws the window.
    virtual void setShowAlarm(bool shown) = 0;

    virtual std::int32_t MachineID() const = 0;
    // A plot window of the machine-plots view, and its place there (1, 2, 3 ...).
    virtual bool IsTrendSpectrum() const = 0;
    virtual std::int32_t NrOrder() const = 0;
    // Marked by the machine-plots view before the window reads what it shows.
    virtual void setIsTrendSpectrum(bool plot) = 0;
    virtual void setNrOrder(std::int32_t order) = 0;

    virtual void Copy2Clip() = 0;
    virtual void Copy2Word() = 0;
    virtual void Send2WordReport() = 0;
    virtual void ShowReport() = 0;
};

// What only the trend window of a direction answers.
class DirectionTrendTarget : public TrendCommandTarget {
public:
    virtual std::int32_t PointID() const = 0;
    // The measure shown: 1 overall, 2 bearing condition, 3 envelope.
    virtual std::uint8_t TypeGrafic() const = 0;
    // The full scale of the Y axis of each measure.
    virtual float RangeRMS() const = 0;
    virtual float RangeBC() const = 0;
    virtual float RangeEN() const = 0;
    // The range of the measure shown now; setting it does not redraw.
    virtual float GetRangeY() const = 0;
    virtual void setGetRangeY(float range) = 0;
    // Draws the trend: 0 on the screen, 1 into the off-screen copy.
    virtual void Desenare(std::uint8_t target) = 0;
    // Reads the measurements from the active database again and redraws.
    virtual void RefreshTREND() = 0;
    // The window holds the trend read for its direction. One that could not read it (another
    // program's lock, a failed read) or found no measurements has no ranges of its direction.
    virtual bool TrendLoaded() const = 0;
};
