// Result entry on a regatta of 2,000 entries with 15 races: loading a race of a 300-boat class
// into the Ergebnisse tab, storing one rank that moves 150 boats (inserted, then deleted again
// with the gap closed, so that every iteration starts alike), and entering a finish list of 300
// boats in finishing order.
#include "SyntheticRegatta.h"
#include "entry/ErgebnisseTab.h"
#include "platform/Prompter.h"
#include "store/DataModule.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kClassSize = 300;

// Inserts a clashing rank rather than making it a dead heat, and closes gaps.
class InsertingPrompter : public platform::Prompter {
public:
    platform::Answer ask(platform::MessageKind, const QString& text, platform::Buttons) override
    {
        return text.contains(QStringLiteral("Totes Rennen")) ? platform::Answer::No : platform::Answer::Yes;
    }
};

struct Regatta {
    QTemporaryDir dir;
    store::DataModule dm;
    InsertingPrompter prompter;
    std::unique_ptr<entry::ErgebnisseTab> tab;
    std::vector<QString> sailNumbers; // of class 1, in rank order of race 1

    Regatta()
    {
        using store::TableId;
        for (TableId id : store::DataModule::groupTables()) {
            dm.table(id).create(dir.filePath(store::DataModule::groupSuffixLetter(id) + QStringLiteral(".db")));
            dm.openViews(id);
        }
        dm.Regatta().insert();
        dm.Regatta().post();
        bench::fillRegatta(dm, 2000, 15);
        makeClassOne();
        dm.classSettings().load(dm.Klass());
        tab = std::make_unique<entry::ErgebnisseTab>(dm, prompter);
        tab->EdEKlNrChange(QStringLiteral("1"));
        tab->EdEKlNrExit();
    }

    // Class 1 gets 300 boats with the ranks 1 to 300 in race 1 and no results in race 2.
    void makeClassOne()
    {
        store::Table& segler = dm.table(store::TableId::Segler);
        store::Table& ergeb = dm.table(store::TableId::Ergeb);
        const int pkl = segler.def().fieldIndex(QStringLiteral("PKl"));
        const int key = segler.def().fieldIndex(QStringLiteral("SSNr"));
        const int snr = segler.def().fieldIndex(QStringLiteral("SNr"));
        const int rank = ergeb.def().fieldIndex(QStringLiteral("GesegRang"));
        const int code = ergeb.def().fieldIndex(QStringLiteral("DNF"));
        store::Transaction tx({&segler, &ergeb});
        // The class's own boats first, then boats of the other classes until there are 300.
        std::vector<store::RowId> ids;
        for (const auto& [id, row] : segler.rows())
            if (row[pkl].toString() == QStringLiteral("1"))
                ids.push_back(id);
        for (const auto& [id, row] : segler.rows())
            if (row[pkl].toString() != QStringLiteral("1") && static_cast<int>(ids.size()) < kClassSize)
                ids.push_back(id);
        for (const store::RowId id : ids) {
            store::Row row = *segler.row(id);
            row[pkl] = QStringLiteral("1");
            segler.update(id, row);
            sailNumbers.push_back(row[snr].toString());
            const auto first = ergeb.findKey({row[key].toString(), 1});
            store::Row result = *ergeb.row(*first);
            result[rank] = QString::number(sailNumbers.size());
            result[code] = QVariant();
            ergeb.update(*first, result);
            if (const auto second = ergeb.findKey({row[key].toString(), 2}))
                ergeb.remove(*second);
        }
        tx.commit();
    }

    void openRace(int race)
    {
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
};

Regatta& regatta()
{
    static Regatta r;
    return r;
}

void BM_LoadRaceOf300(benchmark::State& state)
{
    Regatta& r = regatta();
    for (auto _ : state) {
        r.openRace(1);
        r.tab->EdEWfNrChange(QStringLiteral("2"));
    }
    state.counters["listed"] = r.tab->gridModel().rowCount();
}
BENCHMARK(BM_LoadRaceOf300)->Unit(benchmark::kMillisecond);

// One store per iteration: the last boat is put on place 150 (150 boats move down one place),
// then the next iteration deletes that rank again and closes the gap (150 boats move back).
void BM_StoreRankMoving150(benchmark::State& state)
{
    Regatta& r = regatta();
    r.openRace(1);
    const QString last = r.sailNumbers.back();
    r.enterRank(last, QString()); // without a rank; its gap closed
    bool inserted = false;
    for (auto _ : state) {
        r.enterRank(last, inserted ? QString() : QStringLiteral("150"));
        inserted = !inserted;
    }
    r.tab->EdEWfNrChange(QStringLiteral("3"));
}
BENCHMARK(BM_StoreRankMoving150)->Unit(benchmark::kMillisecond);

// 300 sail numbers typed in finishing order; the race is emptied again between iterations.
void BM_FinishListOf300(benchmark::State& state)
{
    Regatta& r = regatta();
    r.openRace(2);
    r.tab->ActErgZEExecute();
    for (auto _ : state) {
        for (const QString& sail : r.sailNumbers) {
            r.tab->EdESNrChange(sail);
            if (!r.tab->searchSailNumber())
                std::abort();
        }
        state.PauseTiming();
        r.tab->ActErgAllDeleteExecute();
        state.ResumeTiming();
    }
    r.tab->ActErgListeExecute();
}
BENCHMARK(BM_FinishListOf300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
