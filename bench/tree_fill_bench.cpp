// Opening a database tree level by level: the machines of a plant, and the points with their
// directions of the first and of the last machine of a plant whose earlier machines are all
// open, beside the raw sqlite3 statement that reads the same level.
#include "bench_plant.h"
#include "hierarchy/tree_loading.h"
#include "platform/views/keyed_tree.h"
#include "platform/sql/sql_connection.h"
#include "raw_sqlite.h"
#include "shared/tree_node_key.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct OpenTree {
    std::unique_ptr<SqlConnection> db;
    KeyedTree tree;
    QList<int> machines;   // of the first plant, in tree order
};

bool open(OpenTree &open, const PlantLayout &layout, const QString &name)
{
    QString error;
    open.db = SqlConnection::openSqlite(workingCopy(layout, name), &error);
    if (!open.db)
        return false;
    const auto rows = open.db->query(QStringLiteral(
        "SELECT MachineID FROM Machine WHERE PlantID = 1 ORDER BY TreeOrder, MachineID"));
    for (int r = 0; rows && r < rows->size(); ++r)
        open.machines << rows->value(r, 0).toInt();
    modDatabase::FillTreePlants(*open.db, open.tree, QStringLiteral("Bench"), 0, QString(), {});
    return !open.machines.isEmpty();
}

QString machineKey(int id) { return modDatabase::MakeTreeNodeKey(QLatin1Char('M'), id); }

void fillMachines(OpenTree &open)
{
    open.tree.select(QStringLiteral("I1"));
    modDatabase::FillTreeMachines(*open.db, open.tree, 1, 0);
}

void machinesOurs(benchmark::State &state, PlantLayout layout)
{
    OpenTree tree;
    if (!open(tree, layout, QStringLiteral("machines-ours"))) {
        state.SkipWithError("cannot open the tree");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        tree.tree.removeChildren(QStringLiteral("I1"));
        state.ResumeTiming();
        fillMachines(tree);
    }
    state.counters["nodes"] = tree.tree.count();
}

void machinesRaw(benchmark::State &state, PlantLayout layout)
{
    RawDatabase db(rawWorkingCopy(layout, QStringLiteral("machines-raw")).toStdString());
    RawStatement machines(db.handle(), "SELECT MachineID, PlantID, Name, FlagAlarm FROM Machine "
                                       "WHERE PlantID = ? ORDER BY TreeOrder, MachineID");
    long long rows = 0;
    for (auto _ : state) {
        machines.bind(1, 1);
        while (machines.step()) {
            benchmark::DoNotOptimize(machines.text(2));
            ++rows;
        }
        machines.reset();
    }
    state.counters["rows"] = double(rows) / double(state.iterations());
}

// Opens the tree anew with the machines of the first plant, and opens the machines before the
// last one one after the other when `last`.
void openMachines(OpenTree &tree, bool last)
{
    tree.tree.clear();
    modDatabase::FillTreePlants(*tree.db, tree.tree, QStringLiteral("Bench"), 0, QString(), {});
    fillMachines(tree);
    const QList<int> opened = last ? tree.machines.mid(0, tree.machines.size() - 1) : QList<int>();
    for (int machine : opened) {
        tree.tree.select(machineKey(machine));
        modDatabase::FillTreePoints(*tree.db, tree.tree, machine, 0);
    }
}

// The points of the first machine, or of the last one after every earlier machine was opened:
// each time the tree is opened anew up to the machine before, and only that machine's fill is
// timed.
void pointsOurs(benchmark::State &state, PlantLayout layout, bool last)
{
    OpenTree tree;
    if (!open(tree, layout, QStringLiteral("points-ours"))) {
        state.SkipWithError("cannot open the tree");
        return;
    }
    const int target = last ? tree.machines.last() : tree.machines.first();
    for (auto _ : state) {
        state.PauseTiming();
        openMachines(tree, last);
        tree.tree.select(machineKey(target));
        state.ResumeTiming();
        modDatabase::FillTreePoints(*tree.db, tree.tree, target, 0);
    }
    state.counters["nodes"] = tree.tree.count();
}

// The one statement that reads a machine's points and their directions with their levels.
void pointsRaw(benchmark::State &state, PlantLayout layout, bool last)
{
    RawDatabase db(rawWorkingCopy(layout, QStringLiteral("points-raw")).toStdString());
    int target = 0;
    {
        RawStatement machines(db.handle(), "SELECT MachineID FROM Machine WHERE PlantID = 1 "
                                            "ORDER BY TreeOrder, MachineID");
        while (machines.step()) {
            target = machines.integer(0);
            if (!last)
                break;
        }
    }
    RawStatement points(
        db.handle(),
        "SELECT Point.PointID, Point.Name, Point.FlagKey, Point.FlagAlarm, Direction.DirectionID, "
        "Direction.Name, Direction.FlagAlarm FROM Point LEFT JOIN Direction ON Direction.PointID "
        "= Point.PointID WHERE Point.MachineID = ? ORDER BY Point.TreeOrder, Point.PointID, "
        "Direction.TreeOrder, Direction.DirectionID");
    long long rows = 0;
    for (auto _ : state) {
        points.bind(1, target);
        while (points.step()) {
            benchmark::DoNotOptimize(points.text(1));
            benchmark::DoNotOptimize(points.text(5));
            ++rows;
        }
        points.reset();
    }
    state.counters["rows"] = double(rows) / double(state.iterations());
}

void add(const std::string &name, void (*fn)(benchmark::State &, PlantLayout), PlantLayout layout)
{
    benchmark::RegisterBenchmark(name.c_str(), fn, layout)
        ->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5);
}

void add(const std::string &name, void (*fn)(benchmark::State &, PlantLayout, bool),
         PlantLayout layout, bool last)
{
    benchmark::RegisterBenchmark(name.c_str(), fn, layout, last)
        ->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(last ? 30 : 300);
}

const int registered = [] {
    for (const PlantLayout &layout :
         {directionsLayout(1000), directionsLayout(10000), fiveHundredMachinePlant()}) {
        const std::string size = layoutName(layout);
        const std::string lastMachine =
            "tree points of machine " + std::to_string(layout.machinesPerPlant) + ":" + size;
        add("tree machines of a plant:" + size + ":ours", machinesOurs, layout);
        add("tree machines of a plant:" + size + ":raw", machinesRaw, layout);
        add("tree points of machine 1:" + size + ":ours", pointsOurs, layout, false);
        add("tree points of machine 1:" + size + ":raw", pointsRaw, layout, false);
        add(lastMachine + ":ours", pointsOurs, layout, true);
        add(lastMachine + ":raw", pointsRaw, layout, true);
    }
    return 0;
}();

} // namespace
