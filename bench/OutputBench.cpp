// Every text and HTML result list of a regatta of 15 classes, 2,000 entries and 15 races, each
// class re-scored before each list as the Drucken tab and the batch tool do, the files written
// into a folder.
#include "SyntheticRegatta.h"
#include "output/ListProducer.h"
#include "platform/ConsoleFileDialogs.h"
#include "platform/ConsolePrompter.h"
#include "platform/ErrorReport.h"
#include "store/FileGroup.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

struct Fixture {
    Fixture()
        : prompter(platform::ConsolePrompter::Policy::Yes, std::fopen("/dev/null", "w"))
        , report(prompter)
        , group(dm, prompter, dialogs, report)
        , producer(dm, prompter, report)
    {
        group.setWorkingFolder(dir.path());
        group.newGroup();
        bench::fillRegatta(dm, 2000, 15);
        dm.classSettings().load(dm.Klass());
    }

    // Writes one list type for every class; returns the bytes written.
    qint64 writeAll(int type, output::FileKind kind)
    {
        qint64 bytes = 0;
        for (int n = 1; n <= 15; ++n) {
            output::ListRequest request;
            request.listType = type;
            request.race = 3;
            request.endBlocks = output::WindAndCourse | output::RaceTimes;
            const auto list = producer.produce(n, request, kind);
            if (!list)
                continue;
            producer.writeFile(QDir(dir.path()).filePath(list->fileName), list->bytes, kind);
            bytes += list->bytes.size();
        }
        return bytes;
    }

    QTemporaryDir dir;
    store::DataModule dm;
    platform::ConsolePrompter prompter;
    platform::ConsoleFileDialogs dialogs;
    platform::ErrorReport report;
    store::FileGroup group;
    output::ListProducer producer;
};

constexpr int kResultLists[] = {131, 233, 235, 238, 245, 246};

// All six result lists as text and as HTML, and the prize-giving and press pages: 14 lists of
// 15 classes, 210 re-scores.
void BM_EveryResultList(benchmark::State& state)
{
    Fixture f;
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const int type : kResultLists) {
            bytes += f.writeAll(type, output::FileKind::Text);
            bytes += f.writeAll(type, output::FileKind::Html);
        }
        bytes += f.writeAll(249, output::FileKind::Html);
        bytes += f.writeAll(250, output::FileKind::Html);
    }
    if (bytes == 0)
        state.SkipWithError("no list was written");
    state.counters["MiB_written"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = bench::peakMemoryMiB();
}
BENCHMARK(BM_EveryResultList)->Unit(benchmark::kMillisecond);

// One list type for every class, text or HTML (the "&Text-Datei" button with "M" and all classes).
void BM_OneListAllClasses(benchmark::State& state)
{
    Fixture f;
    const auto kind = state.range(1) ? output::FileKind::Html : output::FileKind::Text;
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = f.writeAll(static_cast<int>(state.range(0)), kind);
    if (bytes == 0)
        state.SkipWithError("no list was written");
}
BENCHMARK(BM_OneListAllClasses)
    ->Args({235, 0})
    ->Args({235, 1})
    ->Args({131, 0})
    ->Args({12, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
