/*
 * Exercises the batch tool's log, undo and restore commands on a saved group with class 3 of five
 * boats. The fixture's helpers write input files, run edits through the program's store
 * (inProgram), take a text snapshot of every group table (tables) and read the tool's log as JSON
 * (log). The tests compare snapshots: a day of tool and store actions undone gives back the start,
 * and redone through store::History gives back the end. A restore to a time gives back that time's
 * tables and is undone like any action. Another test checks that the log lists the newest action
 * first and filters by class, race, boat and time.
 */
#include "RegattaBuilder.h"
#include "ToolFixture.h"
#include "store/History.h"
#include "store/Keys.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

using clitest::ProgramFiles;
using clitest::Result;
using clitest::runTool;
using store::TableId;

QString s(const char* text)
{
    // Converts from UTF-8, so literals with umlauts such as "Sammeländerung" keep their
    // characters.
    return QString::fromUtf8(text);
}

// Every row of the group's tables, one line a row.
std::string snapshot(store::DataModule& dm)
{
    QStringList lines;
    for (const TableId id : store::DataModule::groupTables()) {
        const store::Table& table = dm.table(id);
        // Tables that are not open are left out of the snapshot.
        if (!table.isOpen())
            continue;
        table.forEachId([&](store::RowId row) {
            QStringList values;
            // Every value is normalized for its field definition before being turned into text, so
            // the same data always prints the same way.
            for (int f = 0; f < table.def().fieldCount(); ++f)
                values << store::normalizeValue(table.def().fields[static_cast<size_t>(f)], table.value(row, f))
                              .toString();
            // Trailing empty values are dropped, so a row "a|b||" prints as "a|b".
            while (!values.isEmpty() && values.last().isEmpty())
                values.removeLast();
            // One line per row, in the form "<table> #<row id>: <values joined by |>".
            lines << s("%1 #%2: %3").arg(table.name()).arg(row).arg(values.join(QLatin1Char('|')));
        });
    }
    return lines.join(QLatin1Char('\n')).toStdString() + "\n";
}

// A group with class 3 "Laser" of five boats, saved; then the actions of a race day, from the
// batch tool and from the program's store, each with its own time.
class HistoryCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        group = dir.filePath(s("Tag.R04"));
        ASSERT_EQ(runTool({s("new"), group}).status, 0);
        ProgramFiles program;
        ASSERT_TRUE(program.files.openFile(group));
        scoring::test::RegattaBuilder b(program.dm);
        // Five boats, 1001–1005, in class 3, each with the helmsman name "Name <sail>".
        b.addClass(3, s("Laser"), {{"Anz_Segler", 5}});
        for (const char* sail : {"1001", "1002", "1003", "1004", "1005"})
            b.addEntry(s(sail), s("GER"), 3, {{"StmName", s("Name %1").arg(s(sail))}});
        program.dm.markModified();
        program.files.save();
        program.files.close();
    }

    QString write(const char* name, const QString& text)
    {
        // Writes the text as UTF-8 into the temporary directory and returns the full path, which
        // the tool commands take as an argument.
        QFile file(dir.filePath(s(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return file.fileName();
    }

    // Runs f on the group opened as the window program opens it, and saves.
    void inProgram(const std::function<void(store::DataModule&)>& f)
    {
        // Opens and saves the group in the program's store, not through the tool.
        ProgramFiles program;
        ASSERT_TRUE(program.files.openFile(group));
        f(program.dm);
        program.files.save();
        program.files.close();
    }

    std::string tables()
    {
        std::string out;
        ProgramFiles program;
        EXPECT_TRUE(program.files.openFile(group));
        out = snapshot(program.dm);
        // The modified flag is cleared before closing, since the snapshot only reads.
        program.dm.setModified(false);
        program.files.close();
        return out;
    }

    QJsonArray log(const QStringList& options = {})
    {
        // Options are appended after "log <group> --json", and the tool's standard output is
        // parsed as a JSON array.
        const Result r = runTool(QStringList{s("log"), group, s("--json")} + options);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).array();
    }

    QTemporaryDir dir;
    QString group;
};

// The actions of a race day of every kind, undone all with the batch tool: every table is as
// before; redone: every table is as after. The same after the group was closed and opened again.
TEST_F(HistoryCommand, UndoingTheDayGivesBackEveryTableRedoingGivesBackTheEnd)
{
    const std::string start = tables();
    // The log already holds entries from the fixture's setup; only those added afterwards are
    // undone.
    const qsizetype before = log().size();
    // The mapping puts sail number in CSV column 1 and helmsman name in column 2; the CSV then
    // adds boats 2001 and 2002.
    const QString mapping = write("map.ini", s("[MeldeDatenfelder in der CSV-Datei]\nSegel-Nr=1\nSteuermann-Name=2\n"));
    const QString entries = write("Meldungen.csv", s("2001;Meier\n2002;Schulz\n"));
    // Race 1 gives places to 1001–1003, DNF to 1004 and DNC to 1005; race 2 changes the order.
    const QString race1 = write("Wf1.txt", s("Segel-Nr;Nat;Rang;Zeit;Code\n1001;;1\n1002;;2\n1003;;3\n1004;;;;DNF\n"
                                             "1005;;;;DNC\n"));
    const QString race2 = write("Wf2.txt", s("Segel-Nr;Nat;Rang;Zeit;Code\n1003;;1\n1001;;2\n1002;;3\n1004;;4\n"
                                             "1005;;;;DNF\n"));
    // An ASSERT inside a lambda only leaves that lambda, so the loop below checks HasFatalFailure
    // after each action.
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"results of race 1",
         [&] {
             const Result r = runTool({s("enter"), group, s("--class"), s("3"), s("--race"), s("1"), race1});
             ASSERT_EQ(r.status, 0) << r.err.toStdString();
         }},
        {"results of race 2",
         [&] {
             const Result r = runTool({s("enter"), group, s("--class"), s("3"), s("--race"), s("2"), race2});
             ASSERT_EQ(r.status, 0) << r.err.toStdString();
         }},
        {"scoring run",
         [&] {
             const Result r = runTool({s("score"), group, s("--class"), s("3"), s("--races"), s("1-2")});
             ASSERT_EQ(r.status, 0) << r.err.toStdString();
         }},
        {"import",
         [&] {
             const Result r = runTool({s("import-entries"), group, entries, s("--mapping"), mapping});
             ASSERT_EQ(r.status, 0) << r.err.toStdString();
         }},
        {"entry edited, class renamed, protocol added, bulk edit", [&] {
             inProgram([](store::DataModule& dm) {
                 // Filters the entries to class 3 before locating boat 1002 in them.
                 dm.filterEntriesByClass(dm.Segler(), 3);
                 ASSERT_TRUE(dm.Segler().locate(s("SNr"), s("1002")));
                 ASSERT_TRUE(dm.Segler().edit());
                 dm.Segler().setValue(s("StmName"), s("Neuname"));
                 ASSERT_TRUE(dm.Segler().post());

                 ASSERT_TRUE(dm.Klassen().locate(s("KlNr"), 3));
                 ASSERT_TRUE(dm.Klassen().edit());
                 dm.Klassen().setValue(s("KlName"), s("ILCA 7"));
                 ASSERT_TRUE(dm.Klassen().post());

                 ASSERT_TRUE(dm.Wf().insert());
                 dm.Wf().setValue(s("KlWf"), store::keys::buildKlWf(3, s("3"), QLatin1Char('V'), 1));
                 dm.Wf().setValue(s("KlNr"), s("3"));
                 dm.Wf().setValue(s("WfNr"), s("3"));
                 dm.Wf().setValue(s("WfArt"), s("Voll-Wf"));
                 ASSERT_TRUE(dm.Wf().post());

                 // The bulk edit runs in one named action scope and one transaction over Segler,
                 // setting Sonstiges to "bezahlt" on every row.
                 const store::ActionScope scope(&dm.journal(), s("Sammeländerung"));
                 store::Table& segler = dm.table(TableId::Segler);
                 store::Transaction tx({&segler});
                 const int note = segler.def().fieldIndex(s("Sonstiges"));
                 segler.forEachId([&](store::RowId id) { segler.updateFields(id, {{note, s("bezahlt")}}); });
                 tx.commit();
             });
         }}};
    for (const auto& [name, act] : actions) {
        SCOPED_TRACE(name);
        act();
        ASSERT_FALSE(HasFatalFailure());
    }
    const std::string end = tables();
    ASSERT_NE(start, end);
    const QJsonArray day = log();
    const int count = static_cast<int>(day.size() - before);
    // The day adds at least 8 log entries, and the newest is the bulk edit, done last.
    ASSERT_GE(count, 8);
    EXPECT_EQ(day[0].toObject()[s("action")].toString(), s("Sammeländerung"));

    // Undone in two runs of the tool: the first stops half-way, the second goes on from there.
    Result r = runTool({s("undo"), group, s("--steps"), QString::number(count / 2)});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(s("Rückgängig: Sammeländerung."))) << r.out.toStdString();
    r = runTool({s("undo"), group, s("--steps"), QString::number(count - count / 2)});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(s("Rückgängig: Ergebnisse Klasse 3, Wf 1 eingetragen."))) << r.out.toStdString();
    EXPECT_EQ(tables(), start);

    // Redo runs count times through the store's History with a callback that answers false.
    // Afterwards nothing is left to redo.
    inProgram([&](store::DataModule& dm) {
        store::History history(dm);
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(history.redo([](const QString&) { return false; }).done) << i;
        EXPECT_FALSE(history.nextRedo());
    });
    EXPECT_EQ(tables(), end);
    // Undoing everything in a single run must also give back the start.
    ASSERT_EQ(runTool({s("undo"), group, s("--steps"), QString::number(count)}).status, 0);
    EXPECT_EQ(tables(), start);
}

TEST_F(HistoryCommand, TheLogListsNewestFirstAndFiltersByClassRaceBoatAndTime)
{
    const QString race1 = write("Wf1.txt", s("Segel-Nr;Nat;Rang;Zeit;Code\n1001;;1\n1002;;;;DNF\n"));
    ASSERT_EQ(runTool({s("enter"), group, s("--class"), s("3"), s("--race"), s("1"), race1}).status, 0);
    QThread::msleep(20);
    const QJsonArray all = log();
    ASSERT_GE(all.size(), 2);
    const QJsonObject newest = all[0].toObject();
    EXPECT_EQ(newest[s("action")].toString(), s("Ergebnisse Klasse 3, Wf 1 eingetragen"));
    // The station recorded for an action is the local station.
    EXPECT_EQ(newest[s("station")].toString(), store::Journal::localStation());

    // Each case gives the log options, the start of the newest listed description, and whether
    // anything is listed.
    const struct {
        const char* name;
        QStringList options;
        QString description; // of the newest action listed: how it starts
        bool some;
    } cases[] = {
        {"class", {s("--class"), s("3")}, s("GER 1001, Wf 1: Ergebnis angelegt: Rang 1 und "), true},
        {"race", {s("--race"), s("1")}, s("GER 1001, Wf 1: Ergebnis angelegt: Rang 1 und 1 weitere Änderung"), true},
        {"boat", {s("--sail"), s("1002")}, s("GER 1002, Wf 1: Ergebnis angelegt: DNF und "), true},
        {"another class", {s("--class"), s("4")}, QString(), false},
        {"a race without results", {s("--race"), s("2")}, QString(), false},
        {"since the newest",
         {s("--since"), QDateTime::currentDateTime().addSecs(60).toString(s("dd.MM.yyyy HH:mm"))},
         QString(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonArray listed = log(c.options);
        EXPECT_EQ(!listed.isEmpty(), c.some);
        // The description is checked only when something is listed, so an empty list fails once,
        // at the check above.
        if (c.some && !listed.isEmpty()) {
            EXPECT_TRUE(listed[0].toObject()[s("description")].toString().startsWith(c.description))
                << listed[0].toObject()[s("description")].toString().toStdString();
        }
    }

    const Result text = runTool({s("log"), group});
    ASSERT_EQ(text.status, 0);
    const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The plain-text log starts with a tab-separated header line, followed by the newest action.
    EXPECT_EQ(lines[0], s("Zeit\tArbeitsplatz\tAktion\tÄnderung\tGrund"));
    EXPECT_TRUE(
        lines[1].contains(s("\tErgebnisse Klasse 3, Wf 1 eingetragen\tGER 1001, Wf 1: Ergebnis angelegt: Rang 1 und ")))
        << lines[1].toStdString();

    const struct {
        QStringList arguments;
        const char* error;
    } wrong[] = {
        {{s("log"), group, s("--class"), s("16")}, "Die Klasse \"16\" gibt es nicht"},
        {{s("log"), group, s("--since"), s("gestern")}, "Die Zeit \"gestern\" ist unverständlich"},
        {{s("undo"), group, s("--steps"), s("0")}, "--steps braucht eine Zahl ab 1"},
        {{s("restore"), group}, "Bitte geben Sie mit --to an"},
    };
    // Every bad argument must end with status 2 and name the problem in the error output.
    for (const auto& w : wrong) {
        const Result bad = runTool(w.arguments);
        EXPECT_EQ(bad.status, 2);
        EXPECT_TRUE(bad.err.contains(s(w.error))) << bad.err.toStdString();
    }
}

TEST_F(HistoryCommand, RestoreBringsBackATimeAndIsUndoneLikeAnyAction)
{
    const std::string start = tables();
    // The pauses of over a second on each side make sure that the recorded time, which is precise
    // to the second, lies after the setup and before the race entry.
    QThread::msleep(1100);
    const QString time = QDateTime::currentDateTime().toString(s("dd.MM.yyyy HH:mm:ss"));
    QThread::msleep(1100);
    const QString race1 =
        write("Wf1.txt", s("Segel-Nr;Nat;Rang;Zeit;Code\n1001;;1\n1002;;2\n1003;;3\n1004;;4\n1005;;5\n"));
    ASSERT_EQ(runTool({s("enter"), group, s("--class"), s("3"), s("--race"), s("1"), race1}).status, 0);
    ASSERT_EQ(runTool({s("score"), group, s("--class"), s("3"), s("--races"), s("1")}).status, 0);
    const std::string scored = tables();

    // Restoring to that time gives back the start tables and logs a "Wiederherstellung" as the
    // newest entry.
    const Result r = runTool({s("restore"), group, s("--to"), time});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(s("Stand vom %1 wiederhergestellt.").arg(time))) << r.out.toStdString();
    EXPECT_EQ(tables(), start);
    EXPECT_EQ(log()[0].toObject()[s("kind")].toString(), s("Wiederherstellung"));

    // Undoing the restore gives back the scored state.
    ASSERT_EQ(runTool({s("undo"), group}).status, 0);
    EXPECT_EQ(tables(), scored);

    // A time after every change restores nothing, exits with status 1 and says that nothing has
    // changed since then.
    const Result nothing = runTool({s("restore"), group, s("--to"), s("31.12.2099 00:00")});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_TRUE(nothing.out.contains(s("Seit 31.12.2099 00:00:00 wurde nichts geändert.")))
        << nothing.out.toStdString();
}

} // namespace
