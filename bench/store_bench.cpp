// Time per store operation at 1,000 and at 32,767 waypoints; the two should stay within 2x.
// Each operation works on a waypoint chosen at random, as a user jumps around a document.
#include "app/WaypointOperations.h"
#include "support/SilentUserInterface.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace wq;

StoredWaypoint waypoint(int i)
{
    WaypointRecord r;
    r.Name = QStringLiteral("Waypoint number %1").arg(i);
    r.Description = QStringLiteral("Somewhere worth a visit");
    r.City = QStringLiteral("Canterbury");
    return RecordToStored(r);
}

void fill(WaypointStore& store, int count)
{
    for (int i = 0; i < count; ++i)
        store.append(waypoint(i));
}

class StoreBench {
public:
    explicit StoreBench(int count) : count_(count) { fill(app.store, count); }

    int randomPosition() { return 1 + int(random_() % unsigned(count_)); }
    // The editor's copy of the waypoint the user picked.
    WaypointRecord show(int position) { return StoredToRecord(app.store.at(position)); }

    bench::SilentUserInterface ui;
    HeadlessDocumentView view;
    AppContext app{ui, view};

private:
    int count_;
    std::mt19937 random_{1};
};

void LookupByKey(benchmark::State& state)
{
    StoreBench bench(int(state.range(0)));
    for (auto _ : state) {
        const QString name = QStringLiteral("Waypoint number %1").arg(bench.randomPosition() - 1);
        benchmark::DoNotOptimize(bench.app.store.positionOf(name));
    }
}

void CommitInPlace(benchmark::State& state)
{
    StoreBench bench(int(state.range(0)));
    for (auto _ : state) {
        WaypointRecord edited = bench.show(bench.randomPosition());
        edited.City = edited.City == QLatin1String("Dover") ? QStringLiteral("Deal") : QStringLiteral("Dover");
        CommitWaypoint(bench.app, edited);
    }
}

void CommitWithRename(benchmark::State& state)
{
    StoreBench bench(int(state.range(0)));
    int serial = 0;
    for (auto _ : state) {
        WaypointRecord edited = bench.show(bench.randomPosition());
        CommitWaypoint(bench.app, edited, QStringLiteral("Renamed %1").arg(serial++));
    }
}

void DeleteCurrentThenAppend(benchmark::State& state)
{
    StoreBench bench(int(state.range(0)));
    int serial = int(state.range(0));
    for (auto _ : state) {
        bench.app.store.removeAt(bench.randomPosition());
        bench.app.store.append(waypoint(serial++));
    }
}

} // namespace

BENCHMARK(LookupByKey)->Arg(1000)->Arg(32767);
BENCHMARK(CommitInPlace)->Arg(1000)->Arg(32767);
BENCHMARK(CommitWithRename)->Arg(1000)->Arg(32767);
BENCHMARK(DeleteCurrentThenAppend)->Arg(1000)->Arg(32767);
BENCHMARK_MAIN();
