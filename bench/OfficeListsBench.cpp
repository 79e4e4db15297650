// The lists of the registration desk on the large synthetic regatta (15 classes, 2,000 entries):
// the check-in list of all classes and the entry lists of every class, laid out and written as PDF,
// as the Drucken tab and `luvora-cli print` produce them.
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

    output::report::PageModel pages(int listType)
    {
        output::ListRequest request;
        request.listType = listType;
        output::print::PrintedLists lists(producer, dm);
        return lists.pages(classes, request);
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

// Layout and PDF of one list type over all 15 classes (11: one list of all of them; 12: one per class).
void BM_OfficeListToPdf(benchmark::State& state)
{
    Fixture f;
    const int type = static_cast<int>(state.range(0));
    qsizetype bytes = 0;
    size_t pages = 0;
    for (auto _ : state) {
        const auto model = f.pages(type);
        pages = model.pages.size();
        bytes = output::report::PageRenderer::pdf(model, QStringLiteral("Liste")).size();
    }
    if (bytes == 0)
        state.SkipWithError("no PDF was written");
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["PDF_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = bench::peakMemoryMiB();
}
BENCHMARK(BM_OfficeListToPdf)->Arg(11)->Arg(12)->Unit(benchmark::kMillisecond);

// Layout only: what the PDF adds is the difference to the benchmark above.
void BM_OfficeListToPages(benchmark::State& state)
{
    Fixture f;
    const int type = static_cast<int>(state.range(0));
    size_t pages = 0;
    for (auto _ : state)
        pages = f.pages(type).pages.size();
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_OfficeListToPages)->Arg(11)->Arg(12)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
