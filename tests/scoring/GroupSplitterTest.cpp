#include "GroupFixture.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <ostream>
#include <set>

namespace scoring::test {
namespace {

using platform::Answer;
using platform::MessageKind;
using store::TableId;

const QString kInfoTwoGroups = QStringLiteral(
    "Info über die Verwendung von Klassen:\r\rFür die Gruppenwertung werden die Primärklassen  1  und  2  verwendet!"
    "\rFür die Ergebniseingabe und für die Wertung der Einzelgruppen bitte diese Primärklassen heranziehen.\r\r"
    "Das Gesamtergebnis über beide Gruppen wird mit der Sekundärklasse  3  ermittelt.");

using GroupSplitTest = GroupFixture;

TEST_F(GroupSplitTest, fixedGroupsTakeTheirLettersByQualificationAndSailInPairs)
{
    addGroupClasses();
    // Nine boats, the grid's order the reverse of the ranking: letters B G R Y Y R G B B down the
    // ranking.
    addBoats({9, 8, 7, 6, 5, 4, 3, 2, 1});
    loadClasses();
    const std::set<std::string> firstClassLetters[] = {{"B", "G"}, {"G", "Y"}, {"G", "R"}};
    for (const int pairing : {2, 3, 1}) {
        SCOPED_TRACE(pairing);
        prompter.clear();
        ASSERT_TRUE(splitter.splitFixed(rows(), pairing));
        EXPECT_EQ(column("Gruppe"), texts({"B", "B", "G", "R", "Y", "Y", "R", "G", "B"}));
        for (int b = 0; b < 9; ++b) {
            const QString expected = firstClassLetters[pairing - 1].count(entry(b, "Gruppe").toStdString())
                                         ? QStringLiteral("1")
                                         : QStringLiteral("2");
            EXPECT_EQ(entry(b, "PKl"), expected) << b;
            EXPECT_EQ(entry(b, "SK1"), QStringLiteral("3"));
        }
        const GroupSettings s = settings();
        EXPECT_EQ(s.kind, groupkind::Fixed);
        EXPECT_EQ(s.groups, 2);
        EXPECT_EQ(s.pairing, pairing);
        EXPECT_FALSE(s.racesSailed);
        EXPECT_EQ(prompter.texts(), QStringList{kInfoTwoGroups});
        EXPECT_TRUE(dm.isModified());
    }
    // Pairing 1: B and G (five boats) in the first class, R and Y (four) in the second.
    EXPECT_EQ(column("PKl").count(QStringLiteral("1")), 5);
}

TEST_F(GroupSplitTest, changingGroupsFollowTheMeanderOverTheQualificationRanks)
{
    addGroupClasses(true);
    // Ten boats; boats 3 and 4 share rank 5 and keep the grid's order.
    addBoats({10, 1, 5, 5, 2, 3, 4, 9, 8, 7});
    loadClasses();

    ASSERT_TRUE(splitter.splitChanging(rows(), 3));
    // Ranking B2 B5 B6 B7 B3 B4 B10 B9 B8 B1 takes the groups 1 2 3 3 2 1 1 2 3 3 (classes 1, 2, 4).
    EXPECT_EQ(column("PKl"), texts({"4", "1", "2", "1", "2", "4", "4", "4", "2", "1"}));
    EXPECT_EQ(column("SK1"), QStringList(10, QStringLiteral("3")));
    EXPECT_EQ(settings().kind, groupkind::Changing);
    EXPECT_EQ(settings().groups, 3);
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral(
                  "Info über die Verwendung von Klassen:\r\rFür die Gruppenwertung werden die Primärklassen  1, 2 und 4"
                  "  verwendet!\rFür die Ergebniseingabe und für die Wertung der Einzelgruppen bitte diese "
                  "Primärklassen heranziehen.\r\rDas Gesamtergebnis über alle Gruppen wird mit der Sekundärklasse  3  "
                  "ermittelt.")});
}

// Four boats split by the meander into classes 1 and 2; race 1 sailed in that split and scored
// in the group classes, fixed in the overall class.
class SailedGroups : public GroupFixture {
protected:
    void SetUp() override
    {
        GroupFixture::SetUp();
        addGroupClasses();
        addBoats({1, 2, 3, 4});
        loadClasses();
        ASSERT_TRUE(splitter.splitChanging(rows(), 2));
        // B1 and B4 sail in class 1, B2 and B3 in class 2.
        sail(1, {1, 2, 1, 2});
        prompter.clear();
    }

    // Results of a race in the current split, as result entry leaves them; the race is marked for
    // scoring in the group classes and fixed in the overall class.
    void sail(int race, std::initializer_list<int> places)
    {
        int b = 0;
        for (const int place : places) {
            build.addResult(keys[b], race, {{"GesegRang", QString::number(place)}, {"PKlGr", entry(b, "PKl")}});
            ++b;
        }
        for (const int k : {1, 2}) {
            QString statuses = classText(k, "Gewert_Wf");
            statuses[race - 1] = QLatin1Char('1');
            build.updateClass(k, {{"Gewert_Wf", statuses}});
        }
        QString overall = classText(3, "Gewert_Wf");
        overall[race - 1] = QLatin1Char('2');
        build.updateClass(3, {{"Gewert_Wf", overall}});
    }

    // The group classes the meander gives in the order of the stored overall ranks.
    QStringList meanderOverOverallRanks() const
    {
        std::vector<int> order{0, 1, 2, 3};
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return entry(a, "GesamtRg").toInt() < entry(b, "GesamtRg").toInt(); });
        QStringList classes(4);
        for (int i = 0; i < 4; ++i)
            classes[order[static_cast<size_t>(i)]] = QString::number(meanderGroup(i, 2));
        return classes;
    }
};

TEST_F(SailedGroups, aNewSplitFixesTheRacesOfTheOldSplitAndKeepsWhereTheyWereSailed)
{
    const QStringList split1 = column("PKl");
    ASSERT_EQ(split1, texts({"1", "2", "2", "1"}));
    EXPECT_TRUE(splitter.racesSailed());
    ASSERT_TRUE(splitter.checkNewSplit(false));

    ASSERT_TRUE(splitter.resplit(rows(), 0, false)) << prompter.texts().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QStringLiteral("\n")).toStdString();
    for (const int k : {1, 2})
        EXPECT_EQ(classText(k, "Gewert_Wf"), QStringLiteral("200000000000000")) << k;
    EXPECT_EQ(classText(3, "Gewert_Wf"), QStringLiteral("200000000000000"));
    const QStringList split2 = column("PKl");
    EXPECT_EQ(split2, meanderOverOverallRanks());
    EXPECT_EQ(column("SK1"), QStringList(4, QStringLiteral("3")));
    EXPECT_EQ(settings().kind, groupkind::Changing);
    EXPECT_TRUE(settings().racesSailed);

    QStringList race1Points;
    for (const QString& key : keys)
        race1Points << resultText(key, 1, "WfPkt");

    // Race 2 in the new split, then a third split: both earlier races stay in their own splits.
    sail(2, {1, 1, 2, 2});
    ASSERT_TRUE(splitter.resplit(rows(), 0, false)) << prompter.texts().join(QStringLiteral("\n")).toStdString();
    for (const int k : {1, 2})
        EXPECT_EQ(classText(k, "Gewert_Wf"), QStringLiteral("220000000000000")) << k;
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(resultText(keys[b], 1, "PKlGr"), split1[b]) << b;
        EXPECT_EQ(resultText(keys[b], 1, "WfPkt"), race1Points[b]) << b;
        EXPECT_EQ(resultText(keys[b], 2, "PKlGr"), split2[b]) << b;
    }
    EXPECT_EQ(column("PKl"), meanderOverOverallRanks());
}

TEST_F(SailedGroups, aRaceScoredOnlyInTheGroupsStillCountsForTheNextSplit)
{
    // Race 2 scored in the group classes; the overall class was last scored after race 1.
    ASSERT_TRUE(splitter.resplit(rows(), 0, false));
    sail(2, {1, 1, 2, 2});
    build.updateClass(3, {{"Gewert_Wf", QStringLiteral("200000000000000")}});
    for (const int k : {1, 2})
        ASSERT_TRUE(run.batch(k).scored()) << k;

    for (const bool finalRuns : {false, true}) {
        SCOPED_TRACE(finalRuns ? "final runs" : "new split");
        if (finalRuns) {
            build.updateClass(3, {{"Gewert_Wf", QStringLiteral("200000000000000")}});
            ASSERT_TRUE(splitter.splitFinal(rows(), 1, 2, 2))
                << prompter.texts().join(QStringLiteral("\n")).toStdString();
        } else {
            ASSERT_TRUE(splitter.resplit(rows(), 0, false))
                << prompter.texts().join(QStringLiteral("\n")).toStdString();
        }
        EXPECT_EQ(classText(3, "Gewert_Wf"), QStringLiteral("220000000000000"));
        for (const QString& key : keys) {
            const double both =
                resultText(key, 1, "WfPkt").trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble() +
                resultText(key, 2, "WfPkt").trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            EXPECT_DOUBLE_EQ(
                entryText(key, "GesamtPk").trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), both)
                << key.toStdString();
        }
    }
}

TEST_F(SailedGroups, theFirstScoredGroupRaceIsRememberedInTheHeader)
{
    EXPECT_FALSE(settings().racesSailed);
    ASSERT_TRUE(run.batch(1).scored()) << prompter.texts().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(settings().racesSailed);
    EXPECT_FALSE(splitter.checkFirstSplit());
}

TEST_F(SailedGroups, fixedGroupsTakeNewPairsAndNewLettersOnlyAfterTheQuestion)
{
    // The same four boats as fixed groups B, G, R, Y.
    build.setHeader({{"GrupArt", groupkind::Fixed}, {"GrupPaare", 1}});
    build.updateEntry(keys[0], {{"Gruppe", QStringLiteral("B")}});
    build.updateEntry(keys[1], {{"Gruppe", QStringLiteral("G")}});
    build.updateEntry(keys[2], {{"Gruppe", QStringLiteral("R")}});
    build.updateEntry(keys[3], {{"Gruppe", QStringLiteral("Y")}});

    prompter.queue(Answer::No);
    ASSERT_TRUE(splitter.resplit(rows(), 3, true));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].text.startsWith(
        QStringLiteral("Möchten Sie wirklich die Gruppen B, G, R, Y neu einteilen?\rDiese Gruppen werden vor")));
    // Letters kept; pairing 3 puts G and R into the first class.
    EXPECT_EQ(column("Gruppe"), texts({"B", "G", "R", "Y"}));
    EXPECT_EQ(column("PKl"), texts({"2", "1", "1", "2"}));
    EXPECT_EQ(settings().pairing, 3);

    prompter.clear();
    prompter.queue(Answer::Yes);
    ASSERT_TRUE(splitter.resplit(rows(), 1, true));
    std::vector<int> order{0, 1, 2, 3};
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return entry(a, "GesamtRg").toInt() < entry(b, "GesamtRg").toInt(); });
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(entry(order[static_cast<size_t>(i)], "Gruppe"), QString(QLatin1Char(fixedGroupLetter(i))));
}

TEST_F(GroupSplitTest, finalRunsPutTheBestOfTheOverallRankingIntoGoldAndRankSilverBehindThem)
{
    addGroupClasses();
    addBoats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    loadClasses();
    ASSERT_TRUE(splitter.splitChanging(rows(), 2));
    // Race 1: places 1 to 6 in each group, in the order of the qualification.
    int place[3] = {0, 0, 0};
    for (int b = 0; b < 12; ++b) {
        const int k = entry(b, "PKl").toInt();
        build.addResult(keys[b], 1, {{"GesegRang", QString::number(++place[k])}, {"PKlGr", entry(b, "PKl")}});
    }
    build.updateClass(1, {{"Gewert_Wf", QStringLiteral("100000000000000")}});
    build.updateClass(2, {{"Gewert_Wf", QStringLiteral("100000000000000")}});
    build.updateClass(3, {{"Gewert_Wf", QStringLiteral("200000000000000")}});
    prompter.clear();

    ASSERT_TRUE(splitter.checkNewSplit(true));
    ASSERT_TRUE(splitter.splitFinal(rows(), 1, 2, 10)) << prompter.texts().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(prompter.messages().isEmpty());
    std::vector<int> order(12);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return entry(a, "GesamtRg").toInt() < entry(b, "GesamtRg").toInt(); });
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(entry(order[static_cast<size_t>(i)], "PKl"), i < 10 ? QStringLiteral("1") : QStringLiteral("2")) << i;
    const GroupSettings s = settings();
    EXPECT_EQ(s.kind, groupkind::Final);
    EXPECT_EQ(s.goldClass, 1);
    EXPECT_EQ(s.silverClass, 2);
    EXPECT_EQ(s.goldCount, 10);
    EXPECT_EQ(classText(1, "Gewert_Wf"), QStringLiteral("200000000000000"));
    EXPECT_EQ(classText(2, "Gewert_Wf"), QStringLiteral("200000000000000"));

    // The silver group sails race 2: its boats rank from 11 on.
    const int eleventh = order[10];
    const int twelfth = order[11];
    build.addResult(keys[twelfth], 2, {{"GesegRang", QStringLiteral("1")}, {"PKlGr", QStringLiteral("2")}});
    build.addResult(keys[eleventh], 2, {{"GesegRang", QStringLiteral("2")}, {"PKlGr", QStringLiteral("2")}});
    build.updateClass(2, {{"Gewert_Wf", QStringLiteral("210000000000000")}});
    ASSERT_TRUE(run.batch(2).scored()) << prompter.texts().join(QStringLiteral("\n")).toStdString();
    EXPECT_GE(entry(eleventh, "GesamtRg").toInt(), 11);
    EXPECT_GE(entry(twelfth, "GesamtRg").toInt(), 11);
    EXPECT_EQ(entry(eleventh, "GesamtRg").toInt() + entry(twelfth, "GesamtRg").toInt(), 23);
}

// A regatta with two other fleets beside the group-scored one: a Pirat fleet whose boats have
// qualification ranks, and a 420er fleet with its secondary class and no ranks. Every step of the
// Gruppen tab, given all entries as the grid shows them, acts on the group fleet alone.
TEST_F(GroupSplitTest, everyStepLeavesTheOtherFleetsOfTheRegattaAlone)
{
    addGroupClasses();
    build.addClass(5, QStringLiteral("Pirat"));
    build.addClass(6, QStringLiteral("420er"));
    build.addClass(7, QStringLiteral("420er U17"), {{"Kl_Art", QStringLiteral("S")}});
    for (int b = 1; b <= 3; ++b) {
        build.addEntry(QString::number(500 + b), QStringLiteral("GER"), 5, {{"QualRg", b}});
        build.addEntry(QString::number(600 + b), QStringLiteral("GER"), 6, {{"SK1", QStringLiteral("7")}});
    }
    addBoats({4, 3, 2, 1});
    loadClasses();
    store::Table& segler = dm.table(TableId::Segler);
    const GroupSplitter::Rows all = segler.order(QString());
    EXPECT_EQ(splitter.fleet(all), rows());
    ASSERT_EQ(all.size(), 10u);
    const GroupSplitter::Rows fleet = rows();
    std::map<store::RowId, store::Row> others;
    for (const store::RowId id : all)
        if (std::find(fleet.begin(), fleet.end(), id) == fleet.end())
            others.emplace(id, *segler.row(id));
    const auto othersKept = [&] {
        for (const auto& [id, row] : others)
            if (*segler.row(id) != row)
                return false;
        return true;
    };
    const auto told = [this] { return prompter.texts().join(QStringLiteral("\n")).toStdString(); };

    // Fixed groups, taken back; the same by hand, ended once every boat of the fleet has its letter.
    ASSERT_TRUE(splitter.splitFixed(all, 1)) << told();
    EXPECT_TRUE(othersKept());
    prompter.queue(Answer::Yes);
    ASSERT_TRUE(splitter.reset(all)) << told();
    EXPECT_TRUE(othersKept());
    EXPECT_EQ(column("PKl"), QStringList(4, QString()));
    ASSERT_TRUE(splitter.startManual(true, 2, 1));
    for (const store::RowId id : fleet)
        splitter.editGroupLetter(id, QStringLiteral("B"));
    ASSERT_TRUE(splitter.endManual(all)) << told();
    EXPECT_TRUE(othersKept());
    prompter.queue(Answer::Yes);
    ASSERT_TRUE(splitter.reset(all)) << told();

    // Drawn qualification ranks are 1 ... 4 for the four boats of the fleet.
    prompter.queue(Answer::Yes);
    ASSERT_TRUE(splitter.fillRandomQualification(all, 11)) << told();
    EXPECT_TRUE(othersKept());
    QStringList drawn = column("QualRg");
    drawn.sort();
    EXPECT_EQ(drawn, texts({"1", "2", "3", "4"}));

    ASSERT_TRUE(splitter.splitChanging(all, 2)) << told();
    EXPECT_TRUE(othersKept());
    EXPECT_EQ(column("SK1"), QStringList(4, QStringLiteral("3")));

    // Race 1 sailed and scored in the groups: a new split, then the final runs.
    int place[3] = {0, 0, 0};
    for (int b = 0; b < 4; ++b) {
        const int k = entry(b, "PKl").toInt();
        build.addResult(keys[b], 1, {{"GesegRang", QString::number(++place[k])}, {"PKlGr", entry(b, "PKl")}});
    }
    build.updateClass(1, {{"Gewert_Wf", QStringLiteral("1")}});
    build.updateClass(2, {{"Gewert_Wf", QStringLiteral("1")}});
    build.updateClass(3, {{"Gewert_Wf", QStringLiteral("2")}});
    prompter.clear();
    ASSERT_TRUE(splitter.checkNewSplit(false)) << told();
    ASSERT_TRUE(splitter.resplit(all, 0, false)) << told();
    EXPECT_TRUE(othersKept());
    ASSERT_TRUE(splitter.checkNewSplit(true)) << told();
    ASSERT_TRUE(splitter.splitFinal(all, 1, 2, 2)) << told();
    EXPECT_TRUE(othersKept());
    EXPECT_EQ(column("PKl").count(QStringLiteral("1")), 2);
    EXPECT_EQ(column("PKl").count(QStringLiteral("2")), 2);
    EXPECT_TRUE(prompter.messages().isEmpty()) << told();
}

// One manual cell: the kind of the group scoring, the column, the text left in the cell, the
// answer to the confirmation (if one is asked) and what the row holds afterwards.
struct CellCase {
    const char* name;
    int kind;
    bool letterColumn;
    const char* text;
    std::optional<Answer> answer;
    const char* message; // start of the one message shown, "" for none
    const char* gruppe;
    const char* pkl;
    const char* sk1;
};

const QString kConfirm =
    QStringLiteral("Die Gruppeneinteilung für alle Boote ist bereits abgeschlossen!\r\rMöchten Sie trotzdem noch die "
                   "Gruppenzuordnung dieses Bootes ändern?");

const CellCase kCellCases[] = {
    {"letter in manual fixed groups", groupkind::FixedManual, true, "g", {}, "", "G", "1", "3"},
    {"letter R of pairing 1", groupkind::FixedManual, true, "R", {}, "", "R", "2", "3"},
    {"unknown letter",
     groupkind::FixedManual,
     true,
     "X",
     {},
     "Ungültige Eingabe!\rGültige Gruppenbezeichnugen sind B, G, R, und Y.",
     "",
     "",
     ""},
    {"emptied letter", groupkind::FixedManual, true, "", {}, "", "", "", ""},
    {"two letters", groupkind::FixedManual, true, "BG", {}, "", "", "", ""},
    {"letter after the split, Yes", groupkind::Fixed, true, "Y", Answer::Yes, "Die Gruppeneinteilung", "Y", "2", "3"},
    {"letter after the split, No", groupkind::Fixed, true, "Y", Answer::No, "Die Gruppeneinteilung", "B", "1", "3"},
    {"class in manual changing groups", groupkind::ChangingManual, false, "2", {}, "", "B", "2", "3"},
    {"class that is no group class",
     groupkind::ChangingManual,
     false,
     "7",
     {},
     "Ungültige Eingabe!\rBitte die Klassennummer einer gültigen Primärklasse eingeben!",
     "B",
     "",
     ""},
    {"overall class", groupkind::ChangingManual, false, "3", {}, "Ungültige Eingabe!\rBitte", "B", "", ""},
    {"text in the class cell", groupkind::ChangingManual, false, "a", {}, "", "B", "", ""},
    {"class after the split, Yes", groupkind::Changing, false, "2", Answer::Yes, "Die Gruppeneinteilung", "B", "2",
     "3"},
    {"class after the split, No", groupkind::Changing, false, "2", Answer::No, "Die Gruppeneinteilung", "B", "1", "3"},
    {"class in the final runs, Yes", groupkind::Final, false, "2", Answer::Yes, "Die Gruppeneinteilung", "B", "2", "3"},
};

TEST_F(GroupSplitTest, manualCellsSetTheGroupOrEmptyTheRow)
{
    addGroupClasses();
    addBoats({1});
    loadClasses();
    for (const CellCase& c : kCellCases) {
        SCOPED_TRACE(c.name);
        build.setHeader({{"GrupArt", c.kind}, {"GrupPaare", 1}});
        build.updateEntry(
            keys[0], {{"Gruppe", QStringLiteral("B")}, {"PKl", QStringLiteral("1")}, {"SK1", QStringLiteral("3")}});
        prompter.clear();
        if (c.answer)
            prompter.queue(*c.answer);
        if (c.letterColumn)
            splitter.editGroupLetter(rowOf(0), QString::fromUtf8(c.text));
        else
            splitter.editPrimaryClass(rowOf(0), QString::fromUtf8(c.text));
        if (*c.message) {
            ASSERT_EQ(prompter.messages().size(), 1);
            EXPECT_TRUE(prompter.messages()[0].text.startsWith(QString::fromUtf8(c.message)));
        } else {
            EXPECT_TRUE(prompter.messages().isEmpty());
        }
        EXPECT_EQ(prompter.pendingAnswers(), 0);
        EXPECT_EQ(entry(0, "Gruppe"), QString::fromUtf8(c.gruppe));
        EXPECT_EQ(entry(0, "PKl"), QString::fromUtf8(c.pkl));
        EXPECT_EQ(entry(0, "SK1"), QString::fromUtf8(c.sk1));
    }
    EXPECT_EQ(prompter.messages()[0].text, kConfirm);
}

TEST_F(GroupSplitTest, theEndOfAManualSplitNeedsEveryBoatInAGroup)
{
    addGroupClasses();
    addBoats({0, 0});
    loadClasses();
    ASSERT_TRUE(splitter.startManual(false, 2, 0));
    EXPECT_EQ(settings().kind, groupkind::ChangingManual);
    splitter.editPrimaryClass(rowOf(0), QStringLiteral("2"));
    splitter.editPrimaryClass(rowOf(1), QStringLiteral("1"));
    ASSERT_TRUE(splitter.endManual(rows()));
    EXPECT_EQ(settings().kind, groupkind::Changing);
    EXPECT_EQ(prompter.texts(), QStringList{kInfoTwoGroups});

    prompter.clear();
    ASSERT_TRUE(splitter.startManual(true, 4, 2));
    EXPECT_EQ(settings().kind, groupkind::FixedManual);
    EXPECT_EQ(settings().groups, 2);
    EXPECT_EQ(settings().pairing, 2);
    splitter.editGroupLetter(rowOf(0), QStringLiteral("G"));
    splitter.editGroupLetter(rowOf(1), QStringLiteral("B"));
    EXPECT_EQ(column("PKl"), texts({"1", "2"}));
    ASSERT_TRUE(splitter.endManual(rows()));
    EXPECT_EQ(settings().kind, groupkind::Fixed);
}

TEST_F(GroupSplitTest, resetClearsTheSplitButKeepsThePlannedGroups)
{
    addGroupClasses(true);
    addBoats({3, 1, 2});
    loadClasses();
    ASSERT_TRUE(splitter.splitChanging(rows(), 3));
    build.setHeader({{"GrupGoldZahl", 30}, {"GrupGoldKlNr", 1}, {"GrupSilberKlNr", 2}});
    prompter.clear();

    prompter.queue(Answer::No);
    const auto before = snapshot();
    EXPECT_FALSE(splitter.reset(rows()));
    EXPECT_TRUE(snapshot() == before);

    prompter.queue(Answer::Yes);
    ASSERT_TRUE(splitter.reset(rows()));
    GroupSettings expected;
    expected.groups = 3;
    EXPECT_EQ(settings(), expected);
    for (const char* field : {"PKl", "Gruppe", "SK1"})
        EXPECT_EQ(column(field), QStringList(3, QString())) << field;
    EXPECT_EQ(column("QualRg"), texts({"3", "1", "2"}));
    EXPECT_EQ(prompter.messages()[1].kind, MessageKind::Confirmation);
}

TEST_F(GroupSplitTest, randomQualificationRanksArePermutationsWithoutGaps)
{
    for (const int n : {0, 1, 2, 7, 50}) {
        for (const std::uint32_t seed : {1u, 42u, 4711u}) {
            std::vector<int> ranks = GroupSplitter::randomRanks(n, seed);
            std::sort(ranks.begin(), ranks.end());
            std::vector<int> expected(static_cast<size_t>(n));
            std::iota(expected.begin(), expected.end(), 1);
            EXPECT_EQ(ranks, expected) << n << " " << seed;
        }
    }
    // Not merely the identity: some seed moves the first boat.
    bool moved = false;
    for (std::uint32_t seed = 1; seed < 20 && !moved; ++seed)
        moved = GroupSplitter::randomRanks(10, seed).front() != 1;
    EXPECT_TRUE(moved);

    addGroupClasses();
    addBoats({0, 0, 7, 0, 0});
    loadClasses();
    prompter.queue(Answer::Yes);
    ASSERT_TRUE(splitter.fillRandomQualification(rows(), 99));
    QStringList ranks = column("QualRg");
    ranks.sort();
    EXPECT_EQ(ranks, texts({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(prompter.messages()[0].kind, MessageKind::Warning);
}

// A step the splitter refuses: the set-up, the step, the answers to its questions and the one
// message; nothing is written.
enum class Prep { Plain, NoOverall, OneGroupClass, MissingQuali, Sailed, FinalBegun, Sk1Missing, ManualIncomplete };

struct RefusalCase {
    const char* name;
    Prep setup;
    std::function<bool(GroupSplitter&, const GroupSplitter::Rows&)> step;
    std::vector<Answer> answers;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class Refusals : public GroupFixture, public ::testing::WithParamInterface<RefusalCase> {
protected:
    void prepare(Prep setup)
    {
        switch (setup) {
        case Prep::NoOverall:
            addGroupClasses(false, false);
            break;
        case Prep::OneGroupClass:
            build.addClass(1, QStringLiteral("Gruppe Blau"), {{"GR_Wert", true}});
            build.addClass(3, QStringLiteral("Gesamt"), {{"GR_Wert", true}, {"Kl_Art", QStringLiteral("S")}});
            break;
        default:
            addGroupClasses();
        }
        addBoats(setup == Prep::MissingQuali ? std::initializer_list<int>{1, 0, 2}
                                             : std::initializer_list<int>{1, 2, 3, 4});
        loadClasses();
        if (setup == Prep::Sailed || setup == Prep::FinalBegun || setup == Prep::Sk1Missing) {
            ASSERT_TRUE(splitter.splitChanging(rows(), 2));
            build.updateClass(1, {{"Gewert_Wf", QStringLiteral("100000000000000")}});
        }
        if (setup == Prep::FinalBegun)
            build.setHeader({{"GrupArt", groupkind::Final}});
        if (setup == Prep::Sk1Missing)
            build.updateEntry(keys[2], {{"SK1", QVariant()}});
        if (setup == Prep::ManualIncomplete) {
            build.setHeader({{"GrupArt", groupkind::ChangingManual}});
            build.updateEntry(keys[0], {{"PKl", QStringLiteral("1")}});
        }
    }
};

using Rows = GroupSplitter::Rows;
const auto changing2 = [](GroupSplitter& s, const Rows& r) { return s.splitChanging(r, 2); };
const auto fixed1 = [](GroupSplitter& s, const Rows& r) { return s.splitFixed(r, 1); };

const RefusalCase kRefusals[] = {
    {"no overall class",
     Prep::NoOverall,
     changing2,
     {},
     "Es existiert keine Sekundärklasse mit Kennzeichen \"Gr-W\"!\rEine Sekundärklasse mit Kennzeichen \"Gr-W\" wird "
     "aber zur Bildung des Gesamtergebnisses benötigt!\r\rDer Dialog zur Gruppenbildung wird abgebrochen!"},
    {"more groups than group classes",
     Prep::Plain,
     [](GroupSplitter& s, const Rows& r) { return s.splitChanging(r, 3); },
     {},
     "Sie haben  3  Gruppen geplant, es ist/sind aber nur  2  Primärklasse(n) definiert!\rFür jede Gruppe muß eine "
     "Primärklasse mit Kennzeichen \"Gr-W\" definiert sein!\r\rDer Dialog zur Gruppenbildung wird abgebrochen!"},
    {"fixed groups with one group class",
     Prep::OneGroupClass,
     fixed1,
     {},
     "Es ist nur  1  Primärklasse mit Kennzeichen \"Gr-W\" definiert!\rFür diese Art der Gruppenwertung werden aber  2 "
     " "
     "Primärklassen benötigt!\r\rDer Dialog zur Gruppenbildung wird abgebrochen!"},
    {"manual fixed groups with one group class",
     Prep::OneGroupClass,
     [](GroupSplitter& s, const Rows&) { return s.startManual(true, 2, 1); },
     {},
     "Es ist nur  1  Primärklasse mit Kennzeichen \"Gr-W\" definiert!\rFür diese Art der Gruppenwertung werden aber  2 "
     " "
     "Primärklassen benötigt!\r\rDer Dialog zur Gruppenbildung wird abgebrochen!"},
    {"qualification missing, changing groups",
     Prep::MissingQuali,
     changing2,
     {},
     "Der Qualifikations-Rang (\"Quali\"-Spalte) wurde lückenhaft eingetragen!\rFür jeden Segler muß hier ein Wert "
     "eingetragen werden (z. B. Platz in der Aktuellen Rangliste).\r\rDer Dialog zur Gruppenbildung wird abgebrochen!"},
    {"qualification missing, fixed groups",
     Prep::MissingQuali,
     fixed1,
     {},
     "Der Qualifikations-Rang (\"Quali\"-Spalte) wurde lückenhaft eingetragen!\rFür jeden Segler muß hier ein Wert "
     "eingetragen werden (z. B. Platz in der Aktuellen Rangliste).\r\rDer Dialog zur Gruppenbildung wird abgebrochen!"},
    {"first split after sailed races",
     Prep::Sailed,
     changing2,
     {},
     "In der Gruppenwertung wurden bereits Wettfahrten gesegelt und gewertet!\rEine \"Gruppenbildung vor dem ersten "
     "Start\" ist nicht mehr möglich!\r\rBitte Starten Sie den Dialog \"Neue Gruppenbildung nach gesegelten "
     "Wettfahrten\"!"},
    {"new split without sailed races",
     Prep::Plain,
     [](GroupSplitter& s, const Rows&) { return s.checkNewSplit(false); },
     {},
     "In der Gruppenwertung wurden bisher noch keine Wettfahrten gesegelt und gewertet!\rBitte Starten Sie den "
     "Dialog \"Gruppenbildung vor dem ersten Start\"!"},
    {"final runs without sailed races",
     Prep::Plain,
     [](GroupSplitter& s, const Rows&) { return s.checkNewSplit(true); },
     {},
     "In der Gruppenwertung wurden bisher noch keine Wettfahrten gesegelt und gewertet!\rBitte Starten Sie den "
     "Dialog \"Gruppenbildung vor dem ersten Start\"!"},
    {"new split after the final runs began, No",
     Prep::FinalBegun,
     [](GroupSplitter& s, const Rows&) { return s.checkNewSplit(false); },
     {Answer::No},
     "In der Gruppenwertung haben bereits die Finalläufe begonnen!\rVorsicht! Eine Änderung der Gruppen kann zu "
     "Fehlern führen!\r\rMöchten Sie trotzdem Änderungen vornehmen?"},
    {"final runs again after they began, No",
     Prep::FinalBegun,
     [](GroupSplitter& s, const Rows&) { return s.checkNewSplit(true); },
     {Answer::No},
     "In der Gruppenwertung haben bereits die Finalläufe begonnen!\rVorsicht! Wenn bereits Finalläufe gewertet "
     "wurden, kann eine Änderung der Gruppen zu Fehlern führen!\r\rMöchten Sie trotzdem Änderungen vornehmen?"},
    {"a boat outside the overall class",
     Prep::Sk1Missing,
     [](GroupSplitter& s, const Rows& r) { return s.resplit(r, 0, false); },
     {},
     "Die Zuordnung der Boote zur Sekundärklasse  3  ist lückenhaft\rBitte überprüfen Sie die Sekundärklasse.\r\rDer "
     "Dialog wird abgebrochen!"},
    {"gold class missing",
     Prep::Sailed,
     [](GroupSplitter& s, const Rows& r) { return s.splitFinal(r, 7, 2, 10); },
     {},
     "Die angegebene Klasse  7  existiert nicht!\rBitte überprüfen Sie die Klassen-Definitionen.\r\rDer Dialog zur "
     "Vorbereitung der Finalläufe wird abgebrochen!"},
    {"silver class not a group class",
     Prep::Sailed,
     [](GroupSplitter& s, const Rows& r) { return s.splitFinal(r, 1, 3, 10); },
     {},
     "Die angegebene Klasse  3  ist entweder keine Primärklasse oder\rdas Kennzeichen \"Gr-W\" wurde nicht gesetzt!\r"
     "Bitte überprüfen Sie die Klassen-Definitionen.\r\rDer Dialog zur Vorbereitung der Finalläufe wird abgebrochen!"},
    {"gold and silver in one class",
     Prep::Sailed,
     [](GroupSplitter& s, const Rows& r) { return s.splitFinal(r, 2, 2, 10); },
     {},
     "Für die Goldgruppe und die Silbergruppe müssen verschiedene Primärklassen angegeben werden!\r\rDer Dialog zur "
     "Vorbereitung der Finalläufe wird abgebrochen!"},
    {"manual split not complete",
     Prep::ManualIncomplete,
     [](GroupSplitter& s, const Rows& r) { return s.endManual(r); },
     {},
     "Bei mindestens einem Boote fehlt noch die Gruppenzuordnung!\r\rBitte stellen Sie sicher, dass alle Boote einer "
     "Gruppe zugeordnet sind,\rbevor Sie den Schalter \"Ende der Manuellen Gruppenbildung\" anklicken."},
    {"random ranks declined",
     Prep::Plain,
     [](GroupSplitter& s, const Rows& r) { return s.fillRandomQualification(r, 1); },
     {Answer::No},
     "Hier können Sie die \"Quali\"-Spalte mit Zufallszahlen füllen.\rDies ist sinnvoll, wenn keine "
     "Qualifikationsränge aus einer Rangliste vorliegen,\rund die \"Quali\"-Spalte auch nicht manuell gefüllt werden "
     "soll.\r\rMöchten Sie jetzt den Zufallsgenerator starten?"},
    {"reset declined",
     Prep::Plain,
     [](GroupSplitter& s, const Rows& r) { return s.reset(r); },
     {Answer::No},
     "Vor dem ersten Start können Sie hier bisherige Gruppeneinteilungen \rlöschen und so wieder eine Grundstellung "
     "vornehmen.\rDie Spalten \"Gruppe\" und \"P-Kl\" werden dabei gelöscht.\r\rSoll die Grundstellung jetzt "
     "durchführt werden?"},
};

TEST_P(Refusals, tellTheUserAndWriteNothing)
{
    const RefusalCase& c = GetParam();
    prepare(c.setup);
    prompter.clear();
    for (const Answer a : c.answers)
        prompter.queue(a);
    const Snapshot before = snapshot();
    EXPECT_FALSE(c.step(splitter, rows()));
    EXPECT_EQ(prompter.texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(prompter.pendingAnswers(), 0);
    EXPECT_EQ(prompter.unansweredQuestions(), 0);
    EXPECT_TRUE(snapshot() == before);
}

INSTANTIATE_TEST_SUITE_P(GroupSplitter, Refusals, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& param) {
                             std::string name = param.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
} // namespace scoring::test
