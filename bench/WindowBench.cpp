// The window program on the benchmark regatta (2,000 entries in 15 classes, 15 races), driven
// offscreen through its main window as a user drives it: open the group, load a race, store a
// result that inserts a rank, score a class, show the entries of all classes, sort them by a
// column click, save. Every step is timed until the window has settled (its events handled and
// its pages painted); beside it the same work on the widget-free layers (the file group and the
// tabs' presenters, on a copy of the same group) is timed in the same iterations:
//   store_ms  the wall time of the store-level work, x_store = window time / store_ms,
//   cpu_ms and store_cpu_ms the CPU time of the two.
// BM_Open also reports first_ms, the first open after the window was made.
#include "SyntheticRegatta.h"
#include "entry/EntryGridModel.h"
#include "entry/EntryRules.h"
#include "entry/ErgebnisseTab.h"
#include "entry/SeglerTab.h"
#include "entry/ui/ErgebnissePage.h"
#include "entry/ui/SeglerPage.h"
#include "platform/Clock.h"
#include "platform/ConsoleFileDialogs.h"
#include "platform/ConsolePrompter.h"
#include "platform/ErrorReport.h"
#include "platform/Launcher.h"
#include "scoring/WertungTab.h"
#include "scoring/ui/WertungPage.h"
#include "shell/MainPresenter.h"
#include "shell/SettingsStorage.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/WorkspaceView.h"
#include "store/FileGroup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

using shell::TabId;

constexpr int kEntries = 2000;
constexpr int kRaces = 15;

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "window_bench: %s\n", what);
    std::abort();
}

// Inserts a clashing rank rather than making it a dead heat, closes gaps and confirms the rest;
// errors and warnings are shown on standard error, since none is expected.
class BenchPrompter : public platform::Prompter {
public:
    platform::Answer ask(platform::MessageKind kind, const QString& text, platform::Buttons buttons) override
    {
        if (buttons == platform::Buttons::Ok &&
            (kind == platform::MessageKind::Error || kind == platform::MessageKind::Warning))
            std::fprintf(stderr, "window_bench: message: %s\n", qPrintable(displayText(text)));
        if (buttons == platform::Buttons::Ok || buttons == platform::Buttons::OkCancel)
            return platform::Answer::Ok;
        return text.contains(s("Totes Rennen")) ? platform::Answer::No : platform::Answer::Yes;
    }
};

class NoLauncher : public platform::Launcher {
public:
    bool open(const QString&) override { return true; }
};

// The last boat of class 1, on place 135 in race 1 (see bench::fillRegatta): the result steps
// move it to place 60 and back.
const QString kMovedBoat = QStringLiteral("2995");
const QString kInsertedRank = QStringLiteral("60");
const QString kLastRank = QStringLiteral("135");

// The benchmark regatta written once, as two copies: one for the window, one for the store.
class Files {
public:
    Files()
    {
        QDir(m_dir.path()).mkpath(s("window"));
        QDir(m_dir.path()).mkpath(s("store"));
        store::DataModule dm;
        platform::ConsolePrompter prompter(platform::ConsolePrompter::Policy::No, stderr);
        platform::ConsoleFileDialogs dialogs;
        platform::ErrorReport report(prompter);
        store::FileGroup group(dm, prompter, dialogs, report);
        group.setWorkingFolder(m_dir.filePath(s("window")));
        group.newGroup();
        bench::fillRegatta(dm, kEntries, kRaces);
        dialogs.push(window());
        if (!group.saveAs())
            fail("the benchmark regatta could not be written");
        group.close();
        for (const store::TableId id : store::DataModule::groupTables()) {
            const QString from = store::FileGroup::groupFile(base(s("window")), id);
            if (QFile::exists(from) && !QFile::copy(from, store::FileGroup::groupFile(base(s("store")), id)))
                fail("the benchmark regatta could not be copied");
        }
    }

    QString window() const { return base(s("window")) + s(".R04"); }
    QString store() const { return base(s("store")) + s(".R04"); }
    QString programFolder() const { return m_dir.filePath(s("program")); }

private:
    QString base(const QString& folder) const { return m_dir.filePath(folder + s("/Gross")); }
    QTemporaryDir m_dir;
};

Files& files()
{
    static Files f;
    return f;
}

// Handles what the window has been given to do: events, layouts, painting.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The main window of the program with the ports of a user who answers every question alike.
class Window {
public:
    Window()
        : shell({prompter, dialogs, launcher, storage}, {folder(), s("luvora"), QString()})
    {
        shell.start();
        form = std::make_unique<shell::ui::MainForm>(shell, clock);
        form->resize(1024, 768);
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            fail("the main window does not become active");
        settle();
    }

    static QString folder()
    {
        QDir().mkpath(files().programFolder());
        return files().programFolder();
    }

    void trigger(const char* action)
    {
        auto* a = form->findChild<QAction*>(s(action));
        if (!a)
            fail(action);
        a->trigger();
    }

    void open()
    {
        dialogs.push(files().window());
        trigger("ActFileOpen");
        if (!shell.fileGroup().isOpen())
            fail("the group does not open in the window");
    }

    void close()
    {
        shell.dataModule().setModified(false);
        trigger("ActFileClose");
        settle();
    }

    template <class Page> Page& showTab(TabId id)
    {
        form->workspaceView().requestTab(id);
        if (shell.workspace().current() != id)
            fail("a tab cannot be shown");
        settle();
        return *qobject_cast<Page*>(form->workspaceView().page(id));
    }

    // Types into a field as a user does: the field gets the focus, its text is replaced, and the
    // field is left with the key given.
    static void enter(QLineEdit* edit, const QString& text, Qt::Key leave)
    {
        if (!edit)
            fail("a field is missing");
        edit->setFocus();
        QApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        QTest::keyClick(edit, leave);
    }

    BenchPrompter prompter;
    platform::ConsoleFileDialogs dialogs;
    NoLauncher launcher;
    shell::DiskStorage storage;
    platform::SystemClock clock;
    shell::MainPresenter shell;
    std::unique_ptr<shell::ui::MainForm> form;
    double firstOpenMs = 0;
};

// The same work on the widget-free layers: the file group and the tabs' presenters.
class Store {
public:
    Store()
        : group(dm, prompter, dialogs, report)
        , rules(dm, prompter)
        , segler(dm, prompter, rules)
        , ergebnisse(dm, prompter)
        , wertung(dm, prompter, report)
    {}

    void open()
    {
        if (!group.openFile(files().store()))
            fail("the group does not open in the store");
        segler.groupOpened();
    }

    BenchPrompter prompter;
    platform::ConsoleFileDialogs dialogs;
    platform::ErrorReport report{prompter};
    store::DataModule dm;
    store::FileGroup group;
    entry::EntryRules rules;
    entry::SeglerTab segler;
    entry::ErgebnisseTab ergebnisse;
    scoring::WertungTab wertung;
};

// Both programs, made at the first use; the group is open in both after open().
struct Programs {
    Window window;
    Store store;
    bool open = false;

    void openBoth()
    {
        if (open)
            return;
        window.open();
        settle();
        store.open();
        open = true;
    }
};

Programs& programs()
{
    static Programs* p = [] {
        auto* made = new Programs;
        // The first open after start, which pays for what the program sets up once.
        QElapsedTimer clock;
        clock.start();
        made->window.open();
        settle();
        made->window.firstOpenMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        made->store.open();
        made->open = true;
        return made;
    }();
    return *p;
}

// Times window steps and store steps of the same iterations and reports them side by side.
class SideBySide {
public:
    explicit SideBySide(benchmark::State& state)
        : m_state(state)
    {}
    ~SideBySide()
    {
        const double n = static_cast<double>(m_state.iterations());
        if (n <= 0)
            return;
        m_state.counters["store_ms"] = m_storeWall / n * 1e3;
        m_state.counters["x_store"] = m_storeWall > 0 ? m_windowWall / m_storeWall : 0;
        m_state.counters["cpu_ms"] = m_windowCpu / n * 1e3;
        m_state.counters["store_cpu_ms"] = m_storeCpu / n * 1e3;
    }

    // Not inlined, so that a profiler can collect this step alone (callgrind --toggle-collect).
    template <class F> [[gnu::noinline]] void window(F&& step)
    {
        const double cpu = bench::threadCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        step();
        settle();
        const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        m_windowCpu += bench::threadCpuSeconds() - cpu;
        m_windowWall += wall;
        m_state.SetIterationTime(wall);
    }

    template <class F> void store(F&& step)
    {
        const double cpu = bench::threadCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        step();
        m_storeWall += static_cast<double>(clock.nsecsElapsed()) / 1e9;
        m_storeCpu += bench::threadCpuSeconds() - cpu;
    }

private:
    benchmark::State& m_state;
    double m_windowWall = 0;
    double m_windowCpu = 0;
    double m_storeWall = 0;
    double m_storeCpu = 0;
};

void BM_Open(benchmark::State& state)
{
    Programs& p = programs();
    {
        SideBySide times(state);
        for (auto _ : state) {
            p.window.close();
            p.store.group.close();
            times.window([&] { p.window.open(); });
            times.store([&] { p.store.open(); });
        }
    }
    state.counters["first_ms"] = p.window.firstOpenMs;
}
BENCHMARK(BM_Open)->UseManualTime()->Unit(benchmark::kMillisecond);

// Class 1 on the Ergebnisse tab; each step loads race 1 or race 2 (about 134 boats).
void BM_LoadRace(benchmark::State& state)
{
    Programs& p = programs();
    p.openBoth();
    auto& page = p.window.showTab<entry::ui::ErgebnissePage>(TabId::Ergebnisse);
    Window::enter(page.findChild<QLineEdit*>(s("EdEKlNr")), s("1"), Qt::Key_Tab);
    settle();
    p.store.ergebnisse.EdEKlNrChange(s("1"));
    p.store.ergebnisse.EdEKlNrExit();
    auto* race = page.findChild<QLineEdit*>(s("EdEWfNr"));
    SideBySide times(state);
    int n = 0;
    for (auto _ : state) {
        const QString number = QString::number(n++ % 2 + 1);
        times.window([&] { Window::enter(race, number, Qt::Key_Return); });
        times.store([&] {
            p.store.ergebnisse.EdEWfNrChange(number);
            p.store.ergebnisse.EdEWfNrExit();
        });
    }
    if (page.grid()->model()->rowCount() < 100)
        fail("the race was not loaded");
}
BENCHMARK(BM_LoadRace)->UseManualTime()->Unit(benchmark::kMillisecond);

// The place of the moved boat in race 1 as stored; empty without one.
QString placeInRaceOne(store::DataModule& dm)
{
    const store::Table& ergeb = dm.table(store::TableId::Ergeb);
    const int snr = ergeb.def().fieldIndex(s("SNr"));
    const int wf = ergeb.def().fieldIndex(s("Wf"));
    const int place = ergeb.def().fieldIndex(s("GesegRang"));
    QString stored; // a boat without a place may have no result row
    ergeb.forEachId([&](store::RowId id) {
        if (ergeb.value(id, snr).toString().trimmed() == kMovedBoat && ergeb.value(id, wf).toInt() == 1)
            stored = ergeb.value(id, place).toString().trimmed();
    });
    return stored;
}

// Race 1 of class 1: the last boat is put on place 60 (the boats from there on move down one
// place), and the next step puts it back on the last place (they move up again).
void BM_StoreRankInsertion(benchmark::State& state)
{
    Programs& p = programs();
    p.openBoth();
    auto& page = p.window.showTab<entry::ui::ErgebnissePage>(TabId::Ergebnisse);
    Window::enter(page.findChild<QLineEdit*>(s("EdEKlNr")), s("1"), Qt::Key_Tab);
    Window::enter(page.findChild<QLineEdit*>(s("EdEWfNr")), s("1"), Qt::Key_Return);
    settle();
    store::DataModule& wdm = p.window.shell.dataModule();
    p.store.ergebnisse.EdEKlNrChange(s("1"));
    p.store.ergebnisse.EdEKlNrExit();
    p.store.ergebnisse.EdEWfNrChange(s("1"));
    p.store.ergebnisse.EdEWfNrExit();
    auto* sail = page.findChild<QLineEdit*>(s("EdESNr"));
    auto* rank = page.findChild<QLineEdit*>(s("EdERang"));
    const auto windowStep = [&](const QString& place) {
        Window::enter(sail, kMovedBoat, Qt::Key_Tab);
        QApplication::processEvents();
        Window::enter(rank, place, Qt::Key_Return);
    };
    const auto storeStep = [&](const QString& place) {
        p.store.ergebnisse.EdESNrChange(kMovedBoat);
        p.store.ergebnisse.searchSailNumber();
        p.store.ergebnisse.EdERangChange(place);
        if (!p.store.ergebnisse.postResult())
            fail("the store did not take the result");
    };
    // Every run starts with the boat on its last place.
    windowStep(kLastRank);
    storeStep(kLastRank);
    settle();
    SideBySide times(state);
    bool insert = true;
    for (auto _ : state) {
        const QString place = insert ? kInsertedRank : kLastRank;
        times.window([&] { windowStep(place); });
        times.store([&] { storeStep(place); });
        insert = !insert;
    }
    if (placeInRaceOne(wdm) != (insert ? kLastRank : kInsertedRank) ||
        placeInRaceOne(p.store.dm) != placeInRaceOne(wdm))
        fail("the window did not store the result");
}
BENCHMARK(BM_StoreRankInsertion)->UseManualTime()->Unit(benchmark::kMillisecond);

// Class 1 (about 134 boats, 15 races) scored on the Wertung tab.
void BM_ScoreClass(benchmark::State& state)
{
    Programs& p = programs();
    p.openBoth();
    auto& page = p.window.showTab<scoring::ui::WertungPage>(TabId::Wertung);
    SideBySide times(state);
    for (auto _ : state) {
        times.window([&] {
            Window::enter(page.classNumber(), s("1"), Qt::Key_Tab);
            QApplication::processEvents();
            QTest::mouseClick(page.startButton(), Qt::LeftButton);
        });
        times.store([&] {
            p.store.wertung.EdWeKlNrChange(s("1"));
            p.store.wertung.EdWeKlNrExit();
            p.store.wertung.WeStartClick();
        });
    }
    if (!p.window.form->wertung().lastRun())
        fail("the window did not score the class");
}
BENCHMARK(BM_ScoreClass)->UseManualTime()->Unit(benchmark::kMillisecond);

entry::ui::SeglerPage& seglerOfClass(Programs& p, const QString& choice)
{
    auto& page = p.window.showTab<entry::ui::SeglerPage>(TabId::Segler);
    Window::enter(page.findChild<QLineEdit*>(s("Ed2KlNr")), choice, Qt::Key_Return);
    settle();
    p.store.segler.Ed2KlNrExit(choice);
    return page;
}

// The Segler tab goes from class 1 to all classes ("A", 2,000 entries).
void BM_AllEntries(benchmark::State& state)
{
    Programs& p = programs();
    p.openBoth();
    auto& page = seglerOfClass(p, s("1"));
    auto* classEdit = page.findChild<QLineEdit*>(s("Ed2KlNr"));
    SideBySide times(state);
    for (auto _ : state) {
        times.window([&] { Window::enter(classEdit, s("A"), Qt::Key_Return); });
        if (page.grid()->model()->rowCount() != kEntries)
            fail("the window does not show all entries");
        times.store([&] {
            p.store.segler.Ed2KlNrExit(s("A"));
            benchmark::DoNotOptimize(p.store.dm.Segler().rowIds().size());
        });
        state.PauseTiming();
        seglerOfClass(p, s("1"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AllEntries)->UseManualTime()->Unit(benchmark::kMillisecond);

// All entries shown; a click on the sail number's column heading sorts them (the first sort
// after the class was chosen).
void BM_SortColumn(benchmark::State& state)
{
    Programs& p = programs();
    p.openBoth();
    SideBySide times(state);
    for (auto _ : state) {
        state.PauseTiming();
        auto& page = seglerOfClass(p, s("A"));
        QHeaderView* header = page.grid()->horizontalHeader();
        const auto* model = static_cast<const entry::EntryGridModel*>(page.grid()->model());
        const int column = model->columnOf(s("EdSNr"));
        if (column < 0)
            fail("no sail number column");
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        state.ResumeTiming();
        times.window([&] { QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at); });
        times.store([&] {
            p.store.segler.sortBySailNumber();
            benchmark::DoNotOptimize(p.store.dm.Segler().rowIds().size());
        });
    }
}
BENCHMARK(BM_SortColumn)->UseManualTime()->Unit(benchmark::kMillisecond);

// Ctrl+S after a change, on the Ergebnisse tab with a race loaded and all entries chosen on the
// Segler tab.
void BM_Save(benchmark::State& state)
{
    Programs& p = programs();
    p.openBoth();
    seglerOfClass(p, s("A"));
    auto& page = p.window.showTab<entry::ui::ErgebnissePage>(TabId::Ergebnisse);
    Window::enter(page.findChild<QLineEdit*>(s("EdEKlNr")), s("1"), Qt::Key_Tab);
    Window::enter(page.findChild<QLineEdit*>(s("EdEWfNr")), s("1"), Qt::Key_Return);
    settle();
    SideBySide times(state);
    for (auto _ : state) {
        p.window.shell.dataModule().markModified();
        p.store.dm.markModified();
        times.window([&] { p.window.trigger("ActFileSave"); });
        times.store([&] { p.store.group.save(); });
        if (p.window.shell.dataModule().isModified() || p.store.dm.isModified())
            fail("not saved");
    }
}
BENCHMARK(BM_Save)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
