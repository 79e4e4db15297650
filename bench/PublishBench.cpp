// Publishing and explaining on a large regatta: all 15 classes of a regatta of 2,000 entries and
// 15 races published into a folder (each class re-scored, its page with a chart per boat, its
// printed list as PDF, its changes page, the index and the JSON), and the explanation the
// Berechnung box shows for one boat of a class of 500 boats (the re-score that records it and the
// series rank after each race for the chart).
#include "SyntheticRegatta.h"
#include "output/print/Publisher.h"
#include "platform/ConsoleFileDialogs.h"
#include "platform/ConsolePrompter.h"
#include "platform/ErrorReport.h"
#include "scoring/BoatExplainer.h"
#include "store/FileGroup.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

struct Fixture {
    explicit Fixture(int entries)
        : prompter(platform::ConsolePrompter::Policy::Yes, std::fopen("/dev/null", "w"))
        , report(prompter)
        , group(dm, prompter, dialogs, report)
        , producer(dm, prompter, report)
    {
        group.setWorkingFolder(dir.path());
        group.newGroup();
        bench::fillRegatta(dm, entries, 15);
        dm.classSettings().load(dm.Klass());
        for (int n = 1; n <= 15; ++n)
            classes << n;
        const QString record = dir.filePath(QStringLiteral("Bench.P04"));
        producer.setPublicationRecord([record] { return record; });
    }

    QTemporaryDir dir;
    store::DataModule dm;
    platform::ConsolePrompter prompter;
    platform::ConsoleFileDialogs dialogs;
    platform::ErrorReport report;
    store::FileGroup group;
    output::ListProducer producer;
    QList<int> classes;
};

void BM_PublishAllClasses(benchmark::State& state)
{
    Fixture f(2000);
    output::print::Publisher publisher(f.producer, f.dm);
    const QString folder = f.dir.filePath(QStringLiteral("web"));
    bool ok = true;
    for (auto _ : state)
        ok = publisher.publish(f.classes, folder, output::PublicationState::Provisional) && ok;
    if (!ok)
        state.SkipWithError("not published");
    state.counters["files"] = static_cast<double>(QDir(folder).entryList(QDir::Files).size());
    state.counters["peak_MiB"] = bench::peakMemoryMiB();
}
BENCHMARK(BM_PublishAllClasses)->Unit(benchmark::kMillisecond);

void BM_ExplainBoatOfALargeClass(benchmark::State& state)
{
    // 7,500 entries over 15 classes: 500 boats a class.
    Fixture f(7500);
    const scoring::ClassRun run = f.producer.seriesRun().rescoreForOutput(1);
    if (!run.scored() || run.entries.size() < 400) {
        state.SkipWithError("class 1 was not scored with its 500 boats");
        return;
    }
    const std::string key = run.entries[run.entries.size() / 2].key;
    std::size_t lines = 0;
    for (auto _ : state) {
        QString error;
        const auto explained = scoring::explainBoatOfKey(f.producer.seriesRun(), 1, key, error);
        lines = explained ? static_cast<std::size_t>(explained->lines().size()) : 0;
    }
    if (lines == 0)
        state.SkipWithError("no explanation");
    state.counters["boats"] = static_cast<double>(run.entries.size());
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ExplainBoatOfALargeClass)->Unit(benchmark::kMillisecond);

} // namespace

// Fonts need the GUI application; without a display it runs on the offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
