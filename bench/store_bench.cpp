// Time per store operation at 1,000 and at 32,767 waypoints; the two should stay within 2x.
// Each operation works on a waypoint chosen at random, as a user jumps around a document.
// The last lines give each operation's ratio.
#include "context/WaypointOperations.h"
#include "support/SilentUserInterface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace wq;

// The number in the name is what keeps names distinct: fill passes 0 to count - 1, and LookupByKey
// builds the same text again to search for it.
WaypointRecord waypoint(int i)
{
    WaypointRecord r;
    r.Name = QStringLiteral("Waypoint number %1").arg(i);
    r.Description = QStringLiteral("Somewhere worth a visit");
    r.City = QStringLiteral("Canterbury");
    return r;
}

void fill(WaypointStore& store, int count)
{
    for (int i = 0; i < count; ++i)
        store.append(waypoint(i));
}

// A document of its own for one benchmark run. The constructor fills the store, so building it
// before the timed loop keeps that work out of the figures.
class StoreBench {
public:
    explicit StoreBench(int count) : count_(count) { fill(app.store, count); }

    // Positions count from 1: the remainder is 0 to count - 1, so with 1000 waypoints the result
    // is 1 to 1000.
    int randomPosition() { return 1 + int(random_() % unsigned(count_)); }
    // The editor's copy of the waypoint the user picked, which becomes the current one.
    WaypointRecord show(int position)
    {
        app.document.CurrentIndex = position;
        return app.store.at(position);
    }

    bench::SilentUserInterface ui;
    HeadlessDocumentView view;
    // Must stay below ui and view: members are initialised in the order they are declared, and app
    // is built from both.
    AppContext app{ui, view};

private:
    int count_;
    // The fixed seed gives every run the same sequence of random numbers.
    std::mt19937 random_{1};
};

void LookupByKey(benchmark::State& state)
{
    StoreBench bench(int(state.range(0)));
    for (auto _ : state) {
        // fill numbers from 0 while positions start at 1, so position 1 goes with "Waypoint number
        // 0". The drawn name is therefore one that fill stored.
        const QString name = QStringLiteral("Waypoint number %1").arg(bench.randomPosition() - 1);
        benchmark::DoNotOptimize(bench.app.store.positionOf(name));
    }
}

void CommitInPlace(benchmark::State& state)
{
    StoreBench bench(int(state.range(0)));
    for (auto _ : state) {
        WaypointRecord edited = bench.show(bench.randomPosition());
        // The city alternates, Canterbury to Dover to Deal to Dover, so a commit carries a real
        // change even when the same waypoint is drawn again.
        edited.City = edited.City == QLatin1String("Dover") ? QStringLiteral("Deal") : QStringLiteral("Dover");
        CommitWaypoint(bench.app, edited);
    }
}

void CommitWithRename(benchmark::State& state)
{
    StoreBench bench(int(state.range(0)));
    // Gives each commit a name not yet used in this store: "Renamed 0", "Renamed 1" and so on.
    int serial = 0;
    for (auto _ : state) {
        WaypointRecord edited = bench.show(bench.randomPosition());
        CommitWaypoint(bench.app, edited, QStringLiteral("Renamed %1").arg(serial++));
    }
}

void DeleteCurrentThenAppend(benchmark::State& state)
{
    StoreBench bench(int(state.range(0)));
    // Starts just past the numbers fill used: at 1000 waypoints those are 0 to 999, so the first
    // one appended is number 1000 and no name repeats.
    int serial = int(state.range(0));
    for (auto _ : state) {
        // Removing before appending keeps the size at count or one below, so the next random
        // position is valid and the store never grows past its starting size.
        bench.app.store.removeAt(bench.randomPosition());
        bench.app.store.append(waypoint(serial++));
    }
}

// The best of several repetitions is the figure least disturbed by other work on a shared
// machine.
double smallest(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

void atBothSizes(benchmark::internal::Benchmark* benchmark)
{
    // RatioReporter depends on two values here: the statistic's name "min" and the argument 1000.
    benchmark->Arg(1000)->Arg(32767)->Repetitions(7)->ReportAggregatesOnly(true)->ComputeStatistics("min", smallest);
}

// The usual table, then each operation's best time at both sizes and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Other aggregates, such as the mean and median, arrive here too; just the "min" one
            // feeds the ratios.
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min")
                continue;
            const std::string& operation = run.run_name.function_name;
            // The list keeps the order of first appearance, which the maps, sorted by name, would
            // lose. An operation arrives once per size but is listed once.
            if (std::find(operations_.begin(), operations_.end(), operation) == operations_.end())
                operations_.push_back(operation);
            (run.run_name.args == "1000" ? small_ : large_)[operation] = run.GetAdjustedCPUTime();
        }
    }

    void printRatios() const
    {
        std::printf("\nBest of 7 repetitions, ns per operation at 1000 and 32767 waypoints\n");
        for (const std::string& operation : operations_) {
            // at() throws for a missing key, so each listed operation needs a figure at both
            // sizes.
            const double small = small_.at(operation);
            const double large = large_.at(operation);
            std::printf("%-24s %8.0f %8.0f   ratio %5.2f (target <= 2.00)\n", operation.c_str(),
                        small, large, large / small);
        }
    }

private:
    std::vector<std::string> operations_;
    std::map<std::string, double> small_;
    std::map<std::string, double> large_;
};

} // namespace

BENCHMARK(LookupByKey)->Apply(atBothSizes);
BENCHMARK(CommitInPlace)->Apply(atBothSizes);
BENCHMARK(CommitWithRename)->Apply(atBothSizes);
BENCHMARK(DeleteCurrentThenAppend)->Apply(atBothSizes);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // Has to finish before printRatios, because ReportRuns collects the figures during this call.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
