// Open, save, CSV export and CSV import of a regatta with 2,000 entries and 15 races
// (30,000 result rows), and the peak memory of the process. Beside the open, the same rows read
// with plain SQLite calls: what reading the files costs at least.
#include "SyntheticRegatta.h"
#include "platform/ConsoleFileDialogs.h"
#include "platform/ConsolePrompter.h"
#include "platform/ErrorReport.h"
#include "store/CsvExchange.h"
#include "store/FileGroup.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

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

// Every row of every table file of the saved group read with plain SQLite calls, each value taken
// in its stored type (text as its UTF-8 bytes): the floor under opening the group. Returns the
// number of rows read.
long long readPlainSqlite(Fixture& f, const QString& base)
{
    long long bytes = 0;
    long long rows = 0;
    for (const store::TableId id : store::DataModule::groupTables()) {
        const QByteArray file = store::FileGroup::groupFile(base, id).toUtf8();
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            continue;
        }
        const QByteArray sql = QByteArray("SELECT rowid, * FROM \"") + f.dm.table(id).name().toUtf8() + '"';
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &select, nullptr) == SQLITE_OK) {
            const int columns = sqlite3_column_count(select);
            while (sqlite3_step(select) == SQLITE_ROW) {
                ++rows;
                for (int c = 0; c < columns; ++c) {
                    switch (sqlite3_column_type(select, c)) {
                    case SQLITE_INTEGER:
                        bytes += sqlite3_column_int64(select, c);
                        break;
                    case SQLITE_FLOAT:
                        bytes += static_cast<long long>(sqlite3_column_double(select, c));
                        break;
                    case SQLITE_TEXT:
                        benchmark::DoNotOptimize(sqlite3_column_text(select, c));
                        bytes += sqlite3_column_bytes(select, c);
                        break;
                    default:
                        break;
                    }
                }
            }
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    benchmark::DoNotOptimize(bytes);
    return rows;
}

// Opening the group, and beside it in the same run the plain reading of the same files:
// x_plain_sqlite is the CPU time of an open divided by that of the plain reading.
void BM_OpenGroup(benchmark::State& state)
{
    Fixture f;
    f.makeGroup();
    double openCpu = 0;
    for (auto _ : state) {
        const double start = bench::threadCpuSeconds();
        f.group.openFile(f.path("Gross.R04"));
        openCpu += bench::threadCpuSeconds() - start;
        state.PauseTiming();
        f.group.close();
        state.ResumeTiming();
    }
    const double plainStart = bench::threadCpuSeconds();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        readPlainSqlite(f, f.path("Gross"));
    const double plainCpu = bench::threadCpuSeconds() - plainStart;
    state.counters["x_plain_sqlite"] = plainCpu > 0 ? openCpu / plainCpu : 0;
    reportMemory(state);
}
BENCHMARK(BM_OpenGroup)->Unit(benchmark::kMillisecond);

void BM_ReadPlainSqlite(benchmark::State& state)
{
    Fixture f;
    f.makeGroup();
    const QString base = f.path("Gross");
    long long rows = 0;
    for (auto _ : state)
        rows = readPlainSqlite(f, base);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ReadPlainSqlite)->Unit(benchmark::kMillisecond);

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
