// A measurement database with a small hierarchy and a route over it, a simulated instrument
// behind a fault-injecting converter on a hand-driven clock, and a recording window: the
// ground on which whole loads and unloads run.
#pragma once

#include "instrument/instrument_session.h"
#include "instrument/route_load.h"
#include "instrument/route_unload.h"
#include "instrument_rig.h"
#include "recording_view.h"
#include "routes/route_database.h"
#include "routes/route_entries.h"
#include "routes/route_lists.h"
#include "support/scripted_prompter.h"

class TransferFixture : public RouteDatabase {
protected:
    // Made anew for every SetUp, so that a test may start over inside itself.
    std::unique_ptr<InstrumentRig> rig;
    SimulatedInstrument &instrument() { return rig->instrument; }
    FaultyUsbSerial &faulty() { return rig->faulty; }
    ManualClock &clock() { return rig->clock; }
    const InstrumentLink &link() { return rig->link; }
    InstrumentSessionState state;
    RecordingView view;
    ScopedPrompter prompts;
    std::int32_t route = 0;
    static constexpr std::int32_t RegisterId = 7;

    void SetUp() override
    {
        RouteDatabase::SetUp();
        rig = std::make_unique<InstrumentRig>([this] { view.processEvents(); });
        state = InstrumentSessionState();
        view = RecordingView();
        route = insert("Route", {{"RRName", "Monday round"}, {"RRDir", 1}});
        std::int32_t plantEntry = 0;
        EXPECT_TRUE(modDatabase::AddMachineToRoute(*db, route, pump, north, false, plantEntry, true));
        EXPECT_TRUE(modDatabase::AddMachineToRoute(*db, route, fan, north, false, plantEntry, true));
        run("UPDATE Point SET BearType1 = ? WHERE PointID = ?", {QStringLiteral("\u00B0C"), bearing});
        run("UPDATE Point SET BearType1 = 'RPM' WHERE PointID = ?", {shaft});
    }

    void run(const QString &sql, const QVariantList &params = {})
    {
        EXPECT_TRUE(db->exec(sql, params)) << sql.toStdString() << ": "
                                           << db->lastError().toStdString();
    }

    // The route's items as the window's route tree gives them.
    QList<RouteLoad::RouteItem> routeItems()
    {
        KeyedTree tree;
        EXPECT_TRUE(modDatabase::FillRouteTree(*db, tree, route, QStringLiteral("Monday round")));
        return RouteLoad::ItemsOfTree(tree);
    }

    RouteLoad::LoadOutcome load(QList<RouteLoad::RouteItem> items)
    {
        RouteLoad::LoadContext context{link(), state, view, *db, true, RegisterId,
                                       QStringLiteral("Plant database")};
        return RouteLoad::TransferROUTE2DR(context, route, QStringLiteral("Monday round"),
                                           std::move(items));
    }
    RouteLoad::LoadOutcome load() { return load(routeItems()); }

    RouteUnload::UnloadOutcome unload(double transferDate = 46000.5)
    {
        EXPECT_TRUE(InstrumentSession::Proceed_GH(link(), state));
        RouteUnload::UnloadContext context{link(), state, view, *db, transferDate, RegisterId,
                                           QStringLiteral("Plant database"),
                                           QStringLiteral("/data/plant.lv3")};
        return RouteUnload::TransferDR2ROUTE(context);
    }

    // Loads the route without faults and measures it at instrument time `time`.
    void loadAndMeasure(std::int32_t time = 1000000000)
    {
        ASSERT_EQ(load().end, RouteLoad::LoadEnd::Loaded);
        instrument().measureRoute(time);
        instrument().forgetRequests();
        view = RecordingView();
    }
};
