// `luvora-cli score` on a regatta with group classes and a final series: the overall classes come
// after the classes they are made of, and every class ends as the Wertung tab scores it.

#include "RegattaBuilder.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedPrompter.h"
#include "ToolFixture.h"
#include "platform/ErrorReport.h"
#include "scoring/WertungTab.h"
#include "store/DataModule.h"
#include "store/FileGroup.h"
#include "store/FinalSeriesSettings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace clitest;

namespace {

using scoring::test::RegattaBuilder;

// Class 1 is the overall result of the group classes 2 and 3 (races 1 and 2 sailed in groups);
// class 4 the overall result of a final series with the final class 5 and the fleet class 6
// (races 1 and 2 fixed from the qualification, race 3 the final). The overall classes have the
// lowest numbers, so that scoring by number would score them first.
void buildRegatta(RegattaBuilder& b)
{
    // Each class starts with a Gewert_Wf value; the cases in kUnscored later overwrite only this
    // field, or WfPkt of one result, to take scoring back.
    b.addClass(1, QStringLiteral("Gesamt Gruppen"),
               {{"Kl_Art", QStringLiteral("S")}, {"GR_Wert", true}, {"Gewert_Wf", QStringLiteral("22")}});
    // Each group class is given Anz_Segler 4, which matches the groups map below: boats 11, 14, 15
    // and 18 sail in class 2, and 12, 13, 16 and 17 sail in class 3.
    for (int k = 2; k <= 3; ++k)
        b.addClass(k, QStringLiteral("Gruppe %1").arg(k),
                   {{"GR_Wert", true}, {"Anz_Segler", 4}, {"Gewert_Wf", QStringLiteral("11")}});
    b.setHeader({{"GrupArt", 1}, {"GrupZahl", 2}});
    // Maps each sail number to its group class and to its two race results. A result is either a
    // place or a letter code such as "DNF".
    const std::map<int, std::pair<int, std::pair<const char*, const char*>>> groups = {
        {11, {2, {"1", "2"}}}, {14, {2, {"2", "1"}}}, {15, {2, {"3", "4"}}},   {18, {2, {"4", "3"}}},
        {12, {3, {"1", "3"}}}, {13, {3, {"2", "1"}}}, {16, {3, {"DNF", "4"}}}, {17, {3, {"3", "2"}}}};
    // std::map iterates by ascending sail number, so the boats are entered as 11, 12, …, 18
    // whatever their group.
    for (const auto& [boat, sailed] : groups) {
        const QString key =
            b.addEntry(QString::number(boat), QStringLiteral("GER"), sailed.first, {{"SK1", QStringLiteral("1")}});
        // Put into an array so that race r reads results[r - 1].
        const char* results[] = {sailed.second.first, sailed.second.second};
        for (int r = 1; r <= 2; ++r) {
            // A value that starts with a letter goes into the DNF field, and any other value into
            // GesegRang. For example, boat 16 gets DNF "DNF" in race 1 and GesegRang "4" in race
            // 2. PKlGr carries the boat's group class on every result.
            const QString value = QString::fromLatin1(results[r - 1]);
            b.addResult(
                key, r,
                {{value.at(0).isLetter() ? "DNF" : "GesegRang", value}, {"PKlGr", QString::number(sailed.first)}});
        }
    }

    b.addClass(4, QStringLiteral("Gesamt MO"),
               {{"Kl_Art", QStringLiteral("S")}, {"ReserveB", true}, {"Gewert_Wf", QStringLiteral("225")}});
    b.addClass(5, QStringLiteral("Finale"), {{"ReserveB", true}, {"Gewert_Wf", QStringLiteral("223")}});
    b.addClass(6, QStringLiteral("Flotte"), {{"ReserveB", true}, {"Gewert_Wf", QStringLiteral("224")}});
    // The final series settings: race 3 is the final, with 3 boats, final class 5, fleet class 6
    // in the first of three slots (the other two left 0) and overall class 4. They are packed into
    // the header field ResA20.
    store::FinalSeriesSettings fs;
    fs.finalRace = 3;
    fs.finalBoats = 3;
    fs.finalClass = 5;
    fs.fleetClasses = {6, 0, 0};
    fs.overallClass = 4;
    b.setHeader({{"ResA20", fs.pack()}});
    // The qualification as its class left the two races: places and points.
    const std::map<int, std::pair<int, std::array<int, 3>>> championship = {{21, {5, {1, 2, 2}}}, {22, {5, {2, 1, 1}}},
                                                                            {23, {5, {3, 3, 3}}}, {24, {6, {4, 5, 2}}},
                                                                            {25, {6, {5, 4, 1}}}, {26, {6, {6, 6, 3}}}};
    // Each boat maps to its class and to three places: two qualification places and its place in
    // race 3. Boats 21–23 sail in final class 5 and boats 24–26 in fleet class 6. For races 1 and
    // 2, the place goes into GesegRang and BerechRang, and WfPkt gets the place followed by ",0 ",
    // so boat 24 in race 2 gets "5,0 ". Race 3 gets only GesegRang.
    for (const auto& [boat, sailed] : championship) {
        const QString key =
            b.addEntry(QString::number(boat), QStringLiteral("GER"), sailed.first, {{"SK1", QStringLiteral("4")}});
        for (int r = 1; r <= 2; ++r) {
            const QString place = QString::number(sailed.second[static_cast<size_t>(r - 1)]);
            b.addResult(key, r,
                        {{"GesegRang", place}, {"BerechRang", place}, {"WfPkt", place + QStringLiteral(",0 ")}});
        }
        b.addResult(key, 3, {{"GesegRang", QString::number(sailed.second[2])}});
    }
}

// Builds two identical group files, Cli.R04 and Tab.R04, so the batch tool and the Wertung tab
// each score their own copy from the same data.
class GroupScoringCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Loops over pointers so one body fills both files. The file name is chosen by comparing
        // the pointer with &cliGroup.
        for (QString* group : {&cliGroup, &tabGroup}) {
            *group = dir.filePath(group == &cliGroup ? QStringLiteral("Cli.R04") : QStringLiteral("Tab.R04"));
            // The group file is created empty by the tool, then opened in the program's store,
            // filled by buildRegatta, flagged modified and saved.
            ASSERT_EQ(runTool({QStringLiteral("new"), *group}).status, 0);
            ProgramFiles program;
            ASSERT_TRUE(program.files.openFile(*group));
            RegattaBuilder builder(program.dm);
            buildRegatta(builder);
            program.dm.markModified();
            program.files.save();
            program.files.close();
        }
    }

    // Holds every file of a test; the directory is removed along with the fixture.
    QTemporaryDir dir;
    QString cliGroup;
    QString tabGroup;
};

struct Ranked {
    QString sailNumber;
    int rank = 0;
    int totalHundredths = 0;
    // The defaulted comparison checks sail number, rank and total together. PrintTo lets gtest
    // show a mismatching Ranked readably.
    bool operator==(const Ranked&) const = default;
    friend void PrintTo(const Ranked& r, std::ostream* os)
    {
        *os << r.sailNumber.toStdString() << " rank " << r.rank << " total " << r.totalHundredths;
    }
};

} // namespace

TEST_F(GroupScoringCommand, ScoresOverallClassesLastAndAsTheWertungTabDoes)
{
    const QString json = dir.filePath(QStringLiteral("Ergebnisse.json"));
    // Scores every class of the Cli copy in one run and writes the results to a JSON file.
    const Result r = runTool({QStringLiteral("score"), cliGroup, QStringLiteral("--json"), json});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The JSON holds a "classes" array; each element has a "class" number and an "entries" array
    // in rank order.
    const QJsonArray classes =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("classes")).toArray();
    QList<int> order;
    std::map<int, std::vector<Ranked>> byTool;
    for (const QJsonValue c : classes) {
        const int n = c[QStringLiteral("class")].toInt();
        order << n;
        for (const QJsonValue e : c[QStringLiteral("entries")].toArray())
            byTool[n].push_back({e[QStringLiteral("sailNumber")].toString(), e[QStringLiteral("rank")].toInt(),
                                 static_cast<int>(std::lround(e[QStringLiteral("total")].toDouble() * 100.0))});
    }
    // The sub-classes 2, 3, 5 and 6 come before the overall classes 1 and 4, even though 1 and 4
    // have the lowest numbers.
    EXPECT_EQ(order, (QList<int>{2, 3, 5, 6, 1, 4}));

    // The same classes on the Wertung tab, one after the other in that order.
    ProgramFiles program;
    // The Tab copy is scored class by class in the tool's order, so each overall class finds its
    // sub-classes already scored there too.
    ASSERT_TRUE(program.files.openFile(tabGroup));
    scoring::WertungTab tab(program.dm, program.prompter, program.report);
    for (const int n : order) {
        SCOPED_TRACE(n);
        // As on the tab, the class number is typed and the field left before the start is clicked.
        tab.EdWeKlNrChange(QString::number(n));
        tab.EdWeKlNrExit();
        tab.WeStartClick();
        // On failure, every text the scripted prompter received is printed, joined by '|'.
        ASSERT_TRUE(tab.lastRun() && tab.lastRun()->scored())
            << program.prompter.texts().join(QLatin1Char('|')).toStdString();
        std::vector<Ranked> byTab;
        // The tab's totals are float, hence 100.0f, and they are rounded the same way as the JSON
        // totals.
        for (const scoring::ScoringEntry& e : tab.lastRun()->entries)
            byTab.push_back({QString::fromStdString(e.sailNumber), e.seriesRank,
                             static_cast<int>(std::lround(e.totalPoints * 100.0f))});
        // Vector equality also requires the same order of boats, not only the same set.
        EXPECT_EQ(byTab, byTool[n]);
    }
    program.files.close();

    // Scored last, the overall classes stay current and their ranks are the boats' ranks.
    ProgramFiles scored;
    // Reopens the Cli copy that the tool saved; classes 1 and 4 must carry Gewert_Ok "J" after
    // being scored last.
    ASSERT_TRUE(scored.files.openFile(cliGroup));
    RegattaBuilder stored(scored.dm);
    EXPECT_EQ(stored.text(store::TableId::Klassen, {1}, "Gewert_Ok"), QStringLiteral("J"));
    EXPECT_EQ(stored.text(store::TableId::Klassen, {4}, "Gewert_Ok"), QStringLiteral("J"));
    const store::Table& segler = scored.dm.table(store::TableId::Segler);
    // Resolves a Segler column index by field name.
    const auto field = [&segler](const char* name) {
        return static_cast<size_t>(segler.def().fieldIndex(QString::fromLatin1(name)));
    };
    // For each boat ranked in an overall class, scans all Segler rows for its SNr and checks that
    // GesamtRg equals the rank from the JSON.
    for (const int n : {1, 4})
        for (const Ranked& e : byTool[n])
            for (const auto& [id, row] : segler.rows()) {
                if (row[field("SNr")].toString() == e.sailNumber) {
                    EXPECT_EQ(row[field("GesamtRg")].toInt(), e.rank) << e.sailNumber.toStdString();
                }
            }
    scored.files.close();
}

// A race named with --races that the overall class has not scored yet is taken as the Wertung tab
// takes a ticked race there: fixed, with the points the boats got in their groups.
TEST_F(GroupScoringCommand, RacesNamedForAnOverallClassAreFixedAsOnTheWertungTab)
{
    {
        // Only the Cli copy has Gewert_Wf set to "0" on the overall classes 1 and 4; the Tab copy
        // keeps its values and serves as the reference.
        ProgramFiles program;
        ASSERT_TRUE(program.files.openFile(cliGroup));
        RegattaBuilder b(program.dm);
        for (const int n : {1, 4})
            b.updateClass(n, {{"Gewert_Wf", QStringLiteral("0")}});
        program.dm.markModified();
        program.files.save();
        program.files.close();
    }
    // Scores one class of a group, with optional extra arguments, and returns its ranked boats.
    const auto scored = [this](const QString& group, int n, const QStringList& races) {
        const QString json = dir.filePath(QStringLiteral("Gesamt.json"));
        // Removes the previous JSON first, so a run that writes nothing cannot be read as the
        // earlier result.
        QFile::remove(json);
        QStringList arguments{QStringLiteral("score"), group, QStringLiteral("--class"), QString::number(n)};
        arguments << races << QStringLiteral("--json") << json;
        const Result r = runTool(arguments);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        QFile file(json);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void-returning function
        // and this lambda returns the ranking.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        std::vector<Ranked> ranked;
        for (const QJsonValue c :
             QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("classes")).toArray())
            for (const QJsonValue e : c[QStringLiteral("entries")].toArray())
                ranked.push_back({e[QStringLiteral("sailNumber")].toString(), e[QStringLiteral("rank")].toInt(),
                                  static_cast<int>(std::lround(e[QStringLiteral("total")].toDouble() * 100.0))});
        return ranked;
    };
    // The group overall class sailed two races, the final series three (the third the final).
    for (const auto& [n, races] : {std::pair{1, QStringLiteral("1,2")}, std::pair{4, QStringLiteral("1-3")}}) {
        SCOPED_TRACE(n);
        // The Cli copy is scored with the races named; the Tab copy is scored without them, from
        // what it has stored.
        const auto named = scored(cliGroup, n, {QStringLiteral("--races"), races});
        const auto stored = scored(tabGroup, n, {});
        // Guards against passing by comparing two empty lists.
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(named, stored);
    }
}

namespace {

// The ranks and totals of every class of a --json file.
std::map<int, std::vector<Ranked>> rankedClasses(const QString& json)
{
    QFile file(json);
    std::map<int, std::vector<Ranked>> byClass;
    // A missing or unreadable file gives an empty map; the refusal cases rely on this to see that
    // no result was written.
    if (!file.open(QIODevice::ReadOnly))
        return byClass;
    for (const QJsonValue c :
         QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("classes")).toArray())
        for (const QJsonValue e : c[QStringLiteral("entries")].toArray())
            byClass[c[QStringLiteral("class")].toInt()].push_back(
                {e[QStringLiteral("sailNumber")].toString(), e[QStringLiteral("rank")].toInt(),
                 static_cast<int>(std::lround(e[QStringLiteral("total")].toDouble() * 100.0))});
    return byClass;
}

int messageCount(const QString& err)
{
    // Counts each occurrence of the "Fehler: " and "Warnung: " prefixes in the tool's error
    // output.
    return static_cast<int>(err.count(QStringLiteral("Fehler: ")) + err.count(QStringLiteral("Warnung: ")));
}

// An overall class scored while the classes its fixed races come from have not scored them.
struct UnscoredCase {
    const char* name;
    // Runs after buildRegatta and before the save. It gets the builder and the data module, the
    // latter for looking up rows.
    std::function<void(RegattaBuilder&, store::DataModule&)> unscore;
    // The class passed with --class.
    int overall;
    QStringList races;   // --races, or none
    const char* refusal; // "": scored as when every class is scored in order; else what the one error names
};

// Each case below is built in its own file, changed by its unscore step, and then only its overall
// class is scored.
const UnscoredCase kUnscored[] = {
    {"group classes never scored",
     [](RegattaBuilder& b, store::DataModule&) {
         // An empty Gewert_Wf on both group classes is the "never scored" state of this case.
         for (const int k : {2, 3})
             b.updateClass(k, {{"Gewert_Wf", QString()}});
     },
     1,
     {},
     ""},
    {"second race not yet scored in the groups",
     [](RegattaBuilder& b, store::DataModule&) {
         for (const int k : {2, 3})
             b.updateClass(k, {{"Gewert_Wf", QStringLiteral("1")}});
     },
     1,
     {},
     ""},
    {"race named that the groups have not scored",
     [](RegattaBuilder& b, store::DataModule&) {
         for (const int k : {2, 3})
             b.updateClass(k, {{"Gewert_Wf", QStringLiteral("1")}});
         // The groups and the overall class get different Gewert_Wf values, while both races are
         // named with --races.
         b.updateClass(1, {{"Gewert_Wf", QStringLiteral("2")}});
     },
     1,
     {QStringLiteral("--races"), QStringLiteral("1,2")},
     ""},
    {"final race not yet scored",
     [](RegattaBuilder& b, store::DataModule&) {
         for (const int k : {5, 6})
             b.updateClass(k, {{"Gewert_Wf", QStringLiteral("22")}});
     },
     4,
     {},
     ""},
    {"final and fleet classes never scored",
     [](RegattaBuilder& b, store::DataModule&) {
         for (const int k : {5, 6})
             b.updateClass(k, {{"Gewert_Wf", QString()}});
     },
     4,
     {},
     ""},
    {"fixed group race whose points were never stored",
     [](RegattaBuilder& b, store::DataModule&) {
         // The refusal text expected for this value names race 1 of both group classes. The group
         // results built above carry no WfPkt, unlike the qualification results.
         for (const int k : {2, 3})
             b.updateClass(k, {{"Gewert_Wf", QStringLiteral("21")}});
     },
     1,
     {},
     "   Klasse 2:  Wettfahrt 1\n   Klasse 3:  Wettfahrt 1\n"},
    {"qualification points of one boat never stored",
     [](RegattaBuilder& b, store::DataModule& dm) {
         // Finds boat 21, which is in final class 5, and clears WfPkt of its race 1 result. The
         // expected refusal names exactly that class and race.
         const store::Table& segler = dm.table(store::TableId::Segler);
         const auto field = [&segler](const char* name) {
             return static_cast<size_t>(segler.def().fieldIndex(QString::fromLatin1(name)));
         };
         for (const auto& [id, row] : segler.rows())
             if (row[field("SNr")].toString() == QStringLiteral("21"))
                 b.updateResult(row[field("SSNr")].toString(), 1, {{"WfPkt", QString()}});
     },
     4,
     {},
     "   Klasse 5:  Wettfahrt 1\n"},
};

} // namespace

// Scoring an overall class scores the races it takes as fixed in their own classes first, or is
// refused with one message naming them: never a 0 for a race that no class has scored.
TEST_F(GroupScoringCommand, OverallClassScoresItsSubClassesFirstOrNamesWhatToScore)
{
    const QString referenceJson = dir.filePath(QStringLiteral("Alle.json"));
    // The reference is the whole Tab copy scored by the tool, with every class in order; both
    // overall classes must appear in it.
    ASSERT_EQ(runTool({QStringLiteral("score"), tabGroup, QStringLiteral("--json"), referenceJson}).status, 0);
    const auto reference = rankedClasses(referenceJson);
    ASSERT_EQ(reference.count(1) + reference.count(4), 2u);

    int number = 0;
    for (const UnscoredCase& c : kUnscored) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh file, Fall1.R04, Fall2.R04, …, so one case's changes never reach
        // the next.
        const QString group = dir.filePath(QStringLiteral("Fall%1.R04").arg(++number));
        ASSERT_EQ(runTool({QStringLiteral("new"), group}).status, 0);
        {
            ProgramFiles program;
            ASSERT_TRUE(program.files.openFile(group));
            RegattaBuilder b(program.dm);
            buildRegatta(b);
            c.unscore(b, program.dm);
            program.dm.markModified();
            program.files.save();
            program.files.close();
        }
        const QString json = dir.filePath(QStringLiteral("Fall.json"));
        // Removed before each run, so a refused run leaves no JSON, and rankedClasses then returns
        // an empty map.
        QFile::remove(json);
        QStringList arguments{QStringLiteral("score"), group, QStringLiteral("--class"), QString::number(c.overall)};
        arguments << c.races << QStringLiteral("--json") << json;
        const Result r = runTool(arguments);
        // An empty refusal means the run must succeed silently and match the reference. Otherwise
        // it must exit with status 1 and give exactly one message, which contains the named
        // classes and races and the abort sentence.
        if (QString::fromUtf8(c.refusal).isEmpty()) {
            EXPECT_EQ(r.status, 0) << r.err.toStdString();
            EXPECT_EQ(messageCount(r.err), 0) << r.err.toStdString();
            EXPECT_EQ(rankedClasses(json)[c.overall], reference.at(c.overall));
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(messageCount(r.err), 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.refusal))) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QStringLiteral("Die Wertung der Klasse %1 wurde abgebrochen!").arg(c.overall)))
                << r.err.toStdString();
            EXPECT_TRUE(rankedClasses(json).empty());
        }
    }
}

// The same on the Wertung tab: the group classes never scored are scored first, without a word.
TEST_F(GroupScoringCommand, WertungTabScoresTheGroupClassesOfTheOverallClassFirst)
{
    const QString referenceJson = dir.filePath(QStringLiteral("Alle.json"));
    // The reference here is the Cli copy fully scored by the tool.
    ASSERT_EQ(runTool({QStringLiteral("score"), cliGroup, QStringLiteral("--json"), referenceJson}).status, 0);
    const auto reference = rankedClasses(referenceJson);

    ProgramFiles program;
    ASSERT_TRUE(program.files.openFile(tabGroup));
    RegattaBuilder b(program.dm);
    // Both group classes of the Tab copy lose their Gewert_Wf before the tab is made.
    for (const int k : {2, 3})
        b.updateClass(k, {{"Gewert_Wf", QString()}});
    // The class settings are rebuilt from the class data after that change.
    program.dm.classSettings().clear();
    program.dm.classSettings().load(program.dm.Klass());
    scoring::WertungTab tab(program.dm, program.prompter, program.report);
    tab.EdWeKlNrChange(QStringLiteral("1"));
    tab.EdWeKlNrExit();
    tab.WeStartClick();
    ASSERT_TRUE(tab.lastRun() && tab.lastRun()->scored())
        << program.prompter.texts().join(QLatin1Char('|')).toStdString();
    // Scoring the group classes first must not show the user any message.
    EXPECT_TRUE(program.prompter.messages().isEmpty()) << program.prompter.texts().join(QLatin1Char('|')).toStdString();
    std::vector<Ranked> byTab;
    for (const scoring::ScoringEntry& e : tab.lastRun()->entries)
        byTab.push_back({QString::fromStdString(e.sailNumber), e.seriesRank,
                         static_cast<int>(std::lround(e.totalPoints * 100.0f))});
    EXPECT_EQ(byTab, reference.at(1));
    // After scoring only class 1, both group classes must hold this exact Gewert_Wf string,
    // written while the tab scored them first.
    for (const int k : {2, 3})
        EXPECT_EQ(b.text(store::TableId::Klassen, {k}, "Gewert_Wf"), QStringLiteral("110000000000000")) << k;
    program.files.close();
}
