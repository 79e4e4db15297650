/*
 * Exercises FinalSeriesPlanner and the FinaleTab built on it, using a fixture of 25 ranked boats.
 * plan() finds the qualification class from the best boat and resets the edits; after that the
 * parameters are set, and takeOver() moves the best boats to the final class and the rest to the
 * fleet groups. takeOver() keeps the old class in SavePKl, packs the parameters into ResA20 and
 * gives the classes their roles. Scoring the final race sets ResB4, after which cancel() is
 * refused and the tab's edits are locked. Further tests cover refused class edits, missing items,
 * the backup copy and the grid the tab shows.
 */
#include "scoring/FinalSeriesPlanner.h"

#include "ModelCheck.h"
#include "RunFixture.h"
#include "scoring/FinaleTab.h"

#include <gtest/gtest.h>

namespace scoring::test {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::MessageKind;

// Reads UTF-8, so texts with umlauts compare equal to the planner's messages.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The sentence appended to every refusal about a fleet class; it begins with "\r", the line break
// the prompter texts use.
const QString kNotHeld = s("\rAuch wenn das Flottenfinale nicht gesegelt wird, ist die Angabe der Primärklasse "
                           "erforderlich.");

// A championship after six qualification races: class 1 holds every boat (ranked 1 ... 25 in an
// order other than the entry order), classes 2 to 6 are the final series' classes (final, fleet
// groups 1 and 2, fleet-final overall, overall), 7 is a primary and 8 a secondary class without
// the mark.
class FinalSeries : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        // ReserveB marks a class for the final series. Classes 7 and 8 lack it and are refused as
        // final-series classes below.
        const Fields mark{{"ReserveB", true}};
        build.addClass(1, s("Quali"), {{"ReserveB", true}, {"Gewert_Wf", s("111111000000000")}, {"Anz_Strei", 1}});
        build.addClass(2, s("Finale"), mark);
        build.addClass(3, s("Flotte 1"), mark);
        build.addClass(4, s("Flotte 2"), mark);
        // Classes 5 and 6 are secondary classes (Kl_Art "S"), as the fleet overall and overall
        // classes have to be.
        build.addClass(5, s("Flotte gesamt"), {{"ReserveB", true}, {"Kl_Art", s("S")}});
        build.addClass(6, s("Gesamt"), {{"ReserveB", true}, {"Kl_Art", s("S")}});
        build.addClass(7, s("Jollen"));
        build.addClass(8, s("Junioren"), {{"Kl_Art", s("S")}});
        for (int i = 0; i < 25; ++i) {
            // Entry i is ranked (i * 7) % 25 + 1: every rank once, none in entry order.
            const int rank = (i * 7) % 25 + 1;
            // Entry i gets sail number 100 + i, so sail 100 holds rank 1, sail 101 rank 8 and sail
            // 102 rank 15. Both secondary classes start as 8, which the take-over replaces.
            const QString key = build.addEntry(QString::number(100 + i), s("GER"), 1,
                                               {{"GesamtRg", rank}, {"SK2", s("8")}, {"SK1", s("8")}});
            byRank[rank] = key;
        }
        loadClasses();
        // Records each class number the planner stores as qualification class, so a test can check
        // which and how often.
        planner.setQualificationClassStore([this](int n) { storedQualification << n; });
    }

    // The parameters of the championship: final race 7, ten boats, two fleet groups.
    void setParameters(int groups = 2)
    {
        // Final race 7 after six qualification races, and ten final boats. Class 2 is the final, 3
        // and 4 the fleet groups, 5 the fleet overall and 6 the overall class. With one group, the
        // second fleet class and the fleet overall class stay 0.
        FinalParameters& p = planner.parameters();
        p.finalRace = 7;
        p.finalBoats = 10;
        p.fleetGroups = groups;
        p.finalClass = 2;
        p.fleetClasses = {3, groups > 1 ? 4 : 0, 0};
        p.fleetOverallClass = groups > 1 ? 5 : 0;
        p.overallClass = 6;
    }

    // Plans and takes over; the qualification class is found from the best boat.
    void takeOver(int groups = 2)
    {
        // plan() resets the parameters to the defaults, so they can only be set after it; it also
        // finds the qualification class the run needs below.
        ASSERT_TRUE(planner.plan());
        setParameters(groups);
        // An empty optional means the take-over was abandoned; an empty list means no item was
        // missing.
        const auto missing = planner.takeOver();
        ASSERT_TRUE(missing.has_value());
        ASSERT_TRUE(missing->empty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
        run.setQualificationClass(planner.qualificationClass());
    }

    // Reads a field of the first Regatta row as text, e.g. "true" or "false" for a flag.
    QString headerField(const char* field)
    {
        const store::Table& t = dm.table(store::TableId::Regatta);
        return t.rows().begin()->second[static_cast<size_t>(t.def().fieldIndex(QString::fromLatin1(field)))].toString();
    }

    // The planner works on the fixture's data and prompter, so its writes can be read back through
    // entryText, classText and headerField.
    FinalSeriesPlanner planner{dm, prompter};
    std::map<int, QString> byRank;
    QList<int> storedQualification;
};

TEST_F(FinalSeries, planningTakesTheQualificationClassFromTheBestBoatAndResetsTheEdits)
{
    // The best boat of the championship's classes counts; a boat of another fleet does not.
    build.updateEntry(byRank[1], {{"PKl", s("3")}});
    // byRank[2] now ranks 1 as well, but its class 7 lacks the mark. So byRank[1] in class 3 is
    // the best boat, and class 3 becomes the qualification class.
    build.updateEntry(byRank[2], {{"PKl", s("7")}, {"GesamtRg", 1}});
    planner.parameters().finalRace = 9;
    dm.classSettings()[2].finalRole = 3;
    // Yes to the Yes/Cancel question resets the edits: the parameters go back to the defaults and
    // class 2 loses its role.
    prompter.queue(Answer::Yes);
    ASSERT_TRUE(planner.plan());
    EXPECT_EQ(planner.qualificationClass(), 3);
    EXPECT_EQ(planner.parameters(), FinalSeriesPlanner::defaults());
    EXPECT_EQ(dm.classSettings()[2].finalRole, 0);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].buttons, Buttons::YesCancel);
    EXPECT_TRUE(prompter.texts()[0].startsWith(s("WICHTIG!\rDas Gesamtergebnis der Qualifikation")));

    // Cancel leaves the edits as they are.
    prompter.clear();
    planner.parameters().finalRace = 4;
    // Cancel makes plan() fail and keeps the edited final race 4.
    prompter.queue(Answer::Cancel);
    EXPECT_FALSE(planner.plan());
    EXPECT_EQ(planner.parameters().finalRace, 4);
}

// 25 boats, 10 in the final, the fleet in two groups.
TEST_F(FinalSeries, takeOverDealsTheFleetOutByTheMeanderOfTwoGroups)
{
    takeOver();
    EXPECT_EQ(storedQualification, QList<int>{1});
    // The fleet group of ranks 11 to 25 in turn. Rank 11 goes to class 3, ranks 12 and 13 to class
    // 4, ranks 14 and 15 back to class 3, and so on.
    const int groupOf[15] = {1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2};
    for (int rank = 1; rank <= 25; ++rank) {
        SCOPED_TRACE(rank);
        const QString& key = byRank[rank];
        // Every boat gets the overall class 6 in SK1 and keeps its old class 1 in SavePKl.
        // Finalists lose SK2, and fleet boats get the fleet overall class 5 there.
        EXPECT_EQ(entryText(key, "SK1"), s("6"));
        EXPECT_EQ(entryText(key, "SavePKl"), s("1"));
        if (rank <= 10) {
            EXPECT_EQ(entryText(key, "PKl"), s("2"));
            EXPECT_EQ(entryText(key, "SK2"), QString());
        } else {
            EXPECT_EQ(entryText(key, "PKl"), QString::number(2 + groupOf[rank - 11]));
            EXPECT_EQ(entryText(key, "SK2"), s("5"));
        }
    }
    // ResA20 holds the packed parameters; ResB3 is set by the take-over, while ResB4 is still
    // unset.
    EXPECT_EQ(headerField("ResA20"), s("10731020203040005060"));
    EXPECT_EQ(headerField("ResB3"), s("true"));
    EXPECT_EQ(headerField("ResB4"), s("false"));
    // The classes of the final series take over the qualification races as fixed, and its discards.
    for (int n = 2; n <= 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(classText(n, "Gewert_Wf"), s("222222000000000"));
        EXPECT_EQ(classText(n, "Anz_Strei"), s("1"));
    }
    // The qualification class keeps its own statuses, and class 7, outside the final series, stays
    // without any.
    EXPECT_EQ(classText(1, "Gewert_Wf"), s("111111000000000"));
    EXPECT_EQ(classText(7, "Gewert_Wf"), s("000000000000000"));
    // Anz_Segler counts each class's boats: 10 in the final class and all 25 in the overall class.
    EXPECT_EQ(classText(2, "Anz_Segler"), s("10"));
    EXPECT_EQ(classText(6, "Anz_Segler"), s("25"));
    // Roles: 1 for the qualification class, 3 for the final class, 4 for the second fleet group.
    EXPECT_EQ(dm.classSettings()[1].finalRole, 1);
    EXPECT_EQ(dm.classSettings()[2].finalRole, 3);
    EXPECT_EQ(dm.classSettings()[4].finalRole, 4);
    EXPECT_TRUE(dm.isModified());
}

TEST_F(FinalSeries, oneFleetGroupTakesEveryOtherBoatAndLeavesTheSecondSecondaryClass)
{
    // With one group, every fleet boat from rank 11 to 25 goes to class 3. SK2 keeps its 8 for
    // finalists and fleet boats alike, as no fleet overall class is set.
    takeOver(1);
    EXPECT_EQ(entryText(byRank[11], "PKl"), s("3"));
    EXPECT_EQ(entryText(byRank[25], "PKl"), s("3"));
    EXPECT_EQ(entryText(byRank[25], "SK2"), s("8"));
    EXPECT_EQ(entryText(byRank[1], "SK2"), s("8"));
}

TEST_F(FinalSeries, aBoatWithoutRankGoesToTheFleetBehindTheRankedOnes)
{
    // Rank 0 counts as unranked: byRank[1] drops into the fleet and the former rank 11 moves up
    // among the ten finalists.
    build.updateEntry(byRank[1], {{"GesamtRg", 0}});
    takeOver(1);
    EXPECT_EQ(entryText(byRank[1], "PKl"), s("3"));
    EXPECT_EQ(entryText(byRank[11], "PKl"), s("2"));
    // assignment lists all 25 boats in the order they were dealt, with the unranked one last.
    ASSERT_EQ(planner.assignment().size(), 25u);
    EXPECT_EQ(planner.assignment().back().key, byRank[1]);
}

TEST_F(FinalSeries, multiplierIsStoredByItsCode)
{
    const struct {
        float multiplier;
        QChar code;
    } cases[] = {{1.0f, QLatin1Char('1')}, {1.5f, QLatin1Char('2')}, {2.0f, QLatin1Char('3')}};
    takeOver();
    // Each multiplier is taken over again after the first take-over and stored as a code at index
    // 3 of ResA20: 1,0 as '1', 1,5 as '2', 2,0 as '3'. stored() gives it back as the number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier);
        planner.parameters().multiplier = c.multiplier;
        ASSERT_TRUE(planner.takeOver().has_value());
        EXPECT_EQ(headerField("ResA20").at(3), c.code);
        EXPECT_FLOAT_EQ(planner.stored().multiplier, c.multiplier);
    }
}

TEST_F(FinalSeries, statusesComeFromTheQualificationOrFromTheFinalRace)
{
    // In these cases the result has fifteen characters: '2' for every race before the final race
    // and '0' after, whatever the input holds. "11" with final race 4 still gives three '2', and
    // final race 1 gives none.
    EXPECT_EQ(FinalSeriesPlanner::preparedStatuses(s("111121000000000"), 7), s("222222000000000"));
    EXPECT_EQ(FinalSeriesPlanner::preparedStatuses(s("11"), 4), s("222000000000000"));
    EXPECT_EQ(FinalSeriesPlanner::preparedStatuses(QString(), 1), s("000000000000000"));
}

// The final race 7: a finalist's place counts twice, a fleet boat's place twice plus 20, or 20 for
// every fleet boat when the fleet final was not held; the first scored final locks the parameters.
TEST_F(FinalSeries, finalRaceScoresWithTheMultiplierAndTheFleetFinal)
{
    // With one group, class 3 holds ranks 11 to 25. In races 1 to 6 every boat sails its rank,
    // with 1,0 point stored.
    takeOver(1);
    for (int rank = 1; rank <= 25; ++rank)
        for (int r = 1; r <= 6; ++r)
            build.addResult(byRank[rank], r, {{"GesegRang", QString::number(rank)}, {"WfPkt", s("1,0 ")}});
    // The finalists' places in race 7 are reversed: rank 1 sails 10th, rank 8 3rd and rank 10 1st.
    for (int rank = 1; rank <= 10; ++rank)
        build.addResult(byRank[rank], 7, {{"GesegRang", QString::number(11 - rank)}});
    // Two of the fleet sailed the fleet final; the others have no row for race 7.
    build.addResult(byRank[11], 7, {{"GesegRang", s("2")}});
    build.addResult(byRank[12], 7, {{"GesegRang", s("1")}});
    // Counts the calls of the hook the run makes when a final race is scored.
    int hooks = 0;
    run.setFinalScoredHook([&hooks] { ++hooks; });
    std::array<bool, kRaces> races{};
    // Races 1 to 6 are checked and fixed, and race 7 is checked but not fixed, as the Wertung
    // tab's boxes would stand.
    std::array<bool, kRaces> fixed{};
    for (int r = 0; r < 7; ++r)
        races[static_cast<size_t>(r)] = fixed[static_cast<size_t>(r)] = r < 6;
    races[6] = true;

    auto loaded = run.load(2);
    ASSERT_TRUE(loaded.has_value());
    // The fixed races give '2', and race 7 gets the class role passed in, 3 for the final class.
    const QString finalStatuses = statusesOfBoxes(races, fixed, 3, 7);
    EXPECT_EQ(finalStatuses, s("222222300000000"));
    ASSERT_TRUE(run.start(*loaded, finalStatuses, 0, false).scored())
        << prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(resultText(byRank[8], 7, "WfPkt"), s("6,0 ")); // 3rd place × 2.0
    EXPECT_EQ(resultText(byRank[10], 7, "WfPkt"), s("2,0 "));
    // Scoring the final class locked the parameters and called the hook once.
    EXPECT_EQ(headerField("ResB4"), s("true"));
    EXPECT_EQ(hooks, 1);

    // The fleet final as sailed (the boats without a result are incomplete): 2nd place = 2 × 2 + 20.
    const QString fleetStatuses = statusesOfBoxes(races, fixed, 4, 7);
    EXPECT_EQ(fleetStatuses, s("222222400000000"));
    // The rest of the fleet sails places 3 to 15. byRank[11], second, gets 2 × 2 + 20 = 24,0, and
    // byRank[12], first, gets 2 × 1 + 20 = 22,0.
    for (int rank = 13; rank <= 25; ++rank)
        build.addResult(byRank[rank], 7, {{"GesegRang", QString::number(rank - 10)}});
    loaded = run.load(3);
    ASSERT_TRUE(run.start(*loaded, fleetStatuses, 0, false).scored())
        << prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(resultText(byRank[11], 7, "WfPkt"), s("24,0 "));
    EXPECT_EQ(resultText(byRank[12], 7, "WfPkt"), s("22,0 "));
    EXPECT_EQ(entryText(byRank[12], "GesamtRg"), s("11")); // the fleet ranks after the ten finalists

    // Not held: every fleet boat 20 points, also those without a result row.
    for (int rank = 13; rank <= 25; ++rank)
        dm.table(store::TableId::Ergeb).remove(*dm.table(store::TableId::Ergeb).findKey({byRank[rank], 7}));
    prompter.clear();
    // Setting the flag stores it at once, as the last character of ResA20, and tells the user with
    // an information message.
    planner.setFleetFinalNotHeld(true);
    EXPECT_TRUE(planner.stored().fleetFinalNotHeld);
    EXPECT_EQ(headerField("ResA20").right(1), s("1"));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].kind, MessageKind::Information);
    EXPECT_TRUE(prompter.texts()[0].startsWith(s("Das Flottenfinale wurde nicht durchgeführt")));
    loaded = run.load(3);
    ASSERT_TRUE(run.start(*loaded, fleetStatuses, 0, false).scored())
        << prompter.texts().join(QLatin1Char('\n')).toStdString();
    // Every fleet boat now gets 20,0, whether or not it had a row.
    for (int rank = 11; rank <= 25; ++rank) {
        SCOPED_TRACE(rank);
        EXPECT_EQ(resultText(byRank[rank], 7, "WfPkt"), s("20,0 "));
    }
    // Scoring the fleet class, held or not, left the hook count at 1.
    EXPECT_EQ(hooks, 1);

    // Once scored, the planning can no longer be undone.
    prompter.clear();
    // With ResB4 set, cancel() refuses with one message and leaves ResB3 and the boats' classes as
    // they are.
    EXPECT_FALSE(planner.cancel());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.texts()[0].startsWith(s("Die Finalwettfahrt wurde bereits gewertet!")));
    EXPECT_EQ(headerField("ResB3"), s("true"));
    EXPECT_EQ(entryText(byRank[1], "PKl"), s("2"));
}

TEST_F(FinalSeries, cancellingATakeOverPutsTheQualificationClassBack)
{
    takeOver();
    prompter.clear();
    // No to the question keeps the take-over, and the boats stay in their final-series classes.
    prompter.queue(Answer::No);
    EXPECT_FALSE(planner.cancel());
    EXPECT_EQ(entryText(byRank[1], "PKl"), s("2"));

    // Yes undoes the take-over. Each boat goes back to the class kept in SavePKl, and SavePKl, SK1
    // and SK2 are cleared rather than given back the 8 they held.
    prompter.queue(Answer::Yes);
    EXPECT_TRUE(planner.cancel());
    EXPECT_EQ(prompter.texts().last(),
              s("Die nächste Wettfahrt ist als Finale geplant!\rMöchten Sie die Planung des Finales ändern oder "
                "rückgängig machen?"));
    for (const int rank : {1, 11, 12}) {
        SCOPED_TRACE(rank);
        EXPECT_EQ(entryText(byRank[rank], "PKl"), s("1"));
        EXPECT_EQ(entryText(byRank[rank], "SavePKl"), QString());
        EXPECT_EQ(entryText(byRank[rank], "SK1"), QString());
        EXPECT_EQ(entryText(byRank[rank], "SK2"), QString());
    }
    // ResB3 is cleared and ResA20 rewritten, the parameters return to the defaults, class 2 has no
    // role and class 1 counts all 25 boats again.
    EXPECT_EQ(headerField("ResB3"), s("false"));
    EXPECT_EQ(headerField("ResA20"), s("10031010000000000000"));
    EXPECT_EQ(planner.parameters(), FinalSeriesPlanner::defaults());
    EXPECT_EQ(dm.classSettings()[2].finalRole, 0);
    EXPECT_EQ(classText(1, "Anz_Segler"), s("25"));
}

// A boat of a class outside the championship keeps its classes through take-over and cancelling;
// a boat moved without its class of the qualification kept is left without a class.
TEST_F(FinalSeries, boatsOutsideTheChampionshipAreLeftAlone)
{
    // A class-7 boat with GesamtRg 1 is not dealt: byRank[10] still reaches the final and
    // byRank[11] the fleet.
    const QString other = build.addEntry(s("999"), s("GER"), 7, {{"GesamtRg", 1}, {"SK1", s("8")}});
    takeOver();
    EXPECT_EQ(entryText(other, "PKl"), s("7"));
    EXPECT_EQ(entryText(other, "SK1"), s("8"));
    EXPECT_EQ(entryText(byRank[10], "PKl"), s("2"));
    EXPECT_EQ(entryText(byRank[11], "PKl"), s("3"));
    // With SavePKl cleared, cancel has no class to give back, so byRank[12] is left with an empty
    // PKl.
    build.updateEntry(byRank[12], {{"SavePKl", QVariant()}});
    prompter.queue(Answer::Yes);
    ASSERT_TRUE(planner.cancel());
    EXPECT_EQ(entryText(other, "PKl"), s("7"));
    EXPECT_EQ(entryText(other, "SK1"), s("8"));
    EXPECT_EQ(entryText(byRank[11], "PKl"), s("1"));
    EXPECT_EQ(entryText(byRank[12], "PKl"), QString());
}

TEST_F(FinalSeries, cancellingBeforeATakeOverAsksNothing)
{
    // Before any take-over, cancel() only resets the parameters; it asks nothing and leaves the
    // boats' classes.
    planner.parameters().finalRace = 7;
    EXPECT_TRUE(planner.cancel());
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(planner.parameters(), FinalSeriesPlanner::defaults());
    EXPECT_EQ(entryText(byRank[1], "PKl"), s("1"));
    EXPECT_EQ(entryText(byRank[1], "SK1"), s("8"));
}

// Leaving a class edit: every refusal, and the role a valid class gets.
TEST_F(FinalSeries, classEditsAreCheckedOnLeaving)
{
    const struct {
        FinalEdit edit;
        int number;
        const char* message; // nullptr: accepted
        int role;
    } cases[] = {
        {FinalEdit::FinalClass, 16, "Ungültige Klassennummer!\r1 bis 15 sind gültige Klassennummern.", 0},
        {FinalEdit::Fleet1, 12,
         "Klassennummer 12 existiert nicht!\rDie Klassen für die Finalwertung müssen in der Funktion \"Klassen\" "
         "definiert werden.",
         0},
        {FinalEdit::FinalClass, 5, "Klassennummer 5 ist eine Sekundärklasse!", 0},
        {FinalEdit::Fleet2, 6, "Klassennummer 6 ist eine Sekundärklasse!", 0},
        {FinalEdit::Overall, 2, "Klassennummer 2 ist eine Primärklasse!", 0},
        {FinalEdit::FleetOverall, 3, "Klassennummer 3 ist eine Primärklasse!", 0},
        {FinalEdit::FinalClass, 7, "Die Klassennummer 7 wurde nicht als MO_F-Klasse gekenzeichnet!", 0},
        {FinalEdit::Overall, 8, "Die Klassennummer 8 wurde nicht als MO_F-Klasse gekenzeichnet!", 0},
        {FinalEdit::FinalClass, 3, "Die Klassennummer 3 ist zur Wertung des Flottenfinales vorgesehen!", 0},
        {FinalEdit::Fleet2, 2, "Die Klassennummer 2 ist zur Wertung des Finales vorgesehen!", 0},
        {FinalEdit::FinalClass, 2, nullptr, 3},
        {FinalEdit::Fleet2, 4, nullptr, 4},
        {FinalEdit::FleetOverall, 5, nullptr, 5},
        {FinalEdit::Overall, 0, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        prompter.clear();
        // Roles are cleared before each case, so an accepted case cannot make a later one be
        // refused as already in use.
        for (int n = 1; n <= 8; ++n)
            dm.classSettings()[n].finalRole = 0;
        // setParameters makes classes 2 to 6 the final-series classes, which is why class 3 is
        // refused as final class and class 2 as second fleet class.
        setParameters();
        planner.parameters().setClass(c.edit, c.number);
        const bool accepted = planner.checkClassEdit(c.edit);
        // A refused edit shows one error and sets the edited class back to 0. An accepted one
        // shows nothing and gives the class its role: 3 for final, 4 for fleet group 2, 5 for
        // fleet overall. Class number 0 is accepted, and no role is checked for it.
        if (c.message) {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(prompter.texts(), QStringList{s(c.message)});
            EXPECT_EQ(prompter.messages()[0].kind, MessageKind::Error);
            EXPECT_EQ(planner.parameters().classOf(c.edit), 0);
        } else {
            EXPECT_TRUE(accepted);
            EXPECT_TRUE(prompter.messages().isEmpty());
            if (c.number > 0) {
                EXPECT_EQ(dm.classSettings()[c.number].finalRole, c.role);
            }
        }
    }
}

TEST_F(FinalSeries, aNumberOfFinalBoatsOtherThanTenIsWarnedAbout)
{
    // 10 final boats pass without a message; 8 gives one warning and is otherwise allowed.
    planner.parameters().finalBoats = 10;
    planner.checkBoatsEdit();
    EXPECT_TRUE(prompter.messages().isEmpty());
    planner.parameters().finalBoats = 8;
    planner.checkBoatsEdit();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompter.texts()[0],
              s("Sie haben 8 Boote für das Finale geplant.\rBitte beachten Sie, dass die MO-F die 10 punktbesten Boote "
                "für das Finale vorsieht.\r\rBei Bedarf kann mit Luvora allerdings auch eine von 10 abweichende "
                "Bootezahl als Finale gewertet werden."));
}

// Every missing item is told, in this order, and nothing is taken over.
TEST_F(FinalSeries, takeOverRefusesMissingItems)
{
    const QString race = s("Bitte wählen Sie die Wettfahrt für das Finale!");
    const QString finalClass = s("Für das Finale muß eine Primärklassen-Nr. angegeben werden!");
    const QString fleet1 = s("Für das Flottenfinale muß eine Primärklassen-Nr. angegeben werden!") + kNotHeld;
    const QString fleet2 = s("Da das Flottenfinale in Gruppen gesegelt werden soll, muß eine Primärklassen-Nr. für die "
                             "Gruppe 2 angegeben werden!") +
                           kNotHeld;
    const QString fleet3 = s("Das Flottenfinale soll in drei Gruppen gesegelt werden. Es muß eine Primärklassen-Nr. "
                             "für die Gruppe 3 angegeben werden!") +
                           kNotHeld;
    const QString overall = s("Das Flottenfinale soll in Gruppen gesegelt werden. Es muß eine Sekundärklassen-Nr. zur "
                              "Ermittlung des Gruppengesamtergebnisses angegeben werden!") +
                            kNotHeld;
    // The defaults carry no race, no classes and one group, so only the race, the final class and
    // the first fleet class are missing. Three groups add groups 2 and 3 and the fleet overall
    // class, in that order.
    const struct {
        const char* name;
        std::function<void(FinalParameters&)> change;
        QStringList messages;
        std::vector<FinalEdit> missing;
    } cases[] = {
        {"all missing, one group",
         [](FinalParameters& p) { p = FinalSeriesPlanner::defaults(); },
         {race, finalClass, fleet1},
         {FinalEdit::Race, FinalEdit::FinalClass, FinalEdit::Fleet1}},
        {"three groups, none given",
         [](FinalParameters& p) {
             p = FinalSeriesPlanner::defaults();
             p.fleetGroups = 3;
         },
         {race, finalClass, fleet1, fleet2, fleet3, overall},
         {FinalEdit::Race, FinalEdit::FinalClass, FinalEdit::Fleet1, FinalEdit::Fleet2, FinalEdit::Fleet3,
          FinalEdit::FleetOverall}},
        {"two groups, second class", [](FinalParameters& p) { p.fleetClasses[1] = 0; }, {fleet2}, {FinalEdit::Fleet2}},
        {"two groups, fleet total",
         [](FinalParameters& p) { p.fleetOverallClass = 0; },
         {overall},
         {FinalEdit::FleetOverall}},
        {"race only", [](FinalParameters& p) { p.finalRace = 0; }, {race}, {FinalEdit::Race}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        setParameters();
        c.change(planner.parameters());
        // Missing items still return a value, the list of edits lacking input, each told by an
        // error message. Nothing is taken over: ResB3 stays unset and byRank[1] keeps class 1.
        const auto missing = planner.takeOver();
        ASSERT_TRUE(missing.has_value());
        EXPECT_EQ(*missing, c.missing);
        EXPECT_EQ(prompter.texts(), c.messages);
        for (const auto& m : prompter.messages())
            EXPECT_EQ(m.kind, MessageKind::Error);
        EXPECT_NE(headerField("ResB3"), s("true"));
        EXPECT_EQ(entryText(byRank[1], "PKl"), s("1"));
    }
}

// The copy of the group after the qualification: named to the user, or the question when none
// could be made; "No" takes nothing over.
TEST_F(FinalSeries, takeOverKeepsABackupCopyFirst)
{
    QString backedUpPkl;
    // The copy is made before any boat is moved: the callback still sees byRank[1] in class 1, and
    // the name it returns is shown to the user.
    planner.setBackupCopy([&]() -> std::optional<QString> {
        backedUpPkl = entryText(byRank[1], "PKl");
        return s("/daten/Regatta_Quali_20260101-1200.R04");
    });
    takeOver();
    EXPECT_EQ(backedUpPkl, s("1"));
    EXPECT_TRUE(prompter.saw(s("/daten/Regatta_Quali_20260101-1200.R04")));

    // If no copy can be made, the user is asked, and No abandons the take-over with an empty
    // optional. So with five final boats, byRank[6] still keeps class 2 from the first take-over.
    planner.setBackupCopy([] { return std::optional<QString>(); });
    prompter.clear();
    prompter.queue(Answer::No);
    planner.parameters().finalBoats = 5;
    EXPECT_FALSE(planner.takeOver().has_value());
    EXPECT_TRUE(prompter.saw(s("Es konnte keine Sicherungskopie der Regatta-Dateigruppe angelegt werden!")));
    EXPECT_EQ(entryText(byRank[6], "PKl"), s("2"));
}

// The qualification class ranks boats still tied after every tie-break on one place; other classes
// keep consecutive places.
TEST_F(RunFixture, qualificationClassSharesThePlacesOfTiedBoats)
{
    build.addClass(1, s("Quali"), {{"ReserveB", true}, {"Gewert_Wf", s("110000000000000")}});
    QStringList keys;
    for (int i = 0; i < 3; ++i) {
        keys << build.addEntry(QString::number(i + 1), s("GER"), 1);
        // The first two share first place in both races.
        for (int r = 1; r <= 2; ++r)
            build.addResult(keys.last(), r, {{"GesegRang", QString::number(i < 2 ? 1 : 3)}});
    }
    loadClasses();
    // Class 1 as qualification class gives the two still-tied boats place 1 and the third place 3.
    // Qualification class 0 gives consecutive places 1, 2, 3.
    const struct {
        int qualification;
        const char* ranks[3];
    } cases[] = {{1, {"1", "1", "3"}}, {0, {"1", "2", "3"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qualification);
        run.setQualificationClass(c.qualification);
        ASSERT_TRUE(run.batch(1).scored()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(entryText(keys[i], "GesamtRg"), s(c.ranks[i]));
    }
}

// The tab's state: planning, the take-over button, the locks once the final race was scored.
class FinaleTabTest : public FinalSeries {
protected:
    void SetUp() override
    {
        FinalSeries::SetUp();
        // The tab has its own planner, so its store callback is set apart from the fixture's.
        tab.planner().setQualificationClassStore([this](int n) { storedQualification << n; });
        // The tab asks this source for the qualification class the settings keep; 0 means none.
        tab.setQualificationClassSource([this] { return qualificationSetting; });
        // Opening the group fills the grid with the 25 boats and leaves the planning unchecked.
        tab.groupOpened();
    }
    FinaleTab tab{dm, prompter};
    int qualificationSetting = 0; // the qualification class the settings file keeps
};

TEST_F(FinaleTabTest, followsThePlanningThroughTheTakeOverToTheScoredFinal)
{
    EXPECT_FALSE(tab.planChecked());
    EXPECT_FALSE(tab.editEnabled(FinalEdit::Race));
    EXPECT_FALSE(tab.takeOverEnabled());
    EXPECT_EQ(tab.grid().rowCount(), 25);
    EXPECT_EQ(tab.grid().cell(0, FinaleGridModel::Rang), s("1"));

    // Checking the planning box asks plan()'s question, and Yes opens the edits.
    prompter.queue(Answer::Yes);
    tab.CbFinalParamClick(true);
    ASSERT_TRUE(tab.planChecked());
    EXPECT_TRUE(tab.editEnabled(FinalEdit::Race));
    EXPECT_FALSE(tab.editEnabled(FinalEdit::Fleet2));
    // The fleet class edits open with the number of groups: group 2's at two groups, group 3's
    // only at three.
    tab.editChange(FinalEdit::Groups, 2);
    EXPECT_TRUE(tab.editEnabled(FinalEdit::Fleet2));
    EXPECT_FALSE(tab.editEnabled(FinalEdit::Fleet3));
    tab.editChange(FinalEdit::Race, 7);
    tab.editChange(FinalEdit::Multiplier, 1.4); // steps of 0,5
    EXPECT_FLOAT_EQ(tab.parameters().multiplier, 1.5f);
    tab.editChange(FinalEdit::FinalClass, 2);
    tab.editChange(FinalEdit::Fleet1, 3);
    tab.editChange(FinalEdit::Fleet2, 2);
    QStringList focus;
    QObject::connect(&tab, &FinaleTab::focusEdit, [&focus](const QString& name) { focus << name; });
    // Fleet2 = 2 is refused on leaving, since class 2 is the final class. The edit goes back to 0,
    // and focusEdit names the spin edit to return to.
    tab.editExit(FinalEdit::Fleet2);
    EXPECT_EQ(focus, QStringList{s("SpinEdFlott2PKl")});
    EXPECT_EQ(tab.parameters().fleetClasses[1], 0);
    tab.editChange(FinalEdit::Fleet2, 4);
    tab.editChange(FinalEdit::FleetOverall, 5);
    tab.editChange(FinalEdit::Overall, 6);
    ASSERT_TRUE(tab.takeOverEnabled());
    prompter.clear();
    tab.BtnFinalUebernehmenClick();
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    // After the take-over the button stays off until a parameter differs from the stored ones: 10
    // boats equals them, 9 does not.
    EXPECT_FALSE(tab.takeOverEnabled());
    // Row 0, rank 1, now shows class 2, and row 11, a fleet boat, shows the fleet overall class 5
    // as SK2.
    EXPECT_EQ(tab.grid().cell(0, FinaleGridModel::P), s("2"));
    EXPECT_EQ(tab.grid().cell(11, FinaleGridModel::S2), s("5"));
    // A changed parameter offers the take-over again.
    tab.editChange(FinalEdit::Boats, 10);
    EXPECT_FALSE(tab.takeOverEnabled());
    tab.editChange(FinalEdit::Boats, 9);
    EXPECT_TRUE(tab.takeOverEnabled());
    // The fleet-final box stays closed until the final race is scored.
    EXPECT_FALSE(tab.fleetBoxEnabled());

    // The final race scored: the parameters are locked, the fleet-final box is open, and neither
    // unchecking nor "Zurücksetzen" undoes the planning.
    build.setHeader({{"ResB4", true}});
    tab.setUp();
    EXPECT_EQ(tab.parameters().finalBoats, 10);
    EXPECT_FALSE(tab.editEnabled(FinalEdit::Race));
    EXPECT_FALSE(tab.takeOverEnabled());
    EXPECT_TRUE(tab.fleetBoxEnabled());
    prompter.clear();
    // Unchecking the planning and Zurücksetzen are both refused, with two messages between them.
    tab.CbFinalParamClick(false);
    EXPECT_TRUE(tab.planChecked());
    tab.BtnFinalAbbrClick();
    EXPECT_TRUE(tab.planChecked());
    EXPECT_EQ(prompter.messages().size(), 2);
    // The box switches the stored fleetFinalNotHeld both ways; unchecking it tells the user the
    // fleet final will be scored as sailed.
    tab.ChBoxFinalFlotteClick(true);
    EXPECT_TRUE(tab.fleetBoxChecked());
    EXPECT_TRUE(tab.planner().stored().fleetFinalNotHeld);
    tab.ChBoxFinalFlotteClick(false);
    EXPECT_FALSE(tab.planner().stored().fleetFinalNotHeld);
    EXPECT_TRUE(prompter.texts().last().startsWith(s("Das Flottenfinale wurde gesegelt und soll gewertet werden!")));
}

TEST_F(FinaleTabTest, reopeningShowsWhatWasTakenOverAndSortsTheGrid)
{
    // ModelCheck watches the grid model through the sorts and the reset below.
    testsupport::ModelCheck check(&tab.grid());
    // The take-over goes through the fixture's planner; the tab only sees it when the group is
    // opened again.
    takeOver();
    // Reopening then reads class 1 as the qualification class from the settings source.
    qualificationSetting = 1;
    tab.groupOpened();
    EXPECT_TRUE(tab.planChecked());
    EXPECT_EQ(tab.parameters().finalRace, 7);
    EXPECT_EQ(tab.parameters().fleetClasses[1], 4);
    EXPECT_EQ(tab.planner().qualificationClass(), 1);
    // Sorting by rank descending puts rank 25 first; sorting by sail number ascending puts 100,
    // the first entry, first.
    tab.grid().sort(FinaleGridModel::Rang, Qt::DescendingOrder);
    EXPECT_EQ(tab.grid().cell(0, FinaleGridModel::Rang), s("25"));
    tab.grid().sort(FinaleGridModel::SegelNr, Qt::AscendingOrder);
    EXPECT_EQ(tab.grid().cell(0, FinaleGridModel::SegelNr), s("100"));
    // Closing the group unchecks the planning and empties the grid.
    tab.groupClosed();
    EXPECT_FALSE(tab.planChecked());
    EXPECT_EQ(tab.grid().rowCount(), 0);
}

} // namespace
} // namespace scoring::test
