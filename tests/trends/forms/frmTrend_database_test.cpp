#include "trends/forms/frmTrend.h"

#include "measurements/measurement_fixture.h"
#include "measurements/line_amplitude_image.h"
#include "platform/sql/sql_connection.h"
#include "shared/globals.h"
#include "support/file_lock_holder.h"
#include "support/locale_guard.h"
#include "support/test_environment.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

// A trend window reading a real measurement database through the main connection.
class TrendWindowDatabase : public MeasurementFixture {
protected:
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};

    void SetUp() override
    {
        MeasurementFixture::SetUp();
        openAsMainConnection();
    }

    void storePairs(int dataId, const QVector<float> &pairs)
    {
        QVector<float> lines = pairs;
        lines.resize(20);
        run("UPDATE Data SET SpecData = ?, NoLines = 20, BandWidth = 1 WHERE DataID = ?",
            {modDatabase::SpectrumImage(lines), dataId});
    }
};

TEST_F(TrendWindowDatabase, OpensOnADirectionAndShowsItsNewestMeasurements)
{
    setLimits(directionId, 2, 4, 0, 0, 0, 0);
    addData(directionId, {45000, 1.0f});
    addData(directionId, {45001, 3.2f});
    const int newest = addData(directionId, {45002, 5.0f});
    storePairs(newest, {2, 25, 0, 50, 3, 100});

    QPointer<frmTrend> w = Trends::OpenTrendWindow(nullptr, directionId);
    ASSERT_TRUE(w);
    w->resize(1200, 400);
    EXPECT_TRUE(w->TrendLoaded());
    EXPECT_EQ(w->windowTitle(), "Overall Plant\\Fan\\P\\H");
    EXPECT_EQ(w->trendState().data.OverallCount, 3);
    EXPECT_FLOAT_EQ(w->RangeRMS(), 5);
    EXPECT_EQ(w->CursorDataID(), newest);
    EXPECT_TRUE(w->AlarmLimitsSet());

    const TrendSpectrum::TableLayout &table = w->lastTable();
    ASSERT_TRUE(table.hasRows);
    EXPECT_EQ(table.rows[0].amplitude, "3.000");
    EXPECT_EQ(table.rows[0].frequency, "100.00");
    EXPECT_EQ(table.rows[0].share, "36.0");
    EXPECT_EQ(table.rows[1].frequency, "25.00");
    w->close();
}

TEST_F(TrendWindowDatabase, DirectionGoneOrWithoutMeasurements)
{
    QPointer<frmTrend> w = Trends::OpenTrendWindow(nullptr, directionId);
    EXPECT_FALSE(w->TrendLoaded());
    w->DirectionID = 9999;
    w->RefreshTREND();
    EXPECT_FALSE(w->TrendLoaded());
    EXPECT_EQ(w->CursorDataID(), 0);
    w->close();
}

// A refresh that finds the database locked by another program (as the editor's closing asks of
// every trend window) leaves the trend shown as it was, rather than "No data" until the window
// is opened again; once the lock is gone, a refresh reads the database again.
TEST_F(TrendWindowDatabase, ARefreshOfALockedDatabaseKeepsTheTrendShown)
{
    addData(directionId, {45000, 1.0f});
    addData(directionId, {45001, 3.2f});
    QPointer<frmTrend> w = Trends::OpenTrendWindow(nullptr, directionId);
    ASSERT_TRUE(w && w->TrendLoaded());
    const QString title = w->windowTitle();
    Connection &main = *globals().MainConnection;
    ASSERT_TRUE(main.execDirect("PRAGMA busy_timeout = 50"));
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(main.connectionText()), QString());

    w->RefreshTREND();
    EXPECT_TRUE(w->TrendLoaded());
    EXPECT_EQ(w->windowTitle(), title);
    EXPECT_FALSE(w->pictureWidget()->isHidden());
    EXPECT_EQ(w->trendState().data.OverallCount, 2);

    ASSERT_TRUE(otherProgram.release());
    addData(directionId, {45002, 5.0f});
    w->RefreshTREND();
    EXPECT_TRUE(w->TrendLoaded());
    EXPECT_EQ(w->trendState().data.OverallCount, 3);
    w->close();
}

} // namespace
