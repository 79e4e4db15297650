// Storing one entry in a regatta of 2,000 entries with 15 races each, through the Segler tab with
// all its rules: a plain edit, a changed sail number (results and crew renamed, running numbers
// renewed) and a new entry (deleted again so that every iteration starts alike). The second
// argument 1 keeps the entry grid's model on the view, as the Segler page does.
#include "entry/EntryGridModel.h"
#include "entry/EntryRules.h"
#include "entry/SeglerTab.h"
#include "platform/Prompter.h"
#include "store/DataModule.h"
#include "store/Keys.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Answers Yes to every confirmation, so a store that asks, for example before renaming results,
// goes ahead.
class YesPrompter : public platform::Prompter {
public:
    platform::Answer ask(platform::MessageKind, const QString&, platform::Buttons) override
    {
        return platform::Answer::Yes;
    }
};

// The unique_ptr members are destroyed in reverse order of declaration: grid first, then tab, then
// rules.
struct Regatta {
    QTemporaryDir dir;
    store::DataModule dm;
    YesPrompter prompter;
    std::unique_ptr<entry::EntryRules> rules;
    std::unique_ptr<entry::SeglerTab> tab;
    std::unique_ptr<entry::EntryGridModel> grid;

    Regatta(int entries, bool withGrid)
    {
        using store::TableId;
        for (TableId id : store::DataModule::groupTables())
            dm.table(id).create(dir.filePath(store::DataModule::groupSuffixLetter(id) + QStringLiteral(".db")));
        store::Table& k = dm.table(TableId::Klassen);
        store::Table& s = dm.table(TableId::Segler);
        store::Table& e = dm.table(TableId::Ergeb);
        store::Table& c = dm.table(TableId::Crew);
        store::Table& r = dm.table(TableId::Regatta);
        {
            // One transaction covers all five tables for the bulk insert and is committed once it
            // is complete.
            store::Transaction tx({&k, &s, &e, &c, &r});
            r.insert(store::Row(r.def().fieldCount()));
            // Creates fifteen classes, numbered 1 to 15 and named "Klasse n", each with the same
            // Kl_Art, Msch_St and Erg_Art values.
            for (int n = 1; n <= 15; ++n) {
                store::Row row(k.def().fieldCount());
                row[0] = n;
                row[1] = QStringLiteral("Klasse %1").arg(n);
                row[k.def().fieldIndex(QStringLiteral("Kl_Art"))] = QStringLiteral("P");
                row[k.def().fieldIndex(QStringLiteral("Msch_St"))] = QStringLiteral("2");
                row[k.def().fieldIndex(QStringLiteral("Erg_Art"))] = QStringLiteral("R");
                k.insert(row);
            }
            // Entry i joins class i%15+1 with sail number 1000+i, keyed by buildSSNr. For example,
            // i=17 gives class 3 and sail "1017". Each entry also gets one crew row and fifteen
            // result rows, races 1 to 15, all under the same key.
            for (int i = 0; i < entries; ++i) {
                const int cls = i % 15 + 1;
                const QString sail = QString::number(1000 + i);
                const QString key = store::keys::buildSSNr(sail, QString(), cls);
                store::Row row(s.def().fieldCount());
                row[0] = key;
                row[1] = i + 1;
                row[3] = sail;
                row[5] = QStringLiteral("Muster%1").arg(i);
                row[s.def().fieldIndex(QStringLiteral("PKl"))] = QString::number(cls);
                s.insert(row);
                store::Row crew(c.def().fieldCount());
                crew[0] = key;
                c.insert(crew);
                for (int race = 1; race <= 15; ++race) {
                    store::Row result(e.def().fieldCount());
                    result[0] = key;
                    result[1] = race;
                    result[2] = race;
                    result[4] = sail;
                    e.insert(result);
                }
            }
            tx.commit();
        }
        // Views are opened only after the commit, and class settings are loaded before the rules
        // and tab are built on them.
        for (TableId id : store::DataModule::groupTables())
            dm.openViews(id);
        dm.classSettings().load(dm.Klass());
        rules = std::make_unique<entry::EntryRules>(dm, prompter);
        tab = std::make_unique<entry::SeglerTab>(dm, prompter, *rules);
        if (withGrid) {
            grid = std::make_unique<entry::EntryGridModel>(dm.Segler(), *tab);
            // On every layoutChanged from the tab, the grid model is laid out again.
            QObject::connect(tab.get(), &entry::SeglerTab::layoutChanged, grid.get(),
                             [this] { grid->layOut(tab->layout()); });
        }
        // "A" is the class choice that the bulk-edit benchmark describes as all classes chosen.
        tab->Ed2KlNrExit(QStringLiteral("A"));
        // Puts the current row on the middle entry, row 1000 of 2000.
        dm.Segler().moveTo(entries / 2);
    }
};

void BM_StoreEditedEntry(benchmark::State& state)
{
    Regatta regatta(static_cast<int>(state.range(0)), state.range(1) != 0);
    int i = 0;
    for (auto _ : state) {
        // The counter changes the yacht name on every pass, so each store writes a new value.
        regatta.tab->setText(QStringLiteral("EdYachtName"), QStringLiteral("Yacht %1").arg(++i));
        if (!regatta.tab->storeEntry())
            state.SkipWithError("store refused");
    }
}
BENCHMARK(BM_StoreEditedEntry)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);

void BM_StoreChangedSailNumber(benchmark::State& state)
{
    Regatta regatta(static_cast<int>(state.range(0)), state.range(1) != 0);
    int i = 0;
    for (auto _ : state) {
        // The sail number is stored by leaving the field, with X1, X2 and so on, so every pass is
        // a real change.
        regatta.tab->setText(QStringLiteral("EdSNr"), QStringLiteral("X%1").arg(++i));
        if (!regatta.tab->exitField(QStringLiteral("EdSNr")))
            state.SkipWithError("store refused");
    }
}
BENCHMARK(BM_StoreChangedSailNumber)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);

void BM_StoreNewEntry(benchmark::State& state)
{
    Regatta regatta(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        regatta.tab->newEntry();
        // "1500A" in class 3 is stored as a new entry. The entry is deleted again with the timer
        // paused, so the next pass starts from the same regatta.
        regatta.tab->setText(QStringLiteral("EdSNr"), QStringLiteral("1500A"));
        regatta.tab->setText(QStringLiteral("EdPKl"), QStringLiteral("3"));
        if (!regatta.tab->storeEntry())
            state.SkipWithError("store refused");
        state.PauseTiming();
        regatta.tab->deleteEntry();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreNewEntry)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);

// Bulk editing on the Segler tab with all classes chosen: all 2,000 entries marked in multiple
// selection, a fee typed and stored on every one.
void BM_BulkEditMarked(benchmark::State& state)
{
    Regatta regatta(static_cast<int>(state.range(0)), state.range(1) != 0);
    entry::SeglerTab& tab = *regatta.tab;
    QList<int> all;
    // Marks every row index from 0 to entries-1.
    for (int i = 0; i < state.range(0); ++i)
        all << i;
    int fee = 10;
    for (auto _ : state) {
        // Mode and marks are set again before each pass with the timer paused, so only the fee
        // entry and postBulk are measured.
        state.PauseTiming();
        tab.setMode(entry::GridMode::MultiSelection);
        tab.setMarked(all);
        state.ResumeTiming();
        // The fee rises by one on every pass, so each bulk store changes all 2,000 rows.
        tab.setText(QStringLiteral("EdStGeld"), QString::number(++fee));
        tab.exitField(QStringLiteral("EdStGeld"));
        if (!tab.postBulk())
            state.SkipWithError("bulk store refused");
    }
}
BENCHMARK(BM_BulkEditMarked)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);

// Deleting 2,000 entries with their results and crew rows: all of them marked, or "Alle löschen".
void BM_DeleteEntries(benchmark::State& state)
{
    // Argument 1 deletes the marked rows; 0 uses deleteAll. The grid is always attached.
    const bool marked = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A full regatta is rebuilt, untimed, on every pass because the deletion empties it.
        Regatta regatta(static_cast<int>(state.range(0)), true);
        entry::SeglerTab& tab = *regatta.tab;
        if (marked) {
            QList<int> all;
            for (int i = 0; i < state.range(0); ++i)
                all << i;
            tab.setMode(entry::GridMode::MultiSelection);
            tab.setMarked(all);
        }
        state.ResumeTiming();
        if (!(marked ? tab.deleteMarked() : tab.deleteAll()))
            state.SkipWithError("delete refused");
        state.PauseTiming();
        // The check that no Segler rows remain is kept out of the timing.
        if (regatta.dm.table(store::TableId::Segler).rowCount() != 0)
            state.SkipWithError("entries left");
        state.ResumeTiming();
    }
}
// Two iterations keep down the number of untimed rebuilds.
BENCHMARK(BM_DeleteEntries)->Args({2000, 1})->Args({2000, 0})->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
