// A fixture for the windows that edit the settings of one direction: a measurement database of
// two machines, the first with two points of three directions between them, the second with
// one, as the main database, no alarm-status update pending, and a plain main window.
#pragma once

#include "measurements/alarm_status.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "support/locale_guard.h"
#include "support/measurement_database.h"
#include "support/plain_main_window.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

class DirectionWindowTest : public EnglishLocaleTest {
protected:
    ScopedPrompter prompts;
    PlainMainWindow mainWindow;   // outlives the windows
    Connection *db = nullptr;
    int machine = 0;
    int first = 0, second = 0, third = 0, elsewhere = 0;

    void SetUp() override
    {
        globals().MainConnection = MeasurementDatabase::create();
        db = globals().MainConnection.get();
        ASSERT_TRUE(db);
        const int plant = insert("INSERT INTO Plant (Name) VALUES ('P1')");
        machine = insert("INSERT INTO Machine (PlantID, Name) VALUES (?, 'M1')", {plant});
        const int other = insert("INSERT INTO Machine (PlantID, Name) VALUES (?, 'M2')", {plant});
        const int pointA = insert("INSERT INTO Point (MachineID, Name) VALUES (?, '1A')", {machine});
        const int pointB = insert("INSERT INTO Point (MachineID, Name) VALUES (?, '2A')", {machine});
        const int pointC = insert("INSERT INTO Point (MachineID, Name) VALUES (?, '1A')", {other});
        first = addDirection(pointA, "H");
        second = addDirection(pointA, "V");
        third = addDirection(pointB, "A");
        elsewhere = addDirection(pointC, "H");
        // Nothing pending before the window works.
        ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, false));
    }

    // A direction as the add command leaves it, with route settings of its own.
    virtual int addDirection(int point, const char *name)
    {
        return insert("INSERT INTO Direction (PointID, Name, AlarmUnit, AlarmAverage, OverallW,"
                      " OverallD, OverallWg, OverallDg, NarrowAL1, NarrowAL2, RFmax, RSampleNos)"
                      " VALUES (?, ?, 1, 50, 0, 0, 0, 0, 0, 0, 1000, 8)",
                      {point, QString::fromLatin1(name)});
    }

    int insert(const char *sql, const QVariantList &params = {})
    {
        EXPECT_TRUE(db->exec(QString::fromLatin1(sql), params)) << db->lastError().toStdString();
        return db->lastInsertId().toInt();
    }
    void run(const char *sql, const QVariantList &params = {})
    {
        EXPECT_TRUE(db->exec(QString::fromLatin1(sql), params)) << db->lastError().toStdString();
    }

    QVariant column(int direction, const char *name)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM Direction WHERE DirectionID = ?")
                              .arg(QString::fromLatin1(name)),
                          {direction});
    }

    bool alarmUpdatePending()
    {
        const auto record = modONLINE::ReadAlarmStatus(*db);
        return !record || record->FlagMustUpdate;
    }

    static void useImperial(bool imperial)
    {
        Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("Settings"),
                              QStringLiteral("Unit"), imperial ? QStringLiteral("1") : QStringLiteral("0"));
    }
};
