/*
 * Exercises the journal, which records the changes to a group's tables as titled actions, and
 * History, which undoes, redoes and restores those actions. The JournalTest fixture joins a
 * DataModule to a FileGroup in a temporary folder. A stepped clock supplies the action times, and
 * a scripted prompter and scripted file dialogs answer from queues filled before each call that
 * asks. Most tests start from makeSavedGroup and compare whole tables through snapshot(), so undo
 * and redo must bring back row ids as well as values. Other tests cover the question before
 * undoing an older action, rescoring hints, the journal file following save, copy and delete,
 * damaged journals, and a child process killed in the middle of an action.
 */
#include "ScriptedFileDialogs.h"
#include "ScriptedPrompter.h"
#include "store/FileGroup.h"
#include "store/History.h"
#include "store/JournalText.h"
#include "store/Keys.h"
#include "store/Schema.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace store;
using platform::Answer;
using testsupport::ScriptedFileDialogs;
using testsupport::ScriptedPrompter;

namespace {

// A clock that stands still until advance() moves it. Action times are therefore predictable, and
// the restore test works out its target time from now().
class SteppedClock : public platform::Clock {
public:
    QDateTime now() const override { return m_now; }
    void advance(int seconds) { m_now = m_now.addSecs(seconds); }
    QDateTime m_now{QDate(2026, 6, 13), QTime(9, 0)};
};

// Every row of the group's tables, one line a row: table, row id and the values as text.
using Snapshot = std::string;

// Each value is normalized by its field and joined with '|'. Trailing empty values are trimmed so
// rows read compactly. The row id is part of every line, so two states only compare equal if the
// rows also keep their ids. Closed tables are skipped.
Snapshot snapshot(DataModule& dm)
{
    QStringList lines;
    for (const TableId id : DataModule::groupTables()) {
        const Table& table = dm.table(id);
        if (!table.isOpen())
            continue;
        table.forEachId([&](RowId row) {
            QStringList values;
            for (int f = 0; f < table.def().fieldCount(); ++f)
                values << normalizeValue(table.def().fields[static_cast<size_t>(f)], table.value(row, f)).toString();
            while (!values.isEmpty() && values.last().isEmpty())
                values.removeLast();
            lines << QStringLiteral("%1 #%2: %3").arg(table.name()).arg(row).arg(values.join(QLatin1Char('|')));
        });
    }
    return lines.join(QLatin1Char('\n')).toStdString() + "\n";
}

// Builds the entry key for a sail number and class with the nation fixed to GER. The same key is
// used for the Segler rows and for the Ergeb lookups, so the two always agree.
QString ssnr(const char* sail, int pkl)
{
    return keys::buildSSNr(QString::fromLatin1(sail), QStringLiteral("GER"), pkl);
}

class JournalTest : public ::testing::Test {
protected:
    // group takes dm, prompter, dialogs and report, which are declared before it and so are
    // constructed first. Moving group above them would hand it objects that are not yet built.
    JournalTest()
        : report(prompter)
        , group(dm, prompter, dialogs, report)
    {
        // Every path the tests build with path() lies in dir, so the group's files go away with
        // the temporary folder.
        group.setWorkingFolder(dir.path());
        dm.journal().setClock(&clock);
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Posts a scored ("J") class through the Klassen view. An ASSERT failure here only returns
    // from this helper, which is why the caller at the action loop checks HasFatalFailure.
    void addClass(int number)
    {
        View& k = dm.Klassen();
        ASSERT_TRUE(k.insert());
        k.setValue(QStringLiteral("KlNr"), number);
        k.setValue(QStringLiteral("KlName"), QStringLiteral("Klasse %1").arg(number));
        k.setValue(QStringLiteral("Gewert_Ok"), QStringLiteral("J"));
        ASSERT_TRUE(k.post());
        // Reloads classSettings from Klass() after each post so that it includes the new class;
        // the scoring test later reads classSettings()[1].
        dm.classSettings().load(dm.Klass());
    }

    // SSNr is built from the same sail, nation and class that go into SNr, Nat and PKl, so the key
    // and the fields match.
    void addEntry(const char* sail, int pkl)
    {
        View& s = dm.Segler();
        ASSERT_TRUE(s.insert());
        s.setValue(QStringLiteral("SSNr"), ssnr(sail, pkl));
        s.setValue(QStringLiteral("SNr"), QString::fromLatin1(sail));
        s.setValue(QStringLiteral("Nat"), QStringLiteral("GER"));
        s.setValue(QStringLiteral("PKl"), QString::number(pkl));
        ASSERT_TRUE(s.post());
    }

    // A result row of an entry in a race, written as the result entry writes it.
    void setResult(const char* sail, int pkl, int race, const QString& rank, const QString& code)
    {
        // If a row for (entry, race) already exists, only GesegRang and DNF are replaced and the
        // row keeps its id. Moving ranks over three calls is therefore recorded as updates, not as
        // a delete followed by an insert.
        Table& ergeb = dm.table(TableId::Ergeb);
        const auto& d = ergeb.def();
        const auto id = ergeb.findKey({ssnr(sail, pkl), race});
        if (id) {
            ergeb.updateFields(
                *id, {{d.fieldIndex(QStringLiteral("GesegRang")), rank}, {d.fieldIndex(QStringLiteral("DNF")), code}});
            return;
        }
        // A new row leaves every field not set below at its default. Wfx and Wf both get the race
        // number.
        Row row(static_cast<size_t>(d.fieldCount()));
        row[static_cast<size_t>(d.fieldIndex(QStringLiteral("SSNr")))] = ssnr(sail, pkl);
        row[static_cast<size_t>(d.fieldIndex(QStringLiteral("Wfx")))] = race;
        row[static_cast<size_t>(d.fieldIndex(QStringLiteral("Wf")))] = race;
        row[static_cast<size_t>(d.fieldIndex(QStringLiteral("Nat")))] = QStringLiteral("GER");
        row[static_cast<size_t>(d.fieldIndex(QStringLiteral("SNr")))] = QString::fromLatin1(sail);
        row[static_cast<size_t>(d.fieldIndex(QStringLiteral("GesegRang")))] = rank;
        row[static_cast<size_t>(d.fieldIndex(QStringLiteral("DNF")))] = code;
        ergeb.insert(row);
    }

    // A saved group "Regatta.R04" with class 1 and three entries; open, not modified, journal
    // holding the actions that made it.
    void makeSavedGroup()
    {
        group.newGroup();
        addClass(1);
        addEntry("101", 1);
        addEntry("102", 1);
        addEntry("103", 1);
        // saveAs asks the file dialog for a name, so the answer is queued first.
        dialogs.queue(path("Regatta.R04"));
        ASSERT_TRUE(group.saveAs());
        // Drops the prompter messages from the setup, so each test sees only its own.
        prompter.clear();
    }

    // Undoes every action after the one given (all when 0).
    int undoAll(long long after = 0)
    {
        // Goes backwards from the newest action and stops at the first action whose id is at or
        // below after. The answer callback always says no, so an undo that asks a question is not
        // done and fails the EXPECT. Example: with after = 5 and actions 6 to 17 recorded, the
        // result is 12 steps.
        History history(dm);
        int steps = 0;
        while (history.nextUndo() && history.nextUndo()->id > after) {
            const auto outcome = history.undo([](const QString&) { return false; });
            EXPECT_TRUE(outcome.done) << outcome.message.toStdString();
            if (!outcome.done)
                break;
            ++steps;
        }
        return steps;
    }

    int redoAll()
    {
        History history(dm);
        int steps = 0;
        // Redoes until History offers nothing more; it stops early, and flags the failure, if a
        // redo is not done.
        while (history.nextRedo()) {
            const auto outcome = history.redo([](const QString&) { return false; });
            EXPECT_TRUE(outcome.done) << outcome.message.toStdString();
            if (!outcome.done)
                break;
            ++steps;
        }
        return steps;
    }

    // dir is the first member, so the folder exists before the group works in it and is destroyed
    // last.
    QTemporaryDir dir;
    DataModule dm;
    SteppedClock clock;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    platform::ErrorReport report;
    FileGroup group;
};

} // namespace

// Actions of every kind the store knows: posts and deletes through views, a key change, bulk work
// in a transaction, writes outside any named action, and an action whose transaction failed
// half-way. Undoing them all gives back every table as it was, row ids included; redoing them all
// gives back the state after them; both again after the group was saved, closed and opened.
TEST_F(JournalTest, UndoingEveryActionGivesBackEveryTableAndRedoGivesBackTheEnd)
{
    makeSavedGroup();
    // start is taken after the saved setup, and before marks the last setup action.
    // undoAll(before) therefore takes back only the actions below and never the setup.
    const Snapshot start = snapshot(dm);
    const long long before = dm.journal().lastActionId();
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"class added", [&] { addClass(2); }},
        {"class renamed",
         [&] {
             ASSERT_TRUE(dm.Klassen().locate(QStringLiteral("KlNr"), 2));
             ASSERT_TRUE(dm.Klassen().edit());
             dm.Klassen().setValue(QStringLiteral("KlName"), QStringLiteral("Laser"));
             ASSERT_TRUE(dm.Klassen().post());
         }},
        {"entry added", [&] { addEntry("204", 2); }},
        {"results with a rank moved",
         [&] {
             // The scope joins the three result writes into one action, so a single undo takes
             // back all three.
             ActionScope scope(&dm.journal(), QStringLiteral("Ergebnis gespeichert"));
             setResult("101", 1, 1, QStringLiteral("1"), QString());
             setResult("102", 1, 1, QStringLiteral("2"), QString());
             setResult("103", 1, 1, QStringLiteral("3"), QString());
         }},
        {"rank inserted",
         [&] {
             // Reorders the same three rows; each is an update of a row that already exists.
             ActionScope scope(&dm.journal(), QStringLiteral("Ergebnis gespeichert"));
             setResult("103", 1, 1, QStringLiteral("1"), QString());
             setResult("101", 1, 1, QStringLiteral("2"), QString());
             setResult("102", 1, 1, QStringLiteral("3"), QString());
         }},
        {"result to a code",
         [&] {
             ActionScope scope(&dm.journal(), QStringLiteral("Ergebnis gespeichert"));
             setResult("102", 1, 1, QString(), QStringLiteral("DNF"));
         }},
        {"entry key changed (sail number)",
         [&] {
             // Changes the key field itself. The undo must find the row under its new key and put
             // the old key back.
             ActionScope scope(&dm.journal(), QStringLiteral("Segelnummer geändert"));
             Table& s = dm.table(TableId::Segler);
             const auto id = s.findKey({ssnr("204", 2)});
             ASSERT_TRUE(id);
             s.updateFields(*id, {{s.def().fieldIndex(QStringLiteral("SSNr")), ssnr("205", 2)},
                                  {s.def().fieldIndex(QStringLiteral("SNr")), QStringLiteral("205")}});
         }},
        {"bulk edit in one transaction",
         [&] {
             ActionScope scope(&dm.journal(), QStringLiteral("Mehrere Meldungen geändert"));
             Table& s = dm.table(TableId::Segler);
             Table& k = dm.table(TableId::Klassen);
             // One transaction spans two tables. Its commit comes before the scope ends, so the
             // action holds the changes to both tables.
             Transaction tx({&s, &k});
             s.forEachId([&](RowId id) {
                 s.updateFields(id, {{s.def().fieldIndex(QStringLiteral("Sonstiges")), QStringLiteral("Stapel")}});
             });
             k.forEachId([&](RowId id) {
                 k.updateFields(id, {{k.def().fieldIndex(QStringLiteral("Gewert_Ok")), QStringLiteral("N")}});
             });
             tx.commit();
         }},
        {"protocol added",
         [&] {
             ActionScope scope(&dm.journal(), QStringLiteral("Protokoll angelegt"));
             Table& wf = dm.table(TableId::Wf);
             Row row(static_cast<size_t>(wf.def().fieldCount()));
             row[0] = keys::buildKlWf(1, QStringLiteral("1"), QLatin1Char('G'), 1);
             row[1] = QStringLiteral("1");
             row[2] = QStringLiteral("1");
             row[3] = QStringLiteral("Gültige Wf");
             wf.insert(row);
         }},
        {"a failed transaction keeps only what stayed stored",
         [&] {
             // The entry is posted and stays. The result row is written inside a transaction that
             // is left by the exception without a commit. The count of Ergeb rows further down
             // shows that this row is not kept.
             ActionScope scope(&dm.journal(), QStringLiteral("Halb gescheitert"));
             addEntry("301", 1);
             try {
                 Transaction tx({&dm.table(TableId::Ergeb)});
                 setResult("301", 1, 1, QStringLiteral("4"), QString());
                 throw StoreError(QStringLiteral("abgebrochen"));
             } catch (const StoreError&) {
             }
         }},
        {"entry deleted",
         [&] {
             // Restricts the Segler view to class 1, and locate then searches those entries for
             // sail 101.
             dm.filterEntriesByClass(dm.Segler(), 1);
             ASSERT_TRUE(dm.Segler().locate(QStringLiteral("SNr"), QStringLiteral("101")));
             ASSERT_TRUE(dm.Segler().remove());
         }},
        {"header changed", [&] {
             ASSERT_TRUE(dm.Regatta().edit());
             dm.Regatta().setValue(QStringLiteral("RegName"), QStringLiteral("Herbstpokal"));
             ASSERT_TRUE(dm.Regatta().post());
         }}};
    for (const auto& [name, act] : actions) {
        SCOPED_TRACE(name);
        // Each action gets its own time, 60 seconds after the previous one.
        clock.advance(60);
        act();
        // An ASSERT inside a lambda only returns from the lambda, so the loop checks for a fatal
        // failure and stops here.
        ASSERT_FALSE(HasFatalFailure());
    }
    // Saving counts the entries of each class: upkeep, undone and redone with the action before it.
    group.save();
    const Snapshot end = snapshot(dm);
    ASSERT_NE(start, end);
    // Three result rows remain: those of entries 101, 102 and 103 in race 1.
    EXPECT_EQ(dm.table(TableId::Ergeb).rowCount(), 3) << "the failed transaction's result row is not kept";
    // 12 actions were run. Each undo or redo step must match exactly one of them, including the
    // upkeep that the save joined to the last action.
    const int count = static_cast<int>(actions.size());

    EXPECT_EQ(undoAll(before), count);
    EXPECT_EQ(snapshot(dm), start);
    EXPECT_EQ(redoAll(), count);
    EXPECT_EQ(snapshot(dm), end);

    // Saves, closes and reopens the group. The journal read back from the file must give the same
    // states and step counts as before.
    group.save();
    group.close();
    ASSERT_TRUE(group.openFile(path("Regatta.R04")));
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(snapshot(dm), end);
    EXPECT_EQ(undoAll(before), count);
    EXPECT_EQ(snapshot(dm), start);
    EXPECT_EQ(redoAll(), count);
    EXPECT_EQ(snapshot(dm), end);
    // No action may be left open once everything has been undone and redone.
    EXPECT_TRUE(dm.journal().incompleteActions().empty());
}

TEST_F(JournalTest, UndoAndRedoAreActionsOfTheirOwnAndANewActionEndsTheRedo)
{
    makeSavedGroup();
    History history(dm);
    addClass(2);
    const auto never = [](const QString&) { return false; };
    // The undo and the redo are recorded as actions of their own; the titles checked at the end
    // show this.
    ASSERT_TRUE(history.undo(never).done);
    ASSERT_TRUE(history.nextRedo());
    EXPECT_EQ(history.nextRedo()->title, QStringLiteral("Klasse gespeichert"));
    ASSERT_TRUE(history.redo(never).done);
    EXPECT_FALSE(history.nextRedo());
    ASSERT_TRUE(history.undo(never).done);
    // After the new action there is nothing left to redo, and redo answers with its message
    // instead.
    addClass(3); // a new action: what was undone stays undone
    EXPECT_FALSE(history.nextRedo());
    EXPECT_EQ(history.redo(never).message, QStringLiteral("Es gibt nichts zu wiederholen."));

    const auto all = dm.journal().actions();
    ASSERT_GE(all.size(), 4u);
    QStringList titles;
    // The last four actions, oldest first: undo, redo, undo, then the new class.
    for (auto a = all.end() - 4; a != all.end(); ++a)
        titles << a->title;
    EXPECT_EQ(titles,
              QStringList({QStringLiteral("Rückgängig: Klasse gespeichert"),
                           QStringLiteral("Wiederholen: Klasse gespeichert"),
                           QStringLiteral("Rückgängig: Klasse gespeichert"), QStringLiteral("Klasse gespeichert")}));
    // The station recorded for the new action is the local one.
    EXPECT_EQ(all.back().station, Journal::localStation());
}

// Taking back an older action whose rows were changed since asks first; "Nein" changes nothing.
TEST_F(JournalTest, UndoOfAnOlderActionAsksWhenItsRowsChangedSince)
{
    makeSavedGroup();
    History history(dm);
    {
        ActionScope scope(&dm.journal(), QStringLiteral("Ergebnis gespeichert"));
        // First action: inserts the result row of race 2 with rank 5.
        setResult("101", 1, 2, QStringLiteral("5"), QString());
    }
    const long long first = dm.journal().lastActionId();
    {
        ActionScope scope(&dm.journal(), QStringLiteral("Ergebnis gespeichert"));
        // Second action: changes the same row to DNF. The first action is therefore no longer the
        // latest to touch this row.
        setResult("101", 1, 2, QString(), QStringLiteral("DNF"));
    }
    const Snapshot after = snapshot(dm);
    QStringList asked;
    // The first pass answers no: the undo is refused, one question has been asked and the tables
    // are unchanged. The second pass answers yes and asks again, so asked, which collects both
    // passes, reaches 2.
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "Ja" : "Nein");
        const auto outcome = history.undoAction(first, [&](const QString& q) {
            asked << q;
            return answer;
        });
        EXPECT_EQ(outcome.done, answer) << outcome.message.toStdString();
        ASSERT_EQ(asked.size(), answer ? 2 : 1);
        // The question names the entry and the race of the row that was changed since.
        EXPECT_TRUE(asked.last().contains(QStringLiteral("GER 101, Wf 2"))) << asked.last().toStdString();
        if (!answer) {
            EXPECT_EQ(snapshot(dm), after);
        }
    }
    // The entry's result row of race 2 is gone with the undo of its insert.
    EXPECT_FALSE(dm.table(TableId::Ergeb).findKey({ssnr("101", 1), 2}));
}

TEST_F(JournalTest, UndoingResultsAsksForANewScoringRunUndoingAScoringRunDoesNot)
{
    makeSavedGroup();
    History history(dm);
    const auto never = [](const QString&) { return false; };
    Table& klassen = dm.table(TableId::Klassen);
    // Gewert_Ok holds the class's scored flag, "J" or "N".
    const int scored = klassen.def().fieldIndex(QStringLiteral("Gewert_Ok"));
    const RowId class1 = *klassen.findKey({QVariant(1)});
    {
        ActionScope scope(&dm.journal(), QStringLiteral("Ergebnis gespeichert"));
        setResult("101", 1, 1, QStringLiteral("1"), QString());
    }
    const long long result = dm.journal().lastActionId();
    {
        // A scoring run writes the points and marks the class scored.
        ActionScope scope(&dm.journal(), QStringLiteral("Wertung Klasse 1"));
        // The run first sets the flag to "N", writes the points and sets it back to "J". Undoing
        // the run therefore returns the flag to its value before the run, "J", which addClass set.
        klassen.updateFields(class1, {{scored, QStringLiteral("N")}});
        Table& ergeb = dm.table(TableId::Ergeb);
        ergeb.updateFields(*ergeb.findKey({ssnr("101", 1), 1}),
                           {{ergeb.def().fieldIndex(QStringLiteral("WfPkt")), QStringLiteral("1")}});
        klassen.updateFields(class1, {{scored, QStringLiteral("J")}});
    }
    const long long run = dm.journal().lastActionId();
    auto outcome = history.undoAction(run, never);
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();
    // Undoing a scoring run leaves no class that needs scoring.
    EXPECT_TRUE(outcome.classesToScore.empty());
    EXPECT_EQ(klassen.value(class1, scored).toString(), QStringLiteral("J"));

    outcome = history.undoAction(result, never);
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();
    // Undoing the result of class 1 names that class for a new scoring run. It also says so in the
    // message and clears the scored flag in classSettings.
    EXPECT_EQ(outcome.classesToScore, std::set<int>{1});
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("Klasse 1 haben sich geändert")))
        << outcome.message.toStdString();
    EXPECT_FALSE(dm.classSettings()[1].scored);
}

TEST_F(JournalTest, RestoreBringsBackTheStateOfATimeAsOneUndoableAction)
{
    makeSavedGroup();
    History history(dm);
    // The 600 seconds put class 2 well after the saved setup.
    clock.advance(600);
    addClass(2);
    // between lies 30 seconds after class 2 was added and 30 seconds before the entry, so
    // restoring to it keeps class 2 and drops the entry and its result.
    const QDateTime between = clock.now().addSecs(30);
    const Snapshot atThatTime = snapshot(dm);
    clock.advance(60);
    addEntry("205", 2);
    clock.advance(60);
    {
        ActionScope scope(&dm.journal(), QStringLiteral("Ergebnis gespeichert"));
        setResult("205", 2, 1, QStringLiteral("1"), QString());
    }
    const Snapshot latest = snapshot(dm);

    const auto outcome = history.restore(between);
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();
    EXPECT_EQ(snapshot(dm), atThatTime);
    ASSERT_TRUE(history.nextUndo());
    // The restore is one new action, and its title carries the time that was restored.
    EXPECT_EQ(history.nextUndo()->title, QStringLiteral("Stand vom 13.06.2026 09:10:30 wiederhergestellt"));
    // One undo takes the whole restore back to the latest state.
    ASSERT_TRUE(history.undo([](const QString&) { return false; }).done);
    EXPECT_EQ(snapshot(dm), latest);
    // A time an hour after the last action is not done.
    EXPECT_FALSE(history.restore(clock.now().addSecs(3600)).done);
}

TEST_F(JournalTest, DescriptionsNameTheBoatTheRaceAndTheResult)
{
    // Builds a JournalChange from the table name, the key, the kind of change and the changed
    // fields (field index, old value, new value).
    const auto change = [](const char* table, QString key, ChangeKind kind, std::vector<FieldChange> fields) {
        JournalChange c;
        c.table = QString::fromLatin1(table);
        c.key = std::move(key);
        c.kind = kind;
        c.fields = std::move(fields);
        return c;
    };
    const auto& e = schema::ergeb();
    const int rank = e.fieldIndex(QStringLiteral("GesegRang"));
    const int code = e.fieldIndex(QStringLiteral("DNF"));
    const QString entryKey = keys::buildSSNr(QStringLiteral("4719"), QStringLiteral("GER"), 3);
    // The result key is the entry key and race 3 joined by the character shown.
    const QString resultKey = entryKey + QChar(0x1f) + QStringLiteral("3");
    const struct {
        JournalChange change;
        const char* text;
        int klass;
        int race;
    } cases[] = {
        {change("Ergeb", resultKey, ChangeKind::Update,
                {{rank, QStringLiteral("5"), QVariant()}, {code, QVariant(), QStringLiteral("DNF")}}),
         "GER 4719, Wf 3: Rang 5 → DNF", 3, 3},
        {change("Ergeb", resultKey, ChangeKind::Update, {{rank, QStringLiteral("5"), QStringLiteral("2")}}),
         "GER 4719, Wf 3: Rang 5 → Rang 2", 3, 3},
        {change("Segler", entryKey, ChangeKind::Insert, {}), "GER 4719: Meldung angelegt", 3, 0},
        {change("Segler", entryKey, ChangeKind::Update, {{4, QStringLiteral("Wind"), QStringLiteral("Welle")}}),
         "GER 4719: YachtName Wind → Welle", 3, 0},
        {change("Klassen", QStringLiteral("2"), ChangeKind::Delete, {}), "Klasse 2: Klasse gelöscht", 2, 0},
        {change("Wf", QStringLiteral("0304G1"), ChangeKind::Insert, {}),
         "Klasse 3, Wf 4 (Protokoll): Protokoll angelegt", 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(journaltext::actionText({c.change}), QString::fromUtf8(c.text));
        EXPECT_EQ(journaltext::classOf(c.change), c.klass);
        EXPECT_EQ(journaltext::raceOf(c.change), c.race);
    }
    // Several changes are described by the first one plus the count of the others.
    EXPECT_EQ(journaltext::actionText({cases[0].change, cases[1].change, cases[2].change}),
              QStringLiteral("GER 4719, Wf 3: Rang 5 → DNF und 2 weitere Änderungen"));
}

// "Nein" at close drops the actions with the changes; Save As, the copy and the delete of a group
// take its journal along; a group without journal starts one without a word.
TEST_F(JournalTest, TheJournalGoesWithTheGroupFiles)
{
    makeSavedGroup();
    // After the first save the journal file Regatta.J04 sits next to Regatta.R04.
    ASSERT_TRUE(QFileInfo::exists(path("Regatta.J04")));
    History history(dm);
    // The last action at the time of the save.
    const long long saved = history.nextUndo()->id;
    addClass(2);
    // Answers no to saving at close. The class 2 action goes with the discarded changes, so after
    // reopening the newest action is again the saved one.
    prompter.queue(Answer::No);
    group.close();
    ASSERT_TRUE(group.openFile(path("Regatta.R04")));
    ASSERT_TRUE(history.nextUndo());
    EXPECT_EQ(history.nextUndo()->id, saved) << history.nextUndo()->title.toStdString();

    addClass(3);
    dialogs.queue(path("Kopie.R04"));
    // Save As under a new name must keep the journal with the group; the file checks below show
    // where the journal files end up.
    ASSERT_TRUE(group.saveAs());
    EXPECT_TRUE(QFileInfo::exists(path("KopieJ.db")));
    EXPECT_FALSE(QFileInfo::exists(path("RegattaJ.db")));
    const long long last = dm.journal().lastActionId();
    group.close();
    ASSERT_TRUE(group.openFile(path("Kopie.R04")));
    // The last action id survives closing and reopening the copy.
    EXPECT_EQ(dm.journal().lastActionId(), last);
    group.close();

    // copyGroup asks for the source first and then for the target.
    dialogs.queue(path("Kopie.R04"));
    dialogs.queue(path("Zweite.R04"));
    group.copyGroup();
    EXPECT_TRUE(QFileInfo::exists(path("Zweite.J04")));
    dialogs.queue(path("Zweite.R04"));
    // deleteGroup asks for the group and then for a confirmation; every Zweite file, the journal
    // included, must be gone.
    prompter.queue(Answer::Yes);
    group.deleteGroup();
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("Zweite*")}).isEmpty());

    // With the journal removed, opening gives no message, no history and the saved tables: classes
    // 1 and 3.
    QFile::remove(path("Kopie.J04"));
    prompter.clear();
    ASSERT_TRUE(group.openFile(path("Kopie.R04")));
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_FALSE(history.nextUndo());
    EXPECT_EQ(dm.table(TableId::Klassen).rowCount(), 2);
}

// A journal that cannot be read never stops the group from opening: a message, a new journal, the
// tables as they were.
TEST_F(JournalTest, ADamagedJournalIsReplacedAndTheTablesOpenAsAlways)
{
    makeSavedGroup();
    addClass(2);
    group.save();
    group.close();
    QFile journal(path("Regatta.J04"));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QByteArray good = journal.readAll();
    journal.close();
    // The file must be longer than 4096 bytes so that the scrambled copy changes bytes while its
    // first 4096 stay as they were.
    ASSERT_GT(good.size(), 4096);
    QByteArray pagesScrambled = good;
    // Overwrites every seventh byte from offset 4096 onwards.
    for (qsizetype i = 4096; i < pagesScrambled.size(); i += 7)
        pagesScrambled[i] = static_cast<char>(0x5a);
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"text", QByteArray("kein Protokoll\n")},
        {"half a journal", good.left(good.size() / 2)},
        {"pages scrambled", pagesScrambled},
        {"empty", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the journal file and then opens the group. The open must succeed with
        // exactly one message, keep the saved 2 classes and 3 entries, and start an empty history
        // that the next action fills.
        QFile::remove(path("Regatta.J04"));
        QFile file(path("Regatta.J04"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        prompter.clear();
        ASSERT_TRUE(group.openFile(path("Regatta.R04")));
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages()[0].text.contains(QStringLiteral("ist beschädigt")))
            << prompter.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(dm.table(TableId::Klassen).rowCount(), 2);
        EXPECT_EQ(dm.table(TableId::Segler).rowCount(), 3);
        EXPECT_FALSE(History(dm).nextUndo());
        addClass(3);
        EXPECT_TRUE(History(dm).nextUndo());
        // Closing with no keeps the saved tables, so each case starts from the same state.
        prompter.queue(Answer::No);
        group.close();
    }
    // The next save stores a good journal again.
    ASSERT_TRUE(group.openFile(path("Regatta.R04")));
    addClass(4);
    group.save();
    // After a save the file is recognized as a journal again.
    EXPECT_TRUE(Journal::isJournalFile(path("Regatta.J04")));
    group.close();
}

// The child half of the kill test: numbered actions, each changing rows of four tables partly in
// a transaction and partly row by row, until it is killed.
TEST(JournalCrash, Child)
{
    // The path of the group comes from the environment. When it is unset, as in a normal test run,
    // the test is skipped.
    const QString file = qEnvironmentVariable("LUVORA_JOURNAL_CRASH_GROUP");
    if (file.isEmpty())
        GTEST_SKIP() << "runs only as the child of the kill test";
    DataModule dm;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    platform::ErrorReport report(prompter);
    FileGroup group(dm, prompter, dialogs, report);
    // Answers yes to the first question the open asks.
    prompter.queue(Answer::Yes);
    ASSERT_TRUE(group.openFile(file));
    Table& s = dm.table(TableId::Segler);
    Table& k = dm.table(TableId::Klassen);
    Table& e = dm.table(TableId::Ergeb);
    Table& r = dm.table(TableId::Regatta);
    const int note = s.def().fieldIndex(QStringLiteral("Sonstiges"));
    const int hint = k.def().fieldIndex(QStringLiteral("KlHinweis"));
    const int name = r.def().fieldIndex(QStringLiteral("RegName"));
    // Never ends on its own; each step is one action, and the child runs until the parent kills
    // it.
    for (int step = 1;; ++step) {
        const QString mark = QString::number(step);
        ActionScope scope(&dm.journal(), QStringLiteral("Schritt %1").arg(step));
        r.updateFields(*r.order(QString()).begin(), {{name, mark}});
        {
            // Segler and Ergeb change inside the transaction; Regatta before it and Klassen after
            // it change row by row.
            Transaction tx({&s, &e});
            s.forEachId([&](RowId id) { s.updateFields(id, {{note, mark}}); });
            // One result row added and, from the second step on, the one before removed.
            Row row(static_cast<size_t>(e.def().fieldCount()));
            row[0] = ssnr("101", 1);
            row[1] = step;
            row[2] = step;
            e.insert(row);
            // At step 1 there is no row for step 0. From then on, removing the previous row keeps
            // exactly one result row, that of the last completed step.
            if (const auto before = e.findKey({ssnr("101", 1), step - 1}))
                e.remove(*before);
            tx.commit();
        }
        k.forEachId([&](RowId id) { k.updateFields(id, {{hint, mark}}); });
        // Prints every fifth step and flushes at once, so the parent sees progress before any
        // kill.
        if (step % 5 == 0) {
            std::printf("step %d\n", step);
            std::fflush(stdout);
        }
    }
}

TEST_F(JournalTest, AKilledProcessNeverLeavesJournalAndTablesDisagreeing)
{
    makeSavedGroup();
    // 30 more entries, 33 in all, give each step many Segler rows to write.
    for (int i = 0; i < 30; ++i)
        addEntry(QByteArray::number(400 + i).constData(), 1);
    group.save();
    group.close();
    ASSERT_TRUE(group.openFile(path("Regatta.R04")));
    const Snapshot start = snapshot(dm);
    const long long startAction = dm.journal().lastActionId();
    // Closes the group so that the child can open the saved files.
    group.close();
    // The seed is traced, so a failing run can be repeated with the same kill delays.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUVORA_JOURNAL_CRASH_GROUP"), path("Regatta.R04"));
        child.setProcessEnvironment(env);
        // Starts this same test binary with only the child test selected.
        child.start(QString::fromStdString(::testing::internal::GetArgvs()[0]),
                    {QStringLiteral("--gtest_filter=JournalCrash.Child")});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray out;
        // Reads until "step" appears, meaning at least five steps are done. Each wait for output
        // may take up to 20 seconds.
        while (!out.contains("step") && child.waitForReadyRead(20000))
            out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains("step")) << out.constData();
        // Waits between 1 and 200 milliseconds, chosen at random, so the kill lands at different
        // points within a step.
        QThread::usleep(random.bounded(1000, 200000));
        child.kill();
        child.waitForFinished();

        prompter.clear();
        // The existing comment gives the reason: yes goes on with the killed process's working
        // files.
        prompter.queue(Answer::Yes); // go on with the working files of the killed process
        ASSERT_TRUE(group.openFile(path("Regatta.R04")));
        EXPECT_TRUE(dm.journal().incompleteActions().empty());
        // The tables hold exactly the last complete action: every mark is that step's number.
        QString step;
        // The title of the last "Schritt" action gives the number of the last complete step.
        for (const JournalAction& a : dm.journal().actions())
            if (a.title.startsWith(QStringLiteral("Schritt ")))
                step = a.title.mid(8);
        // On failure, prints the prompter texts and every action title.
        ASSERT_FALSE(step.isEmpty()) << [&] {
            std::string t = prompter.texts().join(QLatin1Char('\n')).toStdString();
            for (const JournalAction& a : dm.journal().actions())
                t += "\n" + a.title.toStdString();
            return t;
        }();
        const Table& s = dm.table(TableId::Segler);
        const Table& k = dm.table(TableId::Klassen);
        const int note = s.def().fieldIndex(QStringLiteral("Sonstiges"));
        const int hint = k.def().fieldIndex(QStringLiteral("KlHinweis"));
        // Every mark in Segler, Klassen and the header must equal that step's number, and Ergeb
        // must hold only that step's row. A step that was partly written would show mixed numbers.
        s.forEachId([&](RowId id) { EXPECT_EQ(s.value(id, note).toString(), step); });
        k.forEachId([&](RowId id) { EXPECT_EQ(k.value(id, hint).toString(), step); });
        EXPECT_EQ(dm.Regatta().text(QStringLiteral("RegName")), step);
        EXPECT_EQ(dm.table(TableId::Ergeb).rowCount(), 1);
        EXPECT_TRUE(dm.table(TableId::Ergeb).findKey({ssnr("101", 1), step.toInt()}));
        // The group is whole again: what the journal holds takes it back to where it was.
        EXPECT_GE(undoAll(startAction), step.toInt());
        EXPECT_EQ(snapshot(dm), start);
        // Closes with no, so the next round starts from the saved files.
        prompter.queue(Answer::No);
        group.close();
        ASSERT_FALSE(group.isOpen());
    }
}
