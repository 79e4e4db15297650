// The change journal on the regatta of 2,000 entries with 15 races: one result stored through the
// Ergebnisse tab with and without the journal, a bulk edit of all 2,000 entries, the undo of a
// scoring run of a 500-boat class, and the size of the journal after a race day (every boat's
// result typed in three races, every class scored after each race).
#include "SyntheticRegatta.h"
#include "entry/ErgebnisseTab.h"
#include "platform/ConsolePrompter.h"
#include "platform/ErrorReport.h"
#include "scoring/SeriesRun.h"
#include "store/DataModule.h"
#include "store/History.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// Inserts a clashing rank rather than making it a dead heat, and closes gaps.
class InsertingPrompter : public platform::Prompter {
public:
    platform::Answer ask(platform::MessageKind, const QString& text, platform::Buttons) override
    {
        return text.contains(QStringLiteral("Totes Rennen")) ? platform::Answer::No : platform::Answer::Yes;
    }
};

struct Regatta {
    explicit Regatta(bool journal, int entries = 2000)
    {
        using store::TableId;
        for (TableId id : store::DataModule::groupTables()) {
            dm.table(id).create(dir.filePath(store::DataModule::groupSuffixLetter(id) + QStringLiteral(".db")));
            dm.openViews(id);
        }
        dm.Regatta().insert();
        dm.Regatta().post();
        bench::fillRegatta(dm, entries, 15);
        dm.classSettings().load(dm.Klass());
        // The journal starts with the regatta filled, as when a group is opened.
        if (journal)
            dm.journal().create(dir.filePath(QStringLiteral("J.db")));
        tab = std::make_unique<entry::ErgebnisseTab>(dm, prompter);
    }

    void openRace(int classNumber, int race)
    {
        tab->EdEKlNrChange(QString::number(classNumber));
        tab->EdEKlNrExit();
        tab->EdEWfNrChange(QString::number(race));
        tab->EdEWfNrExit();
    }

    void enterRank(const QString& sailNumber, const QString& rank)
    {
        tab->EdESNrChange(sailNumber);
        tab->searchSailNumber();
        tab->EdERangChange(rank);
        if (!tab->postResult())
            std::abort();
    }

    // The sail numbers of a class's entries.
    QStringList sailNumbers(int classNumber)
    {
        const store::Table& segler = dm.table(store::TableId::Segler);
        const int pkl = segler.def().fieldIndex(QStringLiteral("PKl"));
        const int snr = segler.def().fieldIndex(QStringLiteral("SNr"));
        QStringList out;
        segler.forEachId([&](store::RowId id) {
            if (segler.value(id, pkl).toString().toInt() == classNumber)
                out << segler.value(id, snr).toString();
        });
        return out;
    }

    qint64 journalBytes() const
    {
        qint64 bytes = 0;
        for (const char* companion : {"", "-wal"})
            bytes += QFileInfo(dir.filePath(QStringLiteral("J.db") + QString::fromLatin1(companion))).size();
        return bytes;
    }

    QTemporaryDir dir;
    store::DataModule dm;
    InsertingPrompter prompter;
    std::unique_ptr<entry::ErgebnisseTab> tab;
};

// One result stored per iteration: the first boat of class 1 gets rank 1 in race 15 and loses it
// again in the next iteration (no other boat moves). Arg 1 with the journal, 0 without.
void BM_StoreResult(benchmark::State& state)
{
    Regatta r(state.range(0) != 0);
    r.openRace(1, 15);
    const QString boat = r.sailNumbers(1).front();
    r.enterRank(boat, QString());
    bool ranked = false;
    for (auto _ : state) {
        r.enterRank(boat, ranked ? QString() : QStringLiteral("1"));
        ranked = !ranked;
    }
    state.SetLabel(state.range(0) != 0 ? "with journal" : "without journal");
}
BENCHMARK(BM_StoreResult)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A bulk edit of every entry (a remark set on all 2,000) in one action.
void BM_BulkEdit2000(benchmark::State& state)
{
    Regatta r(state.range(0) != 0);
    store::Table& segler = r.dm.table(store::TableId::Segler);
    const int note = segler.def().fieldIndex(QStringLiteral("Sonstiges"));
    int pass = 0;
    for (auto _ : state) {
        const QString value = QStringLiteral("Lauf %1").arg(++pass);
        const store::ActionScope action(&r.dm.journal(), QStringLiteral("Sammeländerung"));
        store::Transaction tx({&segler});
        segler.forEachId([&](store::RowId id) { segler.updateFields(id, {{note, value}}); });
        tx.commit();
    }
    state.SetLabel(state.range(0) != 0 ? "with journal" : "without journal");
}
BENCHMARK(BM_BulkEdit2000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The undo of a scoring run of one class of about 500 boats (the regatta of 7,500 entries has 15
// classes of 500); the run itself is not timed.
void BM_UndoScoringRun500(benchmark::State& state)
{
    Regatta r(true, 7500);
    std::FILE* nothing = std::fopen("/dev/null", "w");
    platform::ConsolePrompter prompter(platform::ConsolePrompter::Policy::No, nothing);
    platform::ErrorReport report(prompter);
    scoring::SeriesRun run(r.dm, prompter, report);
    scoring::RunRequest request;
    request.discards = 1;
    run.batch(1, request);
    store::History history(r.dm);
    int discards = 2;
    long long changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        request.discards = discards;
        discards = discards == 2 ? 1 : 2;
        run.batch(1, request);
        changes = static_cast<long long>(r.dm.journal().changes(r.dm.journal().lastActionId()).size());
        state.ResumeTiming();
        if (!history.undo([](const QString&) { return false; }).done)
            state.SkipWithError("not undone");
    }
    state.counters["rows_changed"] = static_cast<double>(changes);
    state.counters["boats"] = static_cast<double>(r.sailNumbers(1).size());
    std::fclose(nothing);
}
BENCHMARK(BM_UndoScoringRun500)->Unit(benchmark::kMillisecond)->Iterations(5);

// A race day on the regatta of 2,000 entries: three races of every class typed boat by boat, each
// class scored after each race. Reports the journal's size and the number of its actions.
void BM_JournalOfARaceDay(benchmark::State& state)
{
    for (auto _ : state) {
        Regatta r(true);
        std::FILE* nothing = std::fopen("/dev/null", "w");
        platform::ConsolePrompter prompter(platform::ConsolePrompter::Policy::No, nothing);
        platform::ErrorReport report(prompter);
        scoring::SeriesRun run(r.dm, prompter, report);
        for (int race = 13; race <= 15; ++race) {
            for (int k = 1; k <= 15; ++k) {
                r.openRace(k, race);
                const QStringList boats = r.sailNumbers(k);
                for (qsizetype i = 0; i < boats.size(); ++i)
                    r.enterRank(boats[i], QString::number(boats.size() - i));
                run.batch(k, scoring::RunRequest{});
            }
        }
        state.counters["journal_MiB"] = static_cast<double>(r.journalBytes()) / (1024.0 * 1024.0);
        state.counters["actions"] = static_cast<double>(r.dm.journal().lastActionId());
        std::fclose(nothing);
    }
}
BENCHMARK(BM_JournalOfARaceDay)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
