// Importing an entry file of 2,000 boats into a regatta that already holds 2,000 entries with 15
// races each: new entries (a fresh regatta for every iteration, built outside the timing), and the
// same file imported a second time, which updates every entry instead of adding it.
#include "SyntheticRegatta.h"
#include "entry/EntryImport.h"
#include "platform/ErrorReport.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "store/DataModule.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The import runs against kExisting entries with kRaces result rows each, and the file written
// below holds kImported boats.
constexpr int kExisting = 2000;
constexpr int kImported = 2000;
constexpr int kRaces = 15;

// Answers Ok to every question the import or its error report asks, so a run never waits for
// input.
class QuietPrompter : public platform::Prompter {
public:
    platform::Answer ask(platform::MessageKind, const QString&, platform::Buttons) override
    {
        return platform::Answer::Ok;
    }
};

// Ties each import field name to a 1-based column of the semicolon-separated file. For example,
// "Segel-Nr=2" takes the sail number from the second column. The list is parsed into mapping by
// the constructor.
const QStringList kMapping = {
    QStringLiteral("[MeldeDatenfelder in der CSV-Datei]"),
    QStringLiteral("Landeskenner=1"),
    QStringLiteral("Segel-Nr=2"),
    QStringLiteral("Primärklassen-Nr=3"),
    QStringLiteral("Yacht-Name=4"),
    QStringLiteral("Steuermann-Name=5"),
    QStringLiteral("Steuermann-Vorname=6"),
    QStringLiteral("Steuermann-Geburtstag=7"),
    QStringLiteral("Steuermann-Club=8"),
    QStringLiteral("Steuermann-DSV-Nr=9"),
    QStringLiteral("Vorschoter-Name=10"),
    QStringLiteral("Vorschoter-Vorname=11"),
    QStringLiteral("Boots-Typ=12"),
    QStringLiteral("Yardstick=13"),
    QStringLiteral("Steuermann-EMail=14"),
};

// Members are built in declaration order, so prompter already exists when report is bound to it.
struct Regatta {
    QTemporaryDir dir;
    store::DataModule dm;
    QuietPrompter prompter;
    platform::ErrorReport report{prompter};
    entry::ImportMapping mapping;
    QString file;

    Regatta()
    {
        // Each group table is created as its own ".db" file in the temporary folder, named by the
        // table's suffix letter.
        for (store::TableId id : store::DataModule::groupTables())
            dm.table(id).create(dir.filePath(store::DataModule::groupSuffixLetter(id) + QStringLiteral(".db")));
        bench::fillRegatta(dm, kExisting, kRaces);
        store::Table& r = dm.table(store::TableId::Regatta);
        // Adds one empty Regatta row, sized to the table's field count.
        r.insert(store::Row(static_cast<size_t>(r.def().fieldCount())));
        // Views are opened only once the tables are filled; the class settings are then loaded
        // from the Klass view.
        for (store::TableId id : store::DataModule::groupTables())
            dm.openViews(id);
        dm.classSettings().load(dm.Klass());
        mapping.parse(kMapping);
        // After the "##" header, boat i gets sail number 5000+i and class i%15+1, with the day and
        // year of birth drawn from i. For example, i=10 gives sail 5010, class 11, birthday
        // "02.05.1970" and DSV "B270".
        QStringList lines{QStringLiteral("##Land;Segel-Nr;Klasse;Yacht;Name;Vorname;Geburtstag;Club;DSV;Vorschoter;"
                                         "Vorname;Boot;Yardstick;E-Mail")};
        for (int i = 0; i < kImported; ++i)
            lines << QStringLiteral("GER;%1;%2;Yacht %1;Meldung%1;Jörg;0%3.05.19%4;SCN;B%3%4;Müller;Eva;Pirat GFK;"
                                    "110;segler%1@example.org")
                         .arg(5000 + i)
                         .arg(i % 15 + 1)
                         .arg(i % 9 + 1)
                         .arg(60 + i % 40);
        file = dir.filePath(QStringLiteral("meldungen.csv"));
        platform::textfile::writeLines(file, lines);
    }

    // Returns -1 unless the run reports Imported; otherwise it packs the counts as added*10000 +
    // updated. Both counts stay at or below 2000, so they cannot overlap: a fresh import gives
    // 20,000,000 and a full update gives 2000.
    int import()
    {
        entry::EntryImport run(dm, prompter, report);
        if (run.run(file, mapping) != entry::EntryImport::Outcome::Imported)
            return -1;
        return run.addedCount() * 10000 + run.updatedCount();
    }
};

void BM_ImportNewEntries(benchmark::State& state)
{
    for (auto _ : state) {
        // A new regatta is built, and later destroyed, with the timer paused, so only the import
        // itself is measured.
        state.PauseTiming();
        auto regatta = std::make_unique<Regatta>();
        state.ResumeTiming();
        const int counts = regatta->import();
        if (counts != kImported * 10000)
            state.SkipWithError("the import did not add every entry");
        benchmark::DoNotOptimize(counts);
        state.PauseTiming();
        regatta.reset();
        state.ResumeTiming();
    }
    // Reports the size the regatta reaches, 4000 entries.
    state.counters["entries"] = kExisting + kImported;
}
// The count is held at five iterations because each one builds a whole regatta.
BENCHMARK(BM_ImportNewEntries)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReimportUpdatesEntries(benchmark::State& state)
{
    Regatta regatta;
    // This first, untimed import adds the boats. Every timed import afterwards finds them all
    // present, so it must report 0 added and 2000 updated.
    regatta.import();
    for (auto _ : state) {
        const int counts = regatta.import();
        if (counts != kImported)
            state.SkipWithError("the import did not update every entry");
        benchmark::DoNotOptimize(counts);
    }
}
BENCHMARK(BM_ReimportUpdatesEntries)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
