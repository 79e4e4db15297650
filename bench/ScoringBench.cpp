// The series run of one class of 50, 500 and 5,000 boats over 15 races with codes, dead heats,
// redress and two discards: loading from the tables, validation, scoring, ranking and the
// write-back into the entries, results, classes and race protocols. Beside it, the same scoring
// done by a minimal in-memory program (the floor a run can come down to), and the run of every
// class of the large synthetic regatta.
#include "SyntheticRegatta.h"
#include "platform/ConsolePrompter.h"
#include "platform/ErrorReport.h"
#include "scoring/SeriesRun.h"
#include "store/DataModule.h"
#include "store/Keys.h"

#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <numeric>
#include <random>

namespace {

constexpr int kClass = 1;
constexpr int kRaceCount = 15;

void set(const store::Table& table, store::Row& row, const char* field, const QVariant& value)
{
    const auto i = static_cast<size_t>(table.def().fieldIndex(QString::fromLatin1(field)));
    row[i] = store::normalizeValue(table.def().fields[i], value);
}

struct Fixture {
    explicit Fixture(int boats)
        : prompter(platform::ConsolePrompter::Policy::No, std::fopen("/dev/null", "w"))
        , report(prompter)
        , run(dm, prompter, report)
    {
        for (store::TableId id : store::DataModule::groupTables()) {
            dm.table(id).create(dir.filePath(store::DataModule::groupSuffixLetter(id) + QStringLiteral(".db")));
            dm.openViews(id);
        }
        fill(boats);
        dm.classSettings().load(dm.Klass());
    }

    // One rank class: every boat has a result in every race; about one boat in twenty has a code,
    // one in a hundred redress, a few a Z-flag penalty, and every tenth place is a dead heat.
    void fill(int boats)
    {
        store::Table& header = dm.table(store::TableId::Regatta);
        store::Table& klassen = dm.table(store::TableId::Klassen);
        store::Table& segler = dm.table(store::TableId::Segler);
        store::Table& ergeb = dm.table(store::TableId::Ergeb);
        store::Table& wf = dm.table(store::TableId::Wf);
        store::Transaction tx({&header, &klassen, &segler, &ergeb, &wf});
        header.insert(store::Row(static_cast<size_t>(header.def().fieldCount())));
        store::Row k(static_cast<size_t>(klassen.def().fieldCount()));
        set(klassen, k, "KlNr", kClass);
        set(klassen, k, "KlName", QStringLiteral("Großes Feld"));
        set(klassen, k, "Wert_Art", QStringLiteral("K"));
        set(klassen, k, "Erg_Art", QStringLiteral("R"));
        set(klassen, k, "Pkt_System", QStringLiteral("LPS"));
        set(klassen, k, "Kl_Art", QStringLiteral("P"));
        set(klassen, k, "Gewert_Wf", QString(kRaceCount, QLatin1Char('1')));
        set(klassen, k, "Anz_Strei", 2);
        klassen.insert(k);
        std::mt19937 random(42);
        std::vector<QString> keys;
        for (int b = 1; b <= boats; ++b) {
            store::Row row(static_cast<size_t>(segler.def().fieldCount()));
            const QString key = store::keys::buildSSNr(QString::number(1000 + b), QStringLiteral("GER"), kClass);
            set(segler, row, "SSNr", key);
            set(segler, row, "Nat", QStringLiteral("GER"));
            set(segler, row, "SNr", QString::number(1000 + b));
            set(segler, row, "StmName", QStringLiteral("Segler %1").arg(b));
            set(segler, row, "PKl", QString::number(kClass));
            segler.insert(row);
            keys.push_back(key);
        }
        const char* codes[] = {"DNF", "DNS", "OCS", "DSQ", "DNC", "DNE"};
        for (int r = 1; r <= kRaceCount; ++r) {
            std::vector<int> places(static_cast<size_t>(boats));
            for (int b = 0; b < boats; ++b)
                places[static_cast<size_t>(b)] = b + 1;
            std::shuffle(places.begin(), places.end(), random);
            for (int b = 0; b < boats; ++b) {
                store::Row row(static_cast<size_t>(ergeb.def().fieldCount()));
                set(ergeb, row, "SSNr", keys[static_cast<size_t>(b)]);
                set(ergeb, row, "Wfx", r);
                set(ergeb, row, "Wf", r);
                const int place = places[static_cast<size_t>(b)];
                const unsigned draw = random() % 100;
                if (draw < 5) {
                    set(ergeb, row, "DNF", QString::fromLatin1(codes[draw % 6]));
                } else if (draw == 5) {
                    set(ergeb, row, "DNF", QStringLiteral("RDG"));
                    set(ergeb, row, "WiedgutPkt", QStringLiteral("%1,5").arg(1 + place % 20));
                } else {
                    if (draw == 6) {
                        set(ergeb, row, "DNF", QStringLiteral("ZFP"));
                        set(ergeb, row, "ReserveS", 1);
                    }
                    // Every tenth place is shared with the next boat.
                    set(ergeb, row, "GesegRang", QString::number(place % 10 == 0 ? place - 1 : place));
                }
                ergeb.insert(row);
            }
            store::Row p(static_cast<size_t>(wf.def().fieldCount()));
            set(wf, p, "KlWf", store::keys::buildKlWf(kClass, QString::number(r), QLatin1Char('G'), 1));
            set(wf, p, "KlNr", QString::number(kClass));
            set(wf, p, "WfNr", QString::number(r));
            set(wf, p, "WfArt", QStringLiteral("Gültige Wf"));
            wf.insert(p);
        }
        tx.commit();
    }

    QTemporaryDir dir;
    store::DataModule dm;
    platform::ConsolePrompter prompter;
    platform::ErrorReport report;
    scoring::SeriesRun run;
};

// The re-score before a list: the same run when nothing changed, so nothing is written.
void BM_RescoreUnchanged(benchmark::State& state)
{
    Fixture f(static_cast<int>(state.range(0)));
    f.run.batch(kClass);
    for (auto _ : state) {
        const scoring::ClassRun result = f.run.rescoreForOutput(kClass);
        if (!result.scored())
            state.SkipWithError("not scored");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RescoreUnchanged)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

// The same class held as plain arrays: per race the boats sorted by place, low points with dead
// heats shared and codes at boats + 1, the two worst races discarded, the series sorted by total
// with ties broken on the count of best places, and ranked. No store, no texts: the floor.
struct PlainClass {
    explicit PlainClass(int boats)
        : n(boats)
        , place(static_cast<size_t>(boats) * kRaceCount)
        , coded(static_cast<size_t>(boats) * kRaceCount)
    {
        std::mt19937 random(42);
        for (int r = 0; r < kRaceCount; ++r) {
            std::vector<int> places(static_cast<size_t>(boats));
            std::iota(places.begin(), places.end(), 1);
            std::shuffle(places.begin(), places.end(), random);
            for (int b = 0; b < boats; ++b) {
                const int p = places[static_cast<size_t>(b)];
                const auto i = static_cast<size_t>(b * kRaceCount + r);
                coded[i] = random() % 100 < 5;
                place[i] = p % 10 == 0 ? p - 1 : p;
            }
        }
    }
    int n;
    std::vector<int> place;
    std::vector<char> coded;
};

void scorePlain(const PlainClass& c, std::vector<float>& points, std::vector<float>& total, std::vector<int>& rank)
{
    const auto boats = static_cast<size_t>(c.n);
    points.assign(boats * kRaceCount, 0.0f);
    std::vector<int> order(boats);
    for (int r = 0; r < kRaceCount; ++r) {
        const auto at = [&](size_t b) { return b * kRaceCount + static_cast<size_t>(r); };
        order.clear();
        for (size_t b = 0; b < boats; ++b) {
            if (c.coded[at(b)])
                points[at(b)] = static_cast<float>(c.n + 1);
            else
                order.push_back(static_cast<int>(b));
        }
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return c.place[at(static_cast<size_t>(a))] < c.place[at(static_cast<size_t>(b))];
        });
        for (size_t i = 0; i < order.size();) {
            size_t j = i;
            while (j < order.size() &&
                   c.place[at(static_cast<size_t>(order[j]))] == c.place[at(static_cast<size_t>(order[i]))])
                ++j;
            const float shared = static_cast<float>(i + 1 + j) / 2.0f; // mean of places i+1 ... j
            for (size_t k = i; k < j; ++k)
                points[at(static_cast<size_t>(order[k]))] = shared;
            i = j;
        }
    }
    total.assign(boats, 0.0f);
    std::vector<int> best(boats, 0);
    for (size_t b = 0; b < boats; ++b) {
        std::array<float, kRaceCount> row{};
        std::copy_n(points.begin() + static_cast<std::ptrdiff_t>(b * kRaceCount), kRaceCount, row.begin());
        std::partial_sort(row.begin(), row.end() - 2, row.end());
        total[b] = std::accumulate(row.begin(), row.end() - 2, 0.0f);
        best[b] = static_cast<int>(std::count(row.begin(), row.end(), row[0]));
    }
    order.resize(boats);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const auto x = static_cast<size_t>(a);
        const auto y = static_cast<size_t>(b);
        return total[x] != total[y] ? total[x] < total[y] : best[x] > best[y];
    });
    rank.assign(boats, 0);
    for (size_t i = 0; i < boats; ++i)
        rank[static_cast<size_t>(order[i])] = static_cast<int>(i + 1);
}

void BM_ScoreClassInMemoryLimit(benchmark::State& state)
{
    const PlainClass c(static_cast<int>(state.range(0)));
    std::vector<float> points;
    std::vector<float> total;
    std::vector<int> rank;
    for (auto _ : state) {
        scorePlain(c, points, total, rank);
        benchmark::DoNotOptimize(rank.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScoreClassInMemoryLimit)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

// Every iteration changes the discards, so that the run writes back for real. The class is scored
// once before: the first run of a class writes every result, which a benchmark of few iterations
// (the large class) would otherwise count as a share of its time. Beside it in the same run, the
// minimal in-memory scorer on a class of the same size: x_in_memory is the CPU time of a run
// divided by that of the in-memory scoring.
void BM_ScoreClass(benchmark::State& state)
{
    const int boats = static_cast<int>(state.range(0));
    Fixture f(boats);
    scoring::RunRequest request;
    request.discards = 3;
    if (!f.run.batch(kClass, request).scored())
        state.SkipWithError("not scored");
    int discards = 2;
    double runCpu = 0;
    for (auto _ : state) {
        request.discards = discards;
        const double start = bench::threadCpuSeconds();
        const scoring::ClassRun result = f.run.batch(kClass, request);
        runCpu += bench::threadCpuSeconds() - start;
        if (!result.scored())
            state.SkipWithError("not scored");
        discards = discards == 2 ? 3 : 2;
    }
    const PlainClass c(boats);
    std::vector<float> points;
    std::vector<float> total;
    std::vector<int> rank;
    // The in-memory scoring is short: repeated so that the clock reads well above its resolution.
    const benchmark::IterationCount repeats = 20 * state.iterations();
    const double plainStart = bench::threadCpuSeconds();
    for (benchmark::IterationCount i = 0; i < repeats; ++i) {
        scorePlain(c, points, total, rank);
        benchmark::DoNotOptimize(rank.data());
    }
    const double plainCpu = (bench::threadCpuSeconds() - plainStart) / 20;
    state.counters["x_in_memory"] = plainCpu > 0 ? runCpu / plainCpu : 0;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScoreClass)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

// Every class of the large regatta (15 classes, 2,000 entries, 15 races) scored in turn, as the
// batch tool's score command does; the discards change every iteration so that it writes back.
// The classes are scored once before, as for BM_ScoreClass.
void BM_ScoreAllClasses(benchmark::State& state)
{
    QTemporaryDir dir;
    store::DataModule dm;
    platform::ConsolePrompter prompter(platform::ConsolePrompter::Policy::No, std::fopen("/dev/null", "w"));
    platform::ErrorReport report(prompter);
    for (store::TableId id : store::DataModule::groupTables()) {
        dm.table(id).create(dir.filePath(store::DataModule::groupSuffixLetter(id) + QStringLiteral(".db")));
        dm.openViews(id);
    }
    bench::fillRegatta(dm, 2000, kRaceCount);
    dm.classSettings().load(dm.Klass());
    scoring::SeriesRun run(dm, prompter, report);
    scoring::RunRequest request;
    request.discards = 3;
    for (int n = 1; n <= 15; ++n)
        if (!run.batch(n, request).scored())
            state.SkipWithError("not scored");
    int discards = 2;
    for (auto _ : state) {
        request.discards = discards;
        for (int n = 1; n <= 15; ++n)
            if (!run.batch(n, request).scored())
                state.SkipWithError("not scored");
        discards = discards == 2 ? 3 : 2;
    }
    state.counters["peak_MiB"] = bench::peakMemoryMiB();
}
BENCHMARK(BM_ScoreAllClasses)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
