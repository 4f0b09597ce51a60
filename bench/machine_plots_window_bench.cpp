// Opening the machine plots of a machine of 40 directions, each with a year of measurements
// (two a day, each with its spectrum): the whole set of trend windows opened through the real
// machine plots window (offscreen), beside a raw sqlite3 loop that reads the same rows. The
// window side also times each opening: the last costs no more than the first, whatever the
// windows already open.
#include "bench_plant.h"
#include "measurements/directions_with_data.h"
#include "measurements/line_amplitude_image.h"
#include "platform/sql/sql_connection.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/list_items.h"
#include "platform/windows/command_bar.h"
#include "raw_sqlite.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "trends/forms/frmTrend.h"
#include "trends/forms/machine_plots_window.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int Directions = 40;
constexpr int MeasurementsPerDirection = 730;   // two a day for a year
constexpr int SpectrumLines = 400;

// One machine of 10 points with 4 directions each.
const PlantLayout MachineLayout{1, 1, 10, 4, MeasurementsPerDirection};

double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The database: laid by our builder, the measurements dated twice a day over one year, each
// with a stored spectrum of 400 lines.
QString machineDatabase()
{
    static QTemporaryDir folder;
    static QString path;
    if (!path.isEmpty())
        return path;
    path = MakePlantDatabase(MachineLayout, folder.filePath(QStringLiteral("machine-plots.lv3")));
    QVector<float> lines(SpectrumLines);
    for (int i = 0; i < SpectrumLines; ++i)
        lines[i] = 0.01f + float((i * 37) % 101) / 100.0f;
    const QByteArray spectrum = modDatabase::SpectrumImage(lines);
    RawDatabase db(path.toStdString());
    db.exec("BEGIN");
    db.exec(("UPDATE Data SET MeasDate = 45000.25 + ((DataID - 1) % "
             + std::to_string(MeasurementsPerDirection) + ") * 0.5, NoLines = "
             + std::to_string(SpectrumLines) + ", BandWidth = 1")
                .c_str());
    sqlite3_stmt *store = nullptr;
    sqlite3_prepare_v2(db.handle(), "UPDATE Data SET SpecData = ?", -1, &store, nullptr);
    sqlite3_bind_blob(store, 1, spectrum.constData(), int(spectrum.size()), SQLITE_STATIC);
    if (sqlite3_step(store) != SQLITE_DONE) {
        std::fprintf(stderr, "cannot store the spectra: %s\n", sqlite3_errmsg(db.handle()));
        std::exit(2);
    }
    sqlite3_finalize(store);
    db.exec("COMMIT");
    return path;
}

// A main window of the bare services: a child area in a plain window and a bar without tools.
class BenchMainWindow : public MainWindowServices {
public:
    BenchMainWindow() : area(new QMdiArea(&window))
    {
        window.resize(1600, 1000);
        area->setGeometry(window.rect());
        window.show();
    }
    CommandBar &commandBar() override { return bar; }
    QMdiArea &childArea() override { return *area; }
    QWidget &ownerWindow() override { return window; }
    void refreshCommandBar() override {}
    bool setCommandHandler(const QString &, CommandHandler) override { return false; }

private:
    CommandBar bar;
    QWidget window;
    QMdiArea *area;
};

// The machine plots window with the machine's 40 directions listed, ready for Show; null when
// the list could not be filled (a run on a part of the list would time less than it claims).
frmTrendSpecView *listedMachine(BenchMainWindow &main)
{
    auto *view = new frmTrendSpecView(main, {});
    view->show();
    QCoreApplication::processEvents();
    if (!modDatabase::FillDirectionsWithData(*globals().MainConnection, view->List2->list(), 3435, 1, 0))
        return nullptr;
    return view;
}

void closeAll(BenchMainWindow &main)
{
    main.childArea().closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void machinePlotsOurs(benchmark::State &state)
{
    QString error;
    globals().MainConnection = SqlConnection::openSqlite(machineDatabase(), &error);
    if (!globals().MainConnection) {
        state.SkipWithError("cannot open the database");
        return;
    }
    BenchMainWindow main;
    std::vector<double> opening(Directions, 0.0);
    long long rows = 0;
    int windows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        closeAll(main);
        frmTrendSpecView *view = listedMachine(main);
        if (!view) {
            state.SkipWithError("cannot list the machine's directions");
            break;
        }
        std::vector<double> times;
        QList<QPointer<frmTrend>> opened;
        double last = 0;
        QObject::connect(view, &frmTrendSpecView::plotOpened, [&](QWidget *window) {
            const double now = threadMs();
            times.push_back(now - last);
            last = now;
            opened << qobject_cast<frmTrend *>(window);
        });
        state.ResumeTiming();
        last = threadMs();
        view->cmdShow->click();
        state.PauseTiming();
        if (int(times.size()) != Directions) {
            state.SkipWithError("not every plot opened");
            break;
        }
        for (int i = 0; i < Directions; ++i)
            opening[i] += times[i];
        rows = 0;
        windows = 0;
        for (const QPointer<frmTrend> &trend : opened)
            if (trend) {
                rows += trend->trendState().data.OverallCount;
                ++windows;
            }
        state.ResumeTiming();
    }
    closeAll(main);
    globals().MainConnection.reset();
    const double runs = double(state.iterations());
    const double first = opening.front() / runs;
    const double fortieth = opening.back() / runs;
    state.counters["rows"] = double(rows);
    state.counters["windows"] = windows;
    state.counters["open 1 ms"] = first;
    state.counters["open 40 ms"] = fortieth;
    state.counters["open 40/1"] = fortieth / first;
    std::fprintf(stderr, "machine plots: opening 1 %.2f ms, opening 40 %.2f ms (%.2fx)\n", first, fortieth,
                 fortieth / first);
}

// What the windows read, in the order they open: each direction's names, its limits, its newest
// 24 measurements (the trend window's default buffer) with every column (the spectra among
// them), its newest 24 envelope values, the baseline rows beyond them, and the newest spectrum
// again for the table.
void machinePlotsRaw(benchmark::State &state)
{
    RawDatabase db(machineDatabase().toStdString());
    RawStatement directions(db.handle(),
                            "SELECT Direction.DirectionID FROM Direction INNER JOIN Point ON Point.PointID = "
                            "Direction.PointID WHERE Point.MachineID = 1 ORDER BY Point.TreeOrder, "
                            "Direction.TreeOrder");
    RawStatement path(db.handle(), "SELECT Plant.Name, Machine.Name, Point.Name, Direction.Name FROM Plant "
                                   "INNER JOIN Machine ON Machine.PlantID = Plant.PlantID INNER JOIN Point ON "
                                   "Point.MachineID = Machine.MachineID INNER JOIN Direction ON Direction.PointID "
                                   "= Point.PointID WHERE Direction.DirectionID = ?");
    RawStatement limits(db.handle(), "SELECT * FROM Direction WHERE DirectionID = ?");
    RawStatement envelope(db.handle(),
                          "SELECT * FROM EnvelopeData WHERE DirectionID = ? ORDER BY MeasDate DESC LIMIT 24");
    RawStatement baselines(db.handle(), "SELECT (SELECT DataID FROM Data WHERE DirectionID = ?1 AND BaseLine <> 0), "
                                        "(SELECT DataID FROM EnvelopeData WHERE DirectionID = ?1 AND BaseLine <> 0)");
    RawStatement spectrum(db.handle(), "SELECT SpecData, NoLines, BandWidth FROM Data WHERE DataID = ?");
    // Every column of every row, as the window's read takes them: numbers as numbers, the
    // spectrum as a copy of its bytes.
    sqlite3_stmt *data = nullptr;
    if (sqlite3_prepare_v2(db.handle(), "SELECT * FROM Data WHERE DirectionID = ? ORDER BY MeasDate DESC LIMIT 24", -1,
                           &data, nullptr)
        != SQLITE_OK) {
        state.SkipWithError("cannot read Data");
        return;
    }
    std::vector<int> ids;
    while (directions.step())
        ids.push_back(directions.integer(0));
    long long rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (int id : ids) {
            path.bind(1, id);
            while (path.step())
                benchmark::DoNotOptimize(path.text(3));
            path.reset();
            limits.bind(1, id);
            while (limits.step())
                benchmark::DoNotOptimize(limits.real(0));
            limits.reset();
            sqlite3_bind_int(data, 1, id);
            int newest = 0;
            while (sqlite3_step(data) == SQLITE_ROW) {
                if (newest == 0)
                    newest = sqlite3_column_int(data, 0);
                for (int c = 0; c < sqlite3_column_count(data); ++c) {
                    if (sqlite3_column_type(data, c) == SQLITE_BLOB) {
                        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(data, c));
                        std::string copy(bytes, std::size_t(sqlite3_column_bytes(data, c)));
                        benchmark::DoNotOptimize(copy);
                    } else {
                        benchmark::DoNotOptimize(sqlite3_column_double(data, c));
                    }
                }
                ++rows;
            }
            sqlite3_reset(data);
            envelope.bind(1, id);
            while (envelope.step())
                benchmark::DoNotOptimize(envelope.real(3));
            envelope.reset();
            // Neither window of rows holds a baseline: it is looked for beyond them.
            baselines.bind(1, id);
            while (baselines.step())
                benchmark::DoNotOptimize(baselines.integer(0));
            baselines.reset();
            spectrum.bind(1, newest);
            while (spectrum.step())
                benchmark::DoNotOptimize(spectrum.text(0));
            spectrum.reset();
        }
    }
    sqlite3_finalize(data);
    state.counters["rows"] = double(rows);
    state.counters["windows"] = double(ids.size());
}

} // namespace

BENCHMARK(machinePlotsOurs)->Name("machine plots:40 directions x 730:ours")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(machinePlotsRaw)->Name("machine plots:40 directions x 730:raw")->Unit(benchmark::kMillisecond)->Iterations(3);
