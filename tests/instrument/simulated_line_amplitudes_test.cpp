// The spectra the simulated instrument takes when it measures a loaded route, so that the
// program's simulated mode gives the route-to-file unload something to store.
#include "instrument/measured_record.h"
#include "instrument/route_file_unload.h"
#include "transfer_fixture.h"

namespace {

// The tests reach the simulated instrument and its route through the fixture's instrument(),
// load() and loadAndMeasure().
class SimulatedSpectra : public TransferFixture {};

TEST_F(SimulatedSpectra, EachVibrationRecordGetsASpectrumTheUnloadAccepts)
{
    instrument().measureSpectra = true;
    loadAndMeasure();
    const auto &route = instrument().route;
    ASSERT_FALSE(route.measured.isEmpty());
    int vibration = 0;
    for (auto it = route.measured.begin(); it != route.measured.end(); ++it) {
        const std::optional<MeasuredRecord> record = MeasuredRecords::Decode(it.value());
        SCOPED_TRACE(it.key());
        ASSERT_TRUE(record);
        // Only vibration records get a spectrum, stored under the record's own key; any other
        // record must have none.
        if (record->isVibration()) {
            ++vibration;
            ASSERT_TRUE(route.spectra.contains(it.key()));
            EXPECT_TRUE(RouteFileUnload::SpectrumLooksValid(route.spectra.value(it.key())));
        } else {
            EXPECT_FALSE(route.spectra.contains(it.key()));
        }
    }
    // Without this check, a route holding no vibration record would pass with no spectrum checked.
    EXPECT_GT(vibration, 0);
}

TEST_F(SimulatedSpectra, WithoutTheSwitchOnlyTheSpectraATestPutsAreThere)
{
    ASSERT_EQ(load().end, RouteLoad::LoadEnd::Loaded);
    // Set by hand after loading; with the switch off, measuring must neither drop this entry nor
    // add others.
    instrument().route.spectra = {{99, QByteArray("kept")}};
    instrument().measureRoute(1000000000);
    EXPECT_EQ(instrument().route.spectra.keys(), QList<int>{99});
}

} // namespace
