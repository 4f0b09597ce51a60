// Trend and manual-entry trend windows for tests: they keep the states the commands set, log
// the members called on them, and load themselves under their window names.
#pragma once

#include "platform/windows/forms_registry.h"
#include "trends/trend_command_target.h"

#include <QStringList>
#include <QWidget>
#include <functional>

// Puts the shared state and logging into one template over the command interface Target, so both
// trend window kinds get them. The constructor files each window under windowName in the forms
// registry.
template <typename Target> class FakeTrendBase : public QWidget, public Target {
public:
    explicit FakeTrendBase(const QString &windowName, std::int32_t machine = 1)
        : machine(machine)
    {
        Forms::add(this, windowName);
    }

    bool grid = true;
    bool alarm = false;
    std::int32_t machine;
    bool plot = false;
    std::int32_t order = 0;
    // Each logged member adds one entry here, in call order: "Name=value" for a setter and "Name"
    // for a command. Tests compare this list to check which commands arrived and in what order.
    QStringList calls;

    bool ShowGrid() const override { return grid; }
    void setShowGrid(bool shown) override
    {
        grid = shown;
        calls << QStringLiteral("ShowGrid=%1").arg(shown);
    }
    bool ShowAlarm() const override { return alarm; }
    void setShowAlarm(bool shown) override
    {
        alarm = shown;
        calls << QStringLiteral("ShowAlarm=%1").arg(shown);
    }
    std::int32_t MachineID() const override { return machine; }
    bool IsTrendSpectrum() const override { return plot; }
    std::int32_t NrOrder() const override { return order; }
    // This setter and setNrOrder change only their field; unlike ShowGrid and ShowAlarm, neither
    // adds anything to calls.
    void setIsTrendSpectrum(bool machinePlot) override { plot = machinePlot; }
    void setNrOrder(std::int32_t nr) override { order = nr; }
    void Refresh_Notepad() override { calls << QStringLiteral("Refresh_Notepad"); }
    void Copy2Clip() override { calls << QStringLiteral("Copy2Clip"); }
    void Copy2Word() override { calls << QStringLiteral("Copy2Word"); }
    void Send2WordReport() override { calls << QStringLiteral("Send2WordReport"); }
    void ShowReport() override { calls << QStringLiteral("ShowReport"); }
};

class FakeMETrend : public FakeTrendBase<TrendCommandTarget> {
public:
    explicit FakeMETrend(std::int32_t machine = 1)
        : FakeTrendBase(QStringLiteral("frmMETrend"), machine)
    {
    }
};

class FakeTrend : public FakeTrendBase<DirectionTrendTarget> {
public:
    explicit FakeTrend(std::int32_t machine = 1, std::int32_t point = 1)
        : FakeTrendBase(QStringLiteral("frmTrend"), machine), point(point)
    {
    }

    std::int32_t point;
    std::uint8_t measure = 1;
    // Indexed by measure minus one, as GetRangeY and setGetRangeY use it.
    float ranges[3] = {10, 20, 30};   // overall, bearing condition, envelope
    bool loaded = true;               // the trend of its direction was read

    std::int32_t PointID() const override { return point; }
    bool TrendLoaded() const override { return loaded; }
    std::uint8_t TypeGrafic() const override { return measure; }
    float RangeRMS() const override { return ranges[0]; }
    float RangeBC() const override { return ranges[1]; }
    float RangeEN() const override { return ranges[2]; }
    float GetRangeY() const override
    {
        // Measure 1 to 3 picks its slot, for example measure 2 gives 20. Any other measure gives
        // 0.
        return measure >= 1 && measure <= 3 ? ranges[measure - 1] : 0;
    }
    void setGetRangeY(float range) override
    {
        // With a measure outside 1 to 3 no range changes, but the call is still logged below.
        if (measure >= 1 && measure <= 3)
            ranges[measure - 1] = range;
        calls << QStringLiteral("GetRangeY=%1").arg(range);
    }
    void Desenare(std::uint8_t target) override
    {
        calls << QStringLiteral("Desenare(%1)").arg(target);
    }
    // Runs after the refresh is logged, as a window's own events might.
    std::function<void()> onRefresh;
    void RefreshTREND() override
    {
        calls << QStringLiteral("RefreshTREND");
        // The hook runs after the log entry is written, so code in the hook already finds
        // RefreshTREND in calls.
        if (onRefresh)
            onRefresh();
    }
};
