// A measurement database with a plant, a machine and one point of each single-value kind, and
// short ways to set a point's settings and add its values.
#pragma once

#include "measurements/measurement_fixture.h"

class ManualEntryFixture : public MeasurementFixture {
protected:
    int manualPoint = 0;
    int temperaturePoint = 0;
    int speedPoint = 0;

    void SetUp() override
    {
        MeasurementFixture::SetUp();
        manualPoint = addPoint(machineId, QStringLiteral("1"));
        temperaturePoint = addPoint(machineId, QStringLiteral("2"));
        speedPoint = addPoint(machineId, QStringLiteral("3"));
    }

    // Unit, then danger high, warning high, warning low, danger low, range high and low, as
    // stored.
    void setSettings(int point, const QString &unit, double dh, double wh, double wl, double dl,
                     double rangeHi = 100, double rangeLo = 0)
    {
        run("UPDATE Point SET BearType1=?, CoefBSF1=?, CoefFTF1=?, CoefBPFO1=?, CoefBPFI1=?, "
            "CoefFTF2=?, CoefBSF2=? WHERE PointID=?",
            {unit, dh, wh, wl, dl, rangeHi, rangeLo, point});
    }

    int addValue(int point, double measDate, float value, double transDate = 40000)
    {
        return insert("INSERT INTO MEData (PointID, MeasDate, TransDate, MEValue) VALUES (?, ?, ?, ?)",
                      {point, measDate, transDate, value});
    }

    int flagOf(const char *table, const char *key, int id)
    {
        return value(QStringLiteral("SELECT FlagAlarm FROM %1 WHERE %2=?")
                         .arg(QLatin1String(table), QLatin1String(key)),
                     {id})
            .toInt();
    }
};
