/*
 * Checks the workspace that holds the shell's tabs: their fixed order and captions, the leave and
 * enter hooks around a switch, the switch mark, the optional Gruppen and Finale tabs that follow
 * the classes and the header, and how the file commands reach each tab. Recording tab presenters
 * are installed with setTab and write every hook into one shared string list, so a test can
 * compare the exact order of calls across tabs. Each test passes the workspace raw pointers to
 * local tabs and sets them back to nullptr before those locals go out of scope.
 */
#include "ShellFixture.h"

using namespace shell;
using shelltest::ShellFixture;

namespace {

// Turns a UTF-8 literal into a QString, so that captions and logged names compare exactly.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// A tab presenter that records its hooks and refuses to be left while told so.
struct RecordingTab : workspace::WorkspaceTab {
    // The log is held by reference, so the list must outlive the tab; several tabs share one list,
    // which records their calls relative to each other.
    explicit RecordingTab(QStringList& record, const char* caption)
        : log(record)
        , name(s(caption))
    {}
    QString caption() const override { return name; }
    // Every call is logged, a refused one too; while refuse is set it returns false, and the
    // switch then fails and the current tab stays.
    bool leave() override
    {
        log << name + s(" leave");
        return !refuse;
    }
    void enter() override { log << name + s(" enter"); }
    void groupOpened() override { log << name + s(" opened"); }
    void groupClosed() override { log << name + s(" closed"); }
    QStringList& log;
    QString name;
    bool refuse = false;
};

// A tab that records, besides, when the group's save asks it to finish its work and keep its choice.
struct SavingTab : RecordingTab {
    using RecordingTab::RecordingTab;
    // Only the three save-related hooks are added here; the four of RecordingTab still log as
    // before.
    void finishPendingWork() override { log << name + s(" finish"); }
    void rememberSelection() override { log << name + s(" remember"); }
    void restoreSelection() override { log << name + s(" restore"); }
};

class WorkspaceTest : public ShellFixture {
protected:
    // Inserts a class with its group-scoring flag in GR_Wert and its final flag in ReserveB, then
    // reloads the class settings from Klass, so that updateOptionalTabs judges by the new class.
    void addClass(int number, bool groupScoring, bool final)
    {
        store::View& k = shell.dataModule().Klassen();
        ASSERT_TRUE(k.insert());
        k.setValue(s("KlNr"), number);
        k.setValue(s("KlName"), s("Klasse"));
        k.setValue(s("GR_Wert"), groupScoring);
        k.setValue(s("ReserveB"), final);
        ASSERT_TRUE(k.post());
        shell.dataModule().classSettings().load(shell.dataModule().Klass());
    }
};

// All eleven tabs have a caption in this order. Without classes that need them, Gruppen and Finale
// are hidden, and a hidden tab cannot be switched to: switchTo returns false.
TEST_F(WorkspaceTest, TabsInOrderWithGruppenAndFinaleHidden)
{
    QStringList captions;
    for (const TabId id : kAllTabs)
        captions << tabCaption(id);
    EXPECT_EQ(captions,
              (QStringList{s("Klassen"), s("Segler"), s("Gruppen"), s("Finale"), s("Ergebnisse"), s("Wertung"),
                           s("Wf-Protokoll"), s("Drucken"), s("Stammdaten"), s("Clubs"), s("Boote")}));
    Workspace& w = shell.workspace();
    EXPECT_EQ(w.current(), TabId::Klassen);
    EXPECT_FALSE(w.isVisible(TabId::Gruppen));
    EXPECT_FALSE(w.isVisible(TabId::Finale));
    EXPECT_FALSE(w.switchTo(TabId::Finale));
}

// Expected log: Segler entered, its refused leave, its second leave that passes, then Wertung
// entered. The refused attempt fires switchRefused once and leaves the switch mark cleared.
TEST_F(WorkspaceTest, ARefusingTabKeepsTheUserAndTheOthersRunInOrder)
{
    QStringList log;
    RecordingTab segler(log, "Segler");
    RecordingTab wertung(log, "Wertung");
    Workspace& w = shell.workspace();
    w.setTab(TabId::Segler, &segler);
    w.setTab(TabId::Wertung, &wertung);
    int refused = 0;
    QObject::connect(&w, &Workspace::switchRefused, [&] { ++refused; });

    ASSERT_TRUE(w.switchTo(TabId::Segler));
    segler.refuse = true;
    EXPECT_FALSE(w.switchTo(TabId::Wertung));
    EXPECT_EQ(w.current(), TabId::Segler);
    EXPECT_EQ(refused, 1);
    EXPECT_FALSE(w.tabSwitching());
    segler.refuse = false;
    ASSERT_TRUE(w.switchTo(TabId::Wertung));
    EXPECT_EQ(log, (QStringList{s("Segler enter"), s("Segler leave"), s("Segler leave"), s("Wertung enter")}));
    // The local tabs are removed before they are destroyed at the end of the test.
    w.setTab(TabId::Segler, nullptr);
    w.setTab(TabId::Wertung, nullptr);
}

TEST_F(WorkspaceTest, TheSwitchMarkIsSetWhileLeavingAndClearedOnEntering)
{
    // duringEnter starts as true, so a false value afterwards proves that enter ran and saw the
    // mark already cleared, rather than merely the default.
    struct Probe : workspace::WorkspaceTab {
        Workspace* w = nullptr;
        bool duringLeave = false;
        bool duringEnter = true;
        QString caption() const override { return s("Ergebnisse"); }
        bool leave() override
        {
            duringLeave = w->tabSwitching();
            return true;
        }
        void enter() override { duringEnter = w->tabSwitching(); }
    } probe;
    Workspace& w = shell.workspace();
    probe.w = &w;
    w.setTab(TabId::Ergebnisse, &probe);
    ASSERT_TRUE(w.switchTo(TabId::Ergebnisse));
    EXPECT_FALSE(probe.duringEnter);
    ASSERT_TRUE(w.switchTo(TabId::Drucken));
    EXPECT_TRUE(probe.duringLeave);
    w.setTab(TabId::Ergebnisse, nullptr);
}

// A class row left in insert mode is posted by the workspace's own rule for leaving Klassen:
// afterwards the view no longer edits, class 4 is in the class settings and the group counts as
// modified.
TEST_F(WorkspaceTest, BuiltInRulesPostAPendingClassWhenKlassenIsLeft)
{
    shell.trigger(s("ActFileNew"));
    store::View& k = shell.dataModule().Klassen();
    ASSERT_TRUE(k.insert());
    k.setValue(s("KlNr"), 4);
    k.setValue(s("KlName"), s("Optimist"));
    ASSERT_TRUE(shell.workspace().switchTo(TabId::Segler));
    EXPECT_FALSE(k.isEditing());
    EXPECT_TRUE(shell.dataModule().classSettings().isDefined(4));
    EXPECT_TRUE(shell.fileGroup().isModified());
}

// Class 1 scores in groups, so Gruppen appears; class 2 has a final, so Finale appears as well.
TEST_F(WorkspaceTest, OptionalTabsFollowTheClassesAndTheGroup)
{
    shell.trigger(s("ActFileNew"));
    Workspace& w = shell.workspace();
    addClass(1, true, false);
    w.updateOptionalTabs();
    EXPECT_TRUE(w.isVisible(TabId::Gruppen));
    EXPECT_FALSE(w.isVisible(TabId::Finale));
    addClass(2, false, true);
    w.updateOptionalTabs();
    EXPECT_TRUE(w.isVisible(TabId::Finale));

    // Once the final race has been scored, group scoring is over.
    store::View& header = shell.dataModule().Regatta();
    ASSERT_TRUE(header.edit());
    header.setValue(s("ResB4"), true);
    ASSERT_TRUE(header.post());
    // The || lets the assert pass whether or not the header change already hid Gruppen; after the
    // update it is hidden and the current tab falls back to Klassen.
    ASSERT_TRUE(w.switchTo(TabId::Gruppen) || !w.isVisible(TabId::Gruppen));
    w.updateOptionalTabs();
    EXPECT_FALSE(w.isVisible(TabId::Gruppen));
    EXPECT_EQ(w.current(), TabId::Klassen);

    ASSERT_TRUE(w.switchTo(TabId::Finale));
    testsupport::ScriptedPrompter& p = prompter;
    // Close asks about the unsaved changes; the queued No answers that question, and once the
    // group is closed Finale is hidden and Klassen is current again.
    p.queue(platform::Answer::No);
    shell.trigger(s("ActFileClose"));
    EXPECT_FALSE(w.isVisible(TabId::Finale));
    EXPECT_EQ(w.current(), TabId::Klassen);
}

// Starting on Drucken shows that opening a group moves the current tab back to Klassen.
TEST_F(WorkspaceTest, OpeningAGroupTellsEveryTabAndShowsKlassen)
{
    QStringList log;
    RecordingTab klassen(log, "Klassen");
    Workspace& w = shell.workspace();
    w.setTab(TabId::Klassen, &klassen);
    ASSERT_TRUE(w.switchTo(TabId::Drucken));
    log.clear();
    shell.trigger(s("ActFileNew"));
    EXPECT_EQ(w.current(), TabId::Klassen);
    ASSERT_TRUE(log.contains(s("Klassen opened")));
    // Nothing may follow enter in the log, and groupOpened comes before it.
    EXPECT_EQ(log.mid(log.indexOf(s("Klassen opened"))), (QStringList{s("Klassen opened"), s("Klassen enter")}));
    log.clear();
    shell.trigger(s("ActFileClose"));
    // Closing calls only groupClosed on the tab: no leave and no enter.
    EXPECT_EQ(log, QStringList{s("Klassen closed")});
    w.setTab(TabId::Klassen, nullptr);
}

// The file commands reach a tab through the workspace only: before every save, close and open it
// hands over its pending work, and around the reopen of tables it keeps its choice.
TEST_F(WorkspaceTest, FileCommandsAskEveryTabToFinishAndKeepItsChoice)
{
    QStringList log;
    SavingTab ergebnisse(log, "Ergebnisse");
    SavingTab protocol(log, "Wf");
    Workspace& w = shell.workspace();
    w.setTab(TabId::Ergebnisse, &ergebnisse);
    w.setTab(TabId::WfProtokoll, &protocol);
    // savedGroup's save must have asked both tabs to finish their pending work.
    savedGroup();
    EXPECT_TRUE(log.contains(s("Ergebnisse finish")));
    EXPECT_TRUE(log.contains(s("Wf finish")));
    log.clear();
    // The shell is used through its store::GroupHooks interface; each call is passed to every tab
    // in tab order, Ergebnisse before WfProtokoll.
    store::GroupHooks& hooks = shell;
    hooks.rememberSelections();
    hooks.restoreSelections();
    EXPECT_EQ(log, (QStringList{s("Ergebnisse remember"), s("Wf remember"), s("Ergebnisse restore"), s("Wf restore")}));
    log.clear();
    shell.trigger(s("ActFileClose"));
    // On close, both tabs finish their work first, before either is told that the group is closed.
    EXPECT_EQ(log.mid(0, 2), (QStringList{s("Ergebnisse finish"), s("Wf finish")}));
    EXPECT_TRUE(log.contains(s("Ergebnisse closed")));
    w.setTab(TabId::Ergebnisse, nullptr);
    w.setTab(TabId::WfProtokoll, nullptr);
}

} // namespace
