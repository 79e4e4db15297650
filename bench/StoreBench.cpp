// Open, save, CSV export and CSV import of a regatta with 2,000 entries and 15 races
// (30,000 result rows), and the peak memory of the process.
#include "SyntheticRegatta.h"
#include "platform/ConsoleFileDialogs.h"
#include "platform/ConsolePrompter.h"
#include "platform/ErrorReport.h"
#include "store/CsvExchange.h"
#include "store/FileGroup.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kEntries = 2000;
constexpr int kRaces = 15;

struct Fixture {
    Fixture()
        : prompter(platform::ConsolePrompter::Policy::No, std::fopen("/dev/null", "w"))
        , report(prompter)
        , group(dm, prompter, dialogs, report)
        , csv(dm, prompter, dialogs, report)
    {
        group.setWorkingFolder(dir.path());
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A saved group "Gross.R04" and its CSV file, made once per benchmark.
    void makeGroup()
    {
        group.newGroup();
        bench::fillRegatta(dm, kEntries, kRaces);
        dialogs.push(path("Gross.R04"));
        group.saveAs();
        csv.exportTo(path("Gross.csv"));
        group.close();
    }

    QTemporaryDir dir;
    store::DataModule dm;
    platform::ConsolePrompter prompter;
    platform::ConsoleFileDialogs dialogs;
    platform::ErrorReport report;
    store::FileGroup group;
    store::CsvExchange csv;
};

void reportMemory(benchmark::State& state)
{
    state.counters["peak_MiB"] = bench::peakMemoryMiB();
}

void BM_OpenGroup(benchmark::State& state)
{
    Fixture f;
    f.makeGroup();
    for (auto _ : state) {
        f.group.openFile(f.path("Gross.R04"));
        state.PauseTiming();
        f.group.close();
        state.ResumeTiming();
    }
    reportMemory(state);
}
BENCHMARK(BM_OpenGroup)->Unit(benchmark::kMillisecond);

void BM_SaveGroup(benchmark::State& state)
{
    Fixture f;
    f.makeGroup();
    f.group.openFile(f.path("Gross.R04"));
    for (auto _ : state) {
        f.dm.markModified();
        f.group.save();
    }
    f.group.close();
    reportMemory(state);
}
BENCHMARK(BM_SaveGroup)->Unit(benchmark::kMillisecond);

void BM_ExportCsv(benchmark::State& state)
{
    Fixture f;
    f.makeGroup();
    f.group.openFile(f.path("Gross.R04"));
    for (auto _ : state)
        f.csv.exportTo(f.path("Export.csv"));
    f.group.close();
    reportMemory(state);
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

void BM_ImportCsv(benchmark::State& state)
{
    Fixture f;
    f.makeGroup();
    for (auto _ : state) {
        state.PauseTiming();
        f.group.newGroup();
        state.ResumeTiming();
        f.csv.importFrom(f.path("Gross.csv"));
        state.PauseTiming();
        f.dm.setModified(false);
        f.group.close();
        state.ResumeTiming();
    }
    reportMemory(state);
}
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
