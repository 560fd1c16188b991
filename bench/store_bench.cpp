// Time per store operation at 1,000 and at 32,767 waypoints; the two should stay within 2x.
#include "app/WaypointOperations.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace wq;

class SilentUserInterface : public UserInterface {
public:
    Answer showMessage(const Message&) override { return Answer::Ok; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<OpenDialogResult> askOpenFile(const OpenDialogRequest&) override { return {}; }
    std::optional<QString> askSaveFile(const SaveDialogRequest&) override { return {}; }
    void beep() override {}
    void processEvents() override {}
    void pushBusyCursor() override {}
    void popBusyCursor() override {}

protected:
    void exitProcess(int code) override { std::exit(code); }
};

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

void LookupByKey(benchmark::State& state)
{
    WaypointStore store;
    const int n = int(state.range(0));
    fill(store, n);
    std::mt19937 random(1);
    for (auto _ : state) {
        const QString name = QStringLiteral("Waypoint number %1").arg(int(random() % n));
        benchmark::DoNotOptimize(store.positionOf(name));
    }
}

void CommitInPlace(benchmark::State& state)
{
    SilentUserInterface ui;
    HeadlessDocumentView view;
    AppContext app{ui, view};
    const int n = int(state.range(0));
    fill(app.store, n);
    std::mt19937 random(2);
    for (auto _ : state) {
        WaypointRecord r = StoredToRecord(app.store.at(1 + int(random() % n)));
        r.City = r.City == QLatin1String("Dover") ? QStringLiteral("Deal") : QStringLiteral("Dover");
        CommitWaypoint(app, r);
    }
}

void CommitWithRename(benchmark::State& state)
{
    SilentUserInterface ui;
    HeadlessDocumentView view;
    AppContext app{ui, view};
    const int n = int(state.range(0));
    fill(app.store, n);
    std::mt19937 random(3);
    int serial = 0;
    for (auto _ : state) {
        WaypointRecord r = StoredToRecord(app.store.at(1 + int(random() % n)));
        CommitWaypoint(app, r, QStringLiteral("Renamed %1").arg(serial++));
    }
}

void DeleteCurrentThenAppend(benchmark::State& state)
{
    WaypointStore store;
    const int n = int(state.range(0));
    fill(store, n);
    std::mt19937 random(4);
    int serial = n;
    for (auto _ : state) {
        store.removeAt(1 + int(random() % n));
        store.append(waypoint(serial++));
    }
}

} // namespace

BENCHMARK(LookupByKey)->Arg(1000)->Arg(32767);
BENCHMARK(CommitInPlace)->Arg(1000)->Arg(32767);
BENCHMARK(CommitWithRename)->Arg(1000)->Arg(32767);
BENCHMARK(DeleteCurrentThenAppend)->Arg(1000)->Arg(32767);
BENCHMARK_MAIN();
