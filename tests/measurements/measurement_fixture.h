// A measurement database file with a plant, a machine, a vibration point and one direction,
// and short ways to add measurements to it.
#pragma once

#include "measurements/line_amplitude_image.h"
#include "platform/sql/connection.h"
#include "platform/sql/sql_connection.h"
#include "shared/globals.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>
#include <memory>

// One row of Data, EnvelopeData or TimeSignalData as the tests need it.
struct MeasurementRow {
    double measDate = 0;
    float velocity = 0;      // TotalRMSV, and TotalPeakV as its peak
    float bc = 0;
    float envelope = 0;      // TotalRMSA
    int flagByte = 0;
    int unitCode = 2;
    bool baseline = false;
    double transDate = 0;
};

class MeasurementFixture : public testing::Test {
protected:
    std::unique_ptr<Connection> db;
    int plantId = 0;
    int machineId = 0;
    int pointId = 0;
    int directionId = 0;

    void SetUp() override
    {
        db = MeasurementDatabase::create();
        ASSERT_TRUE(db);
        plantId = insert("INSERT INTO Plant (Name) VALUES ('Plant')");
        machineId = addMachine(plantId);
        pointId = addPoint(machineId);
        directionId = addDirection(pointId);
    }

    // Opens the database as the program's active database (globals().MainConnection), which
    // the windows read and write through.
    void openAsMainConnection()
    {
        QString error;
        globals().MainConnection =
            SqlConnection::openSqlite(TestEnvironment::programFolder() + "/Measure.lv3", &error, true);
        ASSERT_TRUE(globals().MainConnection) << error.toStdString();
    }

    int insert(const QString &sql, const QVariantList &params = {})
    {
        EXPECT_TRUE(db->exec(sql, params)) << sql.toStdString() << ": "
                                           << db->lastError().toStdString();
        return db->lastInsertId().toInt();
    }

    void run(const QString &sql, const QVariantList &params = {})
    {
        EXPECT_TRUE(db->exec(sql, params)) << sql.toStdString() << ": "
                                           << db->lastError().toStdString();
    }

    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        return db->scalar(sql, params);
    }

    int addMachine(int plant)
    {
        return insert("INSERT INTO Machine (PlantID, Name) VALUES (?, 'Fan')", {plant});
    }
    int addPoint(int machine, const QString &kind = QStringLiteral("0"))
    {
        return insert("INSERT INTO Point (MachineID, Name, FlagKey) VALUES (?, 'P', ?)",
                      {machine, kind});
    }
    int addDirection(int point)
    {
        return insert("INSERT INTO Direction (PointID, Name) VALUES (?, 'H')", {point});
    }

    // Sets the six limits of a direction, in the order warning, danger for overall, bearing
    // condition and envelope.
    void setLimits(int direction, float w, float d, float wg, float dg, float envW, float envD,
                   int alarmUnit = 1, int detector = 50)
    {
        run("UPDATE Direction SET OverallW = ?, OverallD = ?, OverallWg = ?, OverallDg = ?, "
            "NarrowAL1 = ?, NarrowAL2 = ?, AlarmUnit = ?, AlarmAverage = ? WHERE DirectionID = ?",
            {w, d, wg, dg, envW, envD, alarmUnit, detector, direction});
    }

    // Adds a row to Data, EnvelopeData or TimeSignalData; its DataID.
    int addRow(const QString &table, int direction, const MeasurementRow &row)
    {
        return insert("INSERT INTO " + table
                          + " (DirectionID, MeasDate, TransDate, BC, UnitCode, AverageCode, "
                            "TotalRMSD, TotalRMSV, TotalRMSA, TotalPeakD, TotalPeakV, TotalPeakA, "
                            "FlagByte, BaseLine) VALUES (?, ?, ?, ?, ?, 0, 0.01, ?, ?, 0.014, ?, "
                            "?, ?, ?)",
                      {direction, row.measDate, row.transDate, row.bc, row.unitCode, row.velocity,
                       row.envelope, row.velocity * 1.41421356f, row.envelope * 1.41421356f,
                       row.flagByte, row.baseline ? 1 : 0});
    }
    int addData(int direction, const MeasurementRow &row)
    {
        return addRow(QStringLiteral("Data"), direction, row);
    }
    int addEnvelope(int direction, const MeasurementRow &row)
    {
        return addRow(QStringLiteral("EnvelopeData"), direction, row);
    }
    int addTimeSignal(int direction, double measDate, bool baseline = false)
    {
        MeasurementRow row;
        row.measDate = measDate;
        row.baseline = baseline;
        return addRow(QStringLiteral("TimeSignalData"), direction, row);
    }

    // Stores ten (amplitude, frequency) pairs as the measurement's lines, as the route unload
    // writes them; pairs not given are (0, 0).
    void storeLines(int dataId, const QVector<float> &pairs)
    {
        QVector<float> lines = pairs;
        lines.resize(20);
        run("UPDATE Data SET SpecData = ?, NoLines = 20, BandWidth = 1 WHERE DataID = ?",
            {modDatabase::SpectrumImage(lines), dataId});
    }

    // The DataIDs of a table's rows whose Baseline is set, in id order.
    QList<int> baselines(const QString &table)
    {
        QList<int> ids;
        if (const auto rows = db->query("SELECT DataID FROM " + table
                                        + " WHERE BaseLine <> 0 ORDER BY DataID"))
            for (int i = 0; i < rows->size(); ++i)
                ids << rows->value(i, 0).toInt();
        return ids;
    }
};
