// The printed 6-race result list of every class of a regatta of 15 classes, 2,000 entries and 15
// races, each class re-scored first as the Drucken tab and the batch tool do, laid out and written
// as one PDF.
#include "SyntheticRegatta.h"
#include "output/print/PrintedLists.h"
#include "output/report/PageRenderer.h"
#include "platform/ConsoleFileDialogs.h"
#include "platform/ConsolePrompter.h"
#include "platform/ErrorReport.h"
#include "store/FileGroup.h"

#include <QGuiApplication>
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
        for (int n = 1; n <= 15; ++n)
            classes << n;
    }

    output::report::PageModel pages()
    {
        output::ListRequest request;
        request.listType = output::listtype::kSixRaces;
        output::print::PrintedLists lists(producer, dm);
        return lists.pages(classes, request, output::ResultStatus::Final);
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

// Re-score, layout and PDF of all 15 classes.
void BM_SixRaceListsToPdf(benchmark::State& state)
{
    Fixture f;
    qsizetype bytes = 0;
    size_t pages = 0;
    for (auto _ : state) {
        const auto model = f.pages();
        pages = model.pages.size();
        bytes = output::report::PageRenderer::pdf(model, QStringLiteral("Ergebnislisten")).size();
    }
    if (bytes == 0)
        state.SkipWithError("no PDF was written");
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["PDF_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = bench::peakMemoryMiB();
}
BENCHMARK(BM_SixRaceListsToPdf)->Unit(benchmark::kMillisecond);

// Re-score and layout only: what the PDF adds is the difference to the benchmark above.
void BM_SixRaceListsToPages(benchmark::State& state)
{
    Fixture f;
    size_t pages = 0;
    for (auto _ : state)
        pages = f.pages().pages.size();
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_SixRaceListsToPages)->Unit(benchmark::kMillisecond);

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
