/*
 * Runs whole classes through SeriesRun on a store filled by the RunFixture builder, then reads
 * back the texts written to the entry, result, class and protocol tables. Each setup adds classes,
 * entries and results and ends with loadClasses before any run; looped tests call it again after
 * each new class. The prompter records every message and answers with queued replies, so the tests
 * check stored fields together with message texts, buttons and order. Outcomes cover scoring,
 * cancelling, refusing on validation errors, and classes with no marked races or no results.
 */
#include "RunFixture.h"

#include <QStringList>

namespace scoring::test {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::MessageKind;
using store::TableId;

// Class 3, five boats, four races, one discard: codes (DNF, ZFP, RDG, DNS) and four boats level
// on 6 points with the same places, so that the last race decides.
//          R1     R2          R3         R4
//   A      1      2           3          4        10 - 4   = 6
//   B      2      1           4          3        10 - 4   = 6
//   C      3      ZFP 4 (+1)  1          2        11 - 5   = 6
//   D      4      3           2          1        10 - 4   = 6
//   E      DNF 6  5           RDG 2,5    DNS 6    19,5 - 6 = 13,5
class HandCheckedSeries : public RunFixture {
protected:
    // Builds class 3 from the table above plus class 9 with Kl_Art S. addProtocol and loadClasses
    // come last so that the run sees every row.
    void SetUp() override
    {
        RunFixture::SetUp();
        build.addClass(3, QStringLiteral("Laser"),
                       {{"Gewert_Wf", QStringLiteral("111100000000000")}, {"Anz_Strei", 1}});
        build.addClass(9, QStringLiteral("Laser Master"), {{"Kl_Art", QStringLiteral("S")}});
        const char* names[] = {"A", "B", "C", "D", "E"};
        // Sail numbers run from 101 to 105, taken from keys.size() + 1 before each append. keys[b]
        // is the entry key of boat b, in A-to-E order.
        for (const char* name : names)
            keys << build.addEntry(QStringLiteral("10%1").arg(keys.size() + 1), QStringLiteral("GER"), 3,
                                   {{"StmName", QString::fromLatin1(name)}, {"StmVName", QStringLiteral("Erika")}});
        // A and C name class 9 in SK1, and ranksAndWritesTheSeries later expects class 9's
        // Gewert_Ok to be N.
        build.updateEntry(keys[0], {{"SK1", QStringLiteral("9")}});
        build.updateEntry(keys[2], {{"SK1", QStringLiteral("9")}});
        // One list per race, with one text per boat in A-to-E order, read as races[r - 1][b].
        const QStringList races[] = {
            {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("DNF")},
            {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("ZFP 4"), QStringLiteral("3"),
             QStringLiteral("5")},
            {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("RDG")},
            {QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("DNS")},
        };
        for (int r = 1; r <= 4; ++r) {
            for (int b = 0; b < 5; ++b) {
                const QStringList parts = races[r - 1][b].split(QLatin1Char(' '));
                // ZFP keeps its sailed place with ReserveS 1, which the table scores as 4 + 1 = 5.
                // RDG gets WiedgutPkt 2,5. Any other text that starts with a letter goes into the
                // DNF field as a bare code, and digits become GesegRang.
                if (parts[0] == QStringLiteral("ZFP"))
                    build.addResult(keys[b], r,
                                    {{"DNF", QStringLiteral("ZFP")}, {"GesegRang", parts[1]}, {"ReserveS", 1}});
                else if (parts[0] == QStringLiteral("RDG"))
                    build.addResult(keys[b], r,
                                    {{"DNF", QStringLiteral("RDG")}, {"WiedgutPkt", QStringLiteral("2,5")}});
                else if (parts[0].at(0).isLetter())
                    build.addResult(keys[b], r, {{"DNF", parts[0]}});
                else
                    build.addResult(keys[b], r, {{"GesegRang", parts[0]}});
            }
        }
        // Only race 1 gets a protocol row, of kind Voll-Wf; the protocol test expects counters
        // written for all four races.
        build.addProtocol(3, 1, QStringLiteral("Voll-Wf"));
        loadClasses();
    }

    QStringList keys;
};

TEST_F(HandCheckedSeries, ranksAndWritesTheSeries)
{
    // On failure the assertion prints every prompter text, so the reason for an unscored outcome
    // shows in the log.
    const ClassRun result = run.batch(3);
    ASSERT_EQ(result.outcome, ClassRun::Outcome::Scored) << prompter.texts().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(prompter.messages().isEmpty());

    // Final order D, C, B, A (last race), then E.
    std::vector<std::string> order;
    // The helmsman text begins with the StmName set in SetUp, so its first letter names the boat.
    for (const ScoringEntry& e : result.entries)
        order.push_back(e.helmsman.substr(0, 1));
    EXPECT_EQ(order, (std::vector<std::string>{"D", "C", "B", "A", "E"}));

    const struct {
        int boat;
        const char* rank;
        const char* total;
    } series[] = {{3, "1", "6,0"}, {2, "2", "6,0"}, {1, "3", "6,0"}, {0, "4", "6,0"}, {4, "5", "13,5"}};
    // Totals are stored with a decimal comma and one decimal place. RLPk stays empty because no
    // ranking list is set for the class.
    for (const auto& s : series) {
        SCOPED_TRACE(s.boat);
        EXPECT_EQ(entryText(keys[s.boat], "GesamtRg"), QString::fromLatin1(s.rank));
        EXPECT_EQ(entryText(keys[s.boat], "GesamtPk"), QString::fromLatin1(s.total));
        EXPECT_EQ(entryText(keys[s.boat], "RLPk"), QString());
    }

    const struct {
        int boat;
        int race;
        const char* rank;
        const char* points;
    } cells[] = {
        {0, 1, "1", "1,0 "},   {0, 4, "4", " (4,0) "}, {2, 2, "ZFP", " (5,0)z"}, {4, 1, "DNF", " (6,0) "},
        {4, 3, "RDG", "2,5w"}, {4, 4, "DNS", "6,0 "},  {3, 1, "4", " (4,0) "},
    };
    // WfPkt holds the points with a comma, parentheses around a discard, and a trailing mark or
    // space: z for ZFP, w for RDG. E's worst scores are the 6 of race 1 (DNF) and the 6 of race 4
    // (DNS). The earlier one is discarded, so race 4 shows 6,0 without parentheses.
    for (const auto& c : cells) {
        SCOPED_TRACE(QStringLiteral("boat %1 race %2").arg(c.boat).arg(c.race).toStdString());
        EXPECT_EQ(resultText(keys[c.boat], c.race, "BerechRang"), QString::fromLatin1(c.rank));
        EXPECT_EQ(resultText(keys[c.boat], c.race, "WfPkt"), QString::fromLatin1(c.points));
        EXPECT_EQ(resultText(keys[c.boat], c.race, "PKlGr"), QStringLiteral("3"));
    }

    // The status string is written back unchanged and the class is marked J. The store is flagged
    // modified, and bulkRun stays clear.
    EXPECT_EQ(classText(3, "Gewert_Ok"), QStringLiteral("J"));
    EXPECT_EQ(classText(3, "Gewert_Wf"), QStringLiteral("111100000000000"));
    EXPECT_EQ(classText(9, "Gewert_Ok"), QStringLiteral("N")); // its entries' shared fields were overwritten
    EXPECT_TRUE(dm.isModified());
    EXPECT_FALSE(dm.marks().bulkRun);
}

TEST_F(HandCheckedSeries, protocolsCarryTheCountersAndRunningOnesBecomeValid)
{
    ASSERT_TRUE(run.batch(3).scored());
    // The row added in SetUp is no longer found in the Wf table under its key, and every written
    // row has the kind Gültige Wf.
    EXPECT_FALSE(dm.table(TableId::Wf).findKey({QStringLiteral("0301V1")}).has_value());
    EXPECT_TRUE(dm.marks().protocolKeys.contains(QStringLiteral("0301G1")));
    EXPECT_FALSE(dm.marks().protocolKeys.contains(QStringLiteral("0301V1")));
    EXPECT_TRUE(dm.marks().protocolKeys.contains(QStringLiteral("0304G1")));
    const struct {
        const char* key;
        const char* entered;
        const char* started;
        const char* finished;
        const char* codePoints;
    } rows[] = {
        {"0301G1", "5", "5", "4", "6,0"},
        {"0302G1", "5", "5", "5", ""}, // a ZFP with its place has finished
        {"0303G1", "5", "5", "4", ""}, // redress without a place has started, not finished
        {"0304G1", "5", "4", "4", "6,0"},
    };
    // Counters follow the table above. Started leaves out E's DNS (4 of 5). Finished leaves out
    // its DNF and the RDG without a place but keeps the ZFP with its place. PkDnf shows 6,0, E's
    // points for DNF or DNS, only in rows where such a code occurs.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.key);
        const QString key = QString::fromLatin1(r.key);
        EXPECT_EQ(protocolText(key, "WfArt"), QStringLiteral("Gültige Wf"));
        EXPECT_EQ(protocolText(key, "SegGemeldet"), QString::fromLatin1(r.entered));
        EXPECT_EQ(protocolText(key, "SegGestartet"), QString::fromLatin1(r.started));
        EXPECT_EQ(protocolText(key, "SegGezeitet"), QString::fromLatin1(r.finished));
        EXPECT_EQ(protocolText(key, "PkDnf"), QString::fromLatin1(r.codePoints));
        EXPECT_EQ(protocolText(key, "PkDna"), QString());
    }
}

TEST_F(HandCheckedSeries, secondRunWithTheSameResultsChangesNothing)
{
    ASSERT_TRUE(run.batch(3).scored());
    // Clearing the flag first means isModified at the end reflects the second run alone.
    dm.setModified(false);
    std::vector<unsigned long long> versions;
    // The versions of all group tables are recorded, so an unchanged version shows that the second
    // run wrote nothing to that table.
    for (const TableId id : store::DataModule::groupTables())
        versions.push_back(dm.table(id).version());
    ASSERT_TRUE(run.batch(3).scored());
    size_t i = 0;
    for (const TableId id : store::DataModule::groupTables())
        EXPECT_EQ(dm.table(id).version(), versions[i++]) << dm.table(id).name().toStdString();
    EXPECT_FALSE(dm.isModified());
}

TEST_F(HandCheckedSeries, classLoadedBeforeTheResultsChangedIsWrittenToTheRowsStoredNow)
{
    // The Wertung tab scores a class loaded when it was chosen; results may change meanwhile.
    const std::optional<LoadedClass> loaded = run.load(3);
    ASSERT_TRUE(loaded.has_value());
    store::Table& ergeb = dm.table(TableId::Ergeb);
    // E's DNS row of race 4 is replaced by a row with place 1, and A's stored points for race 1
    // are overwritten, while start still scores the copy loaded before.
    const auto dns = ergeb.findKey({keys[4], 4});
    ASSERT_TRUE(dns.has_value());
    ergeb.remove(*dns);
    build.addResult(keys[4], 4, {{"GesegRang", QStringLiteral("1")}});
    build.updateResult(keys[0], 1, {{"WfPkt", QStringLiteral("9,0")}});

    const ClassRun result = run.start(*loaded, QStringLiteral("111100000000000"), 1, false);
    ASSERT_TRUE(result.scored());
    // The loaded results are scored and land in the rows of each boat and race as they are now.
    EXPECT_EQ(resultText(keys[4], 4, "BerechRang"), QStringLiteral("DNS"));
    EXPECT_EQ(resultText(keys[4], 4, "WfPkt"), QStringLiteral("6,0 "));
    EXPECT_EQ(resultText(keys[0], 1, "WfPkt"), QStringLiteral("1,0 "));
    EXPECT_EQ(entryText(keys[4], "GesamtPk"), QStringLiteral("13,5"));
}

TEST_F(HandCheckedSeries, singleRaceIsScoredAloneAndNotWritten)
{
    const auto version = dm.table(TableId::Ergeb).version();
    // With a race number, rescoreForOutput scores race 2 alone: no discards, one counted race,
    // nothing written, and the class keeps its Anz_Strei of 1.
    const ClassRun result = run.rescoreForOutput(3, 2);
    ASSERT_TRUE(result.scored());
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.discards, 0);
    EXPECT_EQ(result.settings.countedRaces(), 1);
    EXPECT_EQ(result.entries.front().key, keys[1].toStdString()); // B won race 2
    EXPECT_EQ(dm.table(TableId::Ergeb).version(), version);
    EXPECT_EQ(classText(3, "Anz_Strei"), QStringLiteral("1"));
}

TEST_F(HandCheckedSeries, discardsNotBelowTheRacesAskFirst)
{
    RunRequest request;
    request.discards = 4;
    // Yes answers the question by stopping, so the outcome is Cancelled and no rank is stored. The
    // same request answered No is scored, and its 4 discards are saved to the class.
    prompter.queue(Answer::Yes); // stop
    EXPECT_EQ(run.batch(3, request).outcome, ClassRun::Outcome::Cancelled);
    EXPECT_TRUE(prompter.saw(QStringLiteral("Die Anzahl Streicher ist gleich oder größer")));
    EXPECT_EQ(entryText(keys[0], "GesamtRg"), QString());

    prompter.queue(Answer::No); // score anyway
    EXPECT_TRUE(run.batch(3, request).scored());
    EXPECT_EQ(classText(3, "Anz_Strei"), QStringLiteral("4"));
}

TEST_F(HandCheckedSeries, withoutMarkedRacesNothingIsScored)
{
    RunRequest request;
    // Fifteen zeros mark no race, so the run stops with one message and leaves Gewert_Ok empty.
    request.statuses = QString(15, QLatin1Char('0'));
    EXPECT_EQ(run.batch(3, request).outcome, ClassRun::Outcome::NoRaces);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Es wurden keine Wettfahrten zur Wertung markiert!")});
    EXPECT_EQ(classText(3, "Gewert_Ok"), QString());
}

// Validation: every failing item in its own box with OK and Cancel, in order, then one refusal.
class Validation : public RunFixture {
protected:
    // Class 1 uses Wert_Art Y, which the first message calls yardstick scoring. Boat 7 has
    // yardstick 0 and an RDG without points; boat 8 has points without a code and a ZFP, giving
    // four separate items.
    void SetUp() override
    {
        RunFixture::SetUp();
        build.addClass(1, QStringLiteral("Yardstick"),
                       {{"Wert_Art", QStringLiteral("Y")},
                        {"Erg_Art", QStringLiteral("Z")},
                        {"Gewert_Wf", QStringLiteral("110000000000000")}});
        first = build.addEntry(QStringLiteral("7"), QStringLiteral("GER"), 1, {{"Ystck", QStringLiteral("0")}});
        second = build.addEntry(QStringLiteral("8"), QStringLiteral("GER"), 1, {{"Ystck", QStringLiteral("105")}});
        build.addResult(first, 1, {{"GestopZeit", QStringLiteral("01:00:00")}});
        build.addResult(first, 2, {{"DNF", QStringLiteral("RDG")}});
        build.addResult(second, 1, {{"GestopZeit", QStringLiteral("01:01:00")}, {"WiedgutPkt", QStringLiteral("3")}});
        build.addResult(second, 2, {{"DNF", QStringLiteral("ZFP")}});
        loadClasses();
    }
    QString first;
    QString second;
};

TEST_F(Validation, reportsEveryItemInOrderThenRefuses)
{
    EXPECT_EQ(run.batch(1).outcome, ClassRun::Outcome::Refused);
    const QStringList texts = prompter.texts();
    // Four item boxes, in entry order and then race order, followed by the summary. The texts use
    // \r as their line break.
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts[0], QStringLiteral("Segel-Nr. GER 7\rEs wurde keine Yardstick-Zahl eingegeben, \r"
                                       "obwohl Yardstick-Wertung vorgesehen ist!\r\r"
                                       "Die Auswertung kann nicht durchgeführt werden!"));
    EXPECT_EQ(texts[1], QStringLiteral("Segel-Nr. GER 7\r   Wettfahrt 2\rKennzeichen RDG, SCP oder DPL eingegeben, "
                                       "aber keine \rWiedergutmachungspunkte bzw. Strafpunkte vorhanden!\r"
                                       "Auswertung kann nicht durchgeführt werden!"));
    EXPECT_EQ(texts[2], QStringLiteral("Segel-Nr. GER 8\r   Wettfahrt 1\rWiedergutmachungspunkte bzw. Strafpunkte "
                                       "eingegeben,\raber keine Kennzeichen RDG, SCP oder DPL vorhanden!\r"
                                       "Auswertung kann nicht durchgeführt werden!"));
    EXPECT_TRUE(texts[3].startsWith(QStringLiteral("Segel-Nr. GER 8\r   Wettfahrt 2\rKennzeichen \"ZFP\"")));
    EXPECT_TRUE(texts[4].startsWith(QStringLiteral("Die gesegelten Ergebnisse für die zu wertenden Wettfahrten")));
    // Each item box is an error with OK and Cancel; the closing refusal offers only OK, and
    // nothing is stored or marked modified.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(prompter.messages()[i].kind, MessageKind::Error);
        EXPECT_EQ(prompter.messages()[i].buttons, Buttons::OkCancel);
    }
    EXPECT_EQ(prompter.messages()[4].buttons, Buttons::Ok);
    EXPECT_EQ(entryText(first, "GesamtRg"), QString());
    EXPECT_FALSE(dm.isModified());
}

TEST_F(Validation, cancelStopsAtOnceWithoutTheSummary)
{
    // OK on the first item continues, and Cancel on the second stops at once: two boxes and no
    // summary.
    prompter.queue(Answer::Ok);
    prompter.queue(Answer::Cancel);
    EXPECT_EQ(run.batch(1).outcome, ClassRun::Outcome::Cancelled);
    EXPECT_EQ(prompter.messages().size(), 2);
}

TEST_F(RunFixture, handicapClassesNeedTheirCourseValues)
{
    const struct {
        const char* type;
        const char* protocol; // BahnL / StromG / BahnLaenge of race 1
        QStringList expected;
    } cases[] = {
        {"S", "", {QStringLiteral("keine gesegelte Bahnlänge"), QStringLiteral("keine Stromstärke")}},
        {"S", "BahnL", {QStringLiteral("keine Stromstärke")}},
        {"G", "BahnL", {QStringLiteral("keine gesegelte Bahnlänge")}},
        {"G", "BahnLaenge", {}},
    };
    // Each case adds a new class, numbered from 1, to the shared store, with sail numbers 51, 52
    // and so on. prompter.clear keeps each case's texts apart.
    int number = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(number);
        build.addClass(number, QStringLiteral("Klasse"),
                       {{"Wert_Art", QString::fromLatin1(c.type)},
                        {"Erg_Art", QStringLiteral("Z")},
                        {"Gewert_Wf", QStringLiteral("100000000000000")}});
        const QString key = build.addEntry(QStringLiteral("5%1").arg(number), QStringLiteral("GER"), number,
                                           {{"Ystck", QStringLiteral("100")}, {"PLT", 1.0}, {"PLD", 600.0}});
        build.addResult(key, 1, {{"GestopZeit", QStringLiteral("01:00:00")}});
        // An empty protocol name means no protocol row, so neither course value exists.
        if (*c.protocol)
            build.addProtocol(number, 1, QStringLiteral("Gültige Wf"), {{c.protocol, QStringLiteral("5,5")}});
        loadClasses();
        prompter.clear();
        const ClassRun result = run.batch(number);
        const QStringList texts = prompter.texts();
        // Each missing value gives one box, plus the refusal summary. With nothing missing there
        // are no messages and the class is scored. Type S needs BahnL and StromG; type G needs
        // BahnLaenge, and BahnL does not count for it.
        ASSERT_EQ(texts.size(), c.expected.isEmpty() ? 0 : c.expected.size() + 1);
        for (int i = 0; i < c.expected.size(); ++i) {
            EXPECT_TRUE(texts[i].startsWith(
                QStringLiteral("In der Klasse  \"%1\"  wurde für die Wettfahrt  \"1\"  ").arg(number)));
            EXPECT_TRUE(texts[i].contains(c.expected[i])) << texts[i].toStdString();
        }
        EXPECT_EQ(result.scored(), c.expected.isEmpty());
        ++number;
    }
}

TEST_F(RunFixture, negativeSailedTimeIsToldOncePerLoading)
{
    // The start time is repeated fifteen times, matching the fifteen characters of Gewert_Wf.
    build.addClass(2, QStringLiteral("Uhrzeit"),
                   {{"Erg_Art", QStringLiteral("U")},
                    {"StartZeit", QStringLiteral("10:30:00").repeated(15)},
                    {"Gewert_Wf", QStringLiteral("100000000000000")}});
    for (int i = 1; i <= 3; ++i) {
        const QString key = build.addEntry(QString::number(i), QStringLiteral("GER"), 2);
        // Boats 1 and 2 stop one second before the start, and boat 3 stops thirty minutes after
        // it.
        build.addResult(key, 1, {{"GestopZeit", i < 3 ? QStringLiteral("10:29:59") : QStringLiteral("11:00:00")}});
    }
    loadClasses();
    const auto loaded = run.load(2);
    ASSERT_TRUE(loaded.has_value());
    // Two negative times give a single message at load. Boat 1's time is kept as 0, and boat 3 has
    // 1800 s.
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.saw(QStringLiteral("Die errechnete gesegelte Zeit hat einen negativen Wert!")));
    EXPECT_EQ(loaded->entries[0].race(1).sailedTime, 0);
    EXPECT_EQ(loaded->entries[2].race(1).sailedTime, 1800);
}

// Imported data can hold any code text: the validation names it instead of scoring it as no code
// or blaming a missing result or a missing code.
TEST_F(RunFixture, unknownCodesAreReportedByName)
{
    build.addClass(1, QStringLiteral("Laser"), {{"Gewert_Wf", QStringLiteral("100000000000000")}});
    // UFD is unknown, and "DPI " is reported trimmed to DPI. The lowercase "dnf" with a place
    // passes, since only two item boxes and the summary appear.
    build.addResult(build.addEntry(QStringLiteral("1"), QStringLiteral("GER"), 1), 1, {{"DNF", QStringLiteral("UFD")}});
    build.addResult(build.addEntry(QStringLiteral("2"), QStringLiteral("GER"), 1), 1,
                    {{"DNF", QStringLiteral("DPI ")}, {"WiedgutPkt", QStringLiteral("3")}});
    build.addResult(build.addEntry(QStringLiteral("3"), QStringLiteral("GER"), 1), 1,
                    {{"DNF", QStringLiteral("dnf")}, {"GesegRang", QStringLiteral("1")}});
    loadClasses();
    EXPECT_EQ(run.batch(1).outcome, ClassRun::Outcome::Refused);
    const QStringList texts = prompter.texts();
    ASSERT_EQ(texts.size(), 3) << texts.join(QLatin1Char('\n')).toStdString();
    const QString valid = QStringLiteral("Gültig sind RDG, ZFP, SCP, DNF, RAF, OCS, DSQ, DNE, BFD, SRS, DNS, DNC, DNA, "
                                         "DGM und DPL.\rAuswertung kann nicht durchgeführt werden!");
    EXPECT_EQ(texts[0], QStringLiteral("Segel-Nr. GER 1\r   Wettfahrt 1\r"
                                       "Das Kennzeichen \"UFD\" ist kein gültiges Kennzeichen!\r") +
                            valid);
    EXPECT_EQ(texts[1], QStringLiteral("Segel-Nr. GER 2\r   Wettfahrt 1\r"
                                       "Das Kennzeichen \"DPI\" ist kein gültiges Kennzeichen!\r") +
                            valid);
    EXPECT_TRUE(texts[2].startsWith(QStringLiteral("Die gesegelten Ergebnisse für die zu wertenden Wettfahrten")));
    EXPECT_FALSE(dm.isModified());
}

// The current formula weights the current by the factor of the options, read at every run; a
// current as strong as a boat's way or stronger gives no usable time and is refused.
TEST_F(RunFixture, currentFormulaTakesTheOptionsFactorAndRefusesACurrentTooStrong)
{
    QString factor;
    // The lambda captures factor by reference, so setting it after loadClasses changes what the
    // next batch reads.
    run.setCurrentFactorSource([&factor] { return factor; });
    const struct {
        const char* factor;
        const char* current;
        const char* corrected; // nullptr: refused
        const char* k;
    } cases[] = {
        {"", "1", "02:30:00", ""},         // 1,00 when not set: k = 0,8
        {"0,75", "1", "02:21:11", ""},     // k = 0,85: 8471 s
        {"1,00", "5", nullptr, "0,00"},    // as strong as the boat
        {"1,00", "6", nullptr, "-0,20"},   // stronger
        {"0,75", "6,7", nullptr, "-0,01"}, // 1 - 2 x 0,75 / 10 x 6,7
    };
    int number = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(number);
        build.addClass(number, QStringLiteral("Fluss"),
                       {{"Wert_Art", QStringLiteral("S")},
                        {"Erg_Art", QStringLiteral("Z")},
                        {"Gewert_Wf", QStringLiteral("100000000000000")}});
        const QString key = build.addEntry(QStringLiteral("%1").arg(number), QStringLiteral("GER"), number,
                                           {{"Ystck", QStringLiteral("100")}});
        // Two hours sailed on a 10 km course give k = 1 − 2 × factor / 10 × current, so factor
        // 1,00 with current 5 makes k = 0, which is refused. With yardstick 100 the expected times
        // equal the sailed time divided by k: 7200 s / 0,8 = 9000 s = 02:30:00.
        build.addResult(key, 1, {{"GestopZeit", QStringLiteral("02:00:00")}});
        build.addProtocol(number, 1, QStringLiteral("Gültige Wf"),
                          {{"BahnL", QStringLiteral("10")}, {"StromG", QString::fromLatin1(c.current)}});
        loadClasses();
        prompter.clear();
        factor = QString::fromLatin1(c.factor);
        const ClassRun result = run.batch(number);
        if (c.corrected) {
            EXPECT_EQ(result.outcome, ClassRun::Outcome::Scored);
            EXPECT_EQ(resultText(key, 1, "BerechZeit"), QString::fromLatin1(c.corrected));
        } else {
            EXPECT_EQ(result.outcome, ClassRun::Outcome::Refused);
            const QStringList texts = prompter.texts();
            ASSERT_EQ(texts.size(), 2);
            EXPECT_EQ(texts[0], QStringLiteral("Segel-Nr. GER %1\r   Wettfahrt 1\r"
                                               "Die Schabrod-Strom-Formel ergibt keine Berechnete Zeit: Bei 10 km "
                                               "Bahnlänge und %2 km/h Strom\r"
                                               "ist der Strom so stark wie die Fahrt des Bootes oder stärker "
                                               "(Faktor 1 - Zeit x Strom-Faktor / Bahnlänge x Strom = %3).\r"
                                               "Bitte überprüfen Sie die Stromstärke und die Bahnlänge im "
                                               "Wettfahrt-Protokoll.\rAuswertung kann nicht durchgeführt werden!")
                                    .arg(number)
                                    .arg(QString::fromLatin1(c.current), QString::fromLatin1(c.k)));
            // A refused case writes no computed time.
            EXPECT_EQ(resultText(key, 1, "BerechZeit"), QString());
        }
        ++number;
    }
}

TEST(CurrentFactor, IsReadAsTheOptionsDialogShowsIt)
{
    const struct {
        const char* text;
        float factor;
    } cases[] = {{"0,75", 0.75f}, {"0,9", 0.9f},  {"0.85", 0.85f}, {"", 1.0f},
                 {"x", 1.0f},     {"0,5", 0.75f}, {"1,2", 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Comma and dot parse alike, and empty or unreadable text gives 1,0. Out-of-range input is
        // not returned as typed: 0,5 gives 0,75 and 1,2 gives 1,0.
        EXPECT_FLOAT_EQ(SeriesRun::currentFactorOf(QString::fromLatin1(c.text)), c.factor);
    }
}

// Stored texts fit their fields and show the decimal value: a total of 1000 or more is stored
// whole ("1215,4" would be cut to "1215,"), halves round up however the float lies, and a
// time-on-distance time below 0 is stored with its sign.
TEST_F(RunFixture, storedPointsAndTimesFitTheirFields)
{
    build.addClass(1, QStringLiteral("Punkte"), {{"Gewert_Wf", QStringLiteral("110000000000000")}});
    const QString big = build.addEntry(QStringLiteral("1"), QStringLiteral("GER"), 1);
    const QString half = build.addEntry(QStringLiteral("2"), QStringLiteral("GER"), 1);
    // Two SCPs of 607,7 total 1215,4, which is stored whole as 1215.
    for (int r = 1; r <= 2; ++r)
        build.addResult(big, r, {{"DNF", QStringLiteral("SCP")}, {"WiedgutPkt", QStringLiteral("607,7")}});
    // RDG 3,35 plus a first place totals 4,35, stored as 4,4; the race shows 3,4 with the RDG mark
    // w.
    build.addResult(half, 1, {{"DNF", QStringLiteral("RDG")}, {"WiedgutPkt", QStringLiteral("3,35")}});
    build.addResult(half, 2, {{"GesegRang", QStringLiteral("1")}});

    build.addClass(2, QStringLiteral("ORC"),
                   {{"Wert_Art", QStringLiteral("G")},
                    {"Erg_Art", QStringLiteral("Z")},
                    {"Gewert_Wf", QStringLiteral("100000000000000")}});
    const QString fast = build.addEntry(QStringLiteral("3"), QStringLiteral("GER"), 2, {{"PLT", 1.0}, {"PLD", 600.0}});
    const QString slow = build.addEntry(QStringLiteral("4"), QStringLiteral("GER"), 2, {{"PLT", 1.0}, {"PLD", 600.0}});
    build.addResult(fast, 1, {{"GestopZeit", QStringLiteral("00:50:00")}});
    build.addResult(slow, 1, {{"GestopZeit", QStringLiteral("01:00:00")}});
    // The expected times equal 5,5 × 600 s = 3300 s taken from each elapsed time: 3000 − 3300 =
    // −300 s for the faster boat and 3600 − 3300 = 300 s for the slower one. The negative time
    // ranks first.
    build.addProtocol(2, 1, QStringLiteral("Gültige Wf"), {{"BahnLaenge", QStringLiteral("5,5")}});
    loadClasses();

    ASSERT_EQ(run.batch(1).outcome, ClassRun::Outcome::Scored);
    EXPECT_EQ(entryText(big, "GesamtPk"), QStringLiteral("1215"));
    EXPECT_EQ(entryText(half, "GesamtPk"), QStringLiteral("4,4"));
    EXPECT_EQ(resultText(half, 1, "WfPkt"), QStringLiteral("3,4w"));

    ASSERT_EQ(run.batch(2).outcome, ClassRun::Outcome::Scored);
    EXPECT_EQ(resultText(fast, 1, "BerechZeit"), QStringLiteral("-0:05:00"));
    EXPECT_EQ(resultText(slow, 1, "BerechZeit"), QStringLiteral("00:05:00"));
    EXPECT_EQ(resultText(fast, 1, "BerechRang"), QStringLiteral("1"));
    // Read back, the time is the same: a second run changes nothing.
    dm.setModified(false);
    ASSERT_EQ(run.batch(2).outcome, ClassRun::Outcome::Scored);
    EXPECT_FALSE(dm.isModified());
}

// Results are read in the order they were stored, not entry by entry: whatever that order, each
// entry gets its own rows, and of two rows naming the same race the one with the higher race key
// counts, as if the races were read one after the other.
TEST_F(RunFixture, loadingTakesEveryEntrysRowsWhateverTheirStoredOrder)
{
    // Entry 20 is added before entry 10 and their results are interleaved; an entry of class 4
    // must not be loaded.
    build.addClass(3, QStringLiteral("Laser"), {{"Gewert_Wf", QStringLiteral("110000000000000")}});
    const QString second = build.addEntry(QStringLiteral("20"), QStringLiteral("GER"), 3);
    const QString first = build.addEntry(QStringLiteral("10"), QStringLiteral("GER"), 3);
    build.addEntry(QStringLiteral("30"), QStringLiteral("GER"), 4); // another class
    build.addResult(first, 2, {{"GesegRang", QStringLiteral("1")}});
    // This row has Wf 1, so it names race 1. Though stored before the row of race key 1, it
    // replaces that row completely: place 7, no code, no entered points.
    build.addResult(second, 3, {{"GesegRang", QStringLiteral("7")}, {"Wf", 1}});
    build.addResult(second, 2, {{"GesegRang", QStringLiteral("2")}});
    build.addResult(second, 1, {{"GesegRang", QStringLiteral("5")}, {"DNF", QStringLiteral("RDG")}});
    build.addResult(first, 1, {{"DNF", QStringLiteral("RDG")}, {"WiedgutPkt", QStringLiteral("3,5")}});
    loadClasses();
    const auto loaded = run.load(3);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->entries.size(), 2u);
    const ScoringEntry& a = loaded->entries[0];
    const ScoringEntry& b = loaded->entries[1];
    EXPECT_EQ(a.sailNumber, "10");
    EXPECT_EQ(a.race(1).code, Code::RDG);
    EXPECT_FLOAT_EQ(a.race(1).enteredPoints, 3.5f);
    EXPECT_EQ(a.race(2).sailedRank, 1);
    EXPECT_EQ(b.race(1).sailedRank, 7); // the row of race key 3 outweighs the one of race key 1
    EXPECT_EQ(b.race(1).code, Code::None);
    EXPECT_FALSE(b.race(1).hasEnteredPoints());
    EXPECT_EQ(b.race(2).sailedRank, 2);
    // Race 3 has no row of its own, and the highest race with a result is 2.
    EXPECT_FALSE(b.race(3).hasRow);
    EXPECT_EQ(loaded->highestResultRace, 2);
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
}

// A fleet final that was not held: every boat of the fleet class gets 20 points in the final race,
// in a result row of its own where it has none.
TEST_F(RunFixture, fleetFinalNotHeldGivesEveryBoatItsPointsInARowOfItsOwn)
{
    // Final race 3, multiplier 2, ten final boats, one fleet group of class 5, not held.
    build.setHeader({{"ResA20", QStringLiteral("10331010405000000001")}});
    build.addClass(5, QStringLiteral("Flotte"), {{"Gewert_Wf", QStringLiteral("114")}, {"ReserveB", true}});
    QStringList keys;
    // Three boats get places in races 1 and 2, reversed in race 2, and only the third also gets a
    // row for race 3.
    for (int i = 1; i <= 3; ++i) {
        keys << build.addEntry(QString::number(i), QStringLiteral("GER"), 5);
        build.addResult(keys.last(), 1, {{"GesegRang", QString::number(i)}});
        build.addResult(keys.last(), 2, {{"GesegRang", QString::number(4 - i)}});
    }
    build.addResult(keys[2], 3); // one boat has a row for the final already
    loadClasses();
    ASSERT_TRUE(run.batch(5).scored()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    // Six rows for races 1 and 2, the third boat's race-3 row and two inserted rows make 9.
    EXPECT_EQ(dm.table(store::TableId::Ergeb).rowCount(), 9);
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(resultText(key, 3, "WfPkt"), QStringLiteral("20,0 "));
        EXPECT_EQ(resultText(key, 3, "PKlGr"), QStringLiteral("5"));
    }
    // The inserted rows carry the computed rank "0", also when the class is scored again (as the
    // lists do before they are written).
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(resultText(keys[0], 3, "BerechRang"), QStringLiteral("0"));
        EXPECT_EQ(resultText(keys[1], 3, "BerechRang"), QStringLiteral("0"));
        EXPECT_EQ(resultText(keys[0], 3, "GesegRang"), QStringLiteral("0"));
        EXPECT_EQ(resultText(keys[0], 3, "Wf"), QStringLiteral("3"));
        EXPECT_EQ(resultText(keys[2], 3, "BerechRang"), QString()); // a stored row keeps an empty rank
        ASSERT_TRUE(run.batch(5).scored());
        EXPECT_EQ(dm.table(store::TableId::Ergeb).rowCount(), 9);
    }
}

TEST_F(RunFixture, outputOfAClassWithoutResultsWarns)
{
    // One entry and no result rows: output rescoring stops with NoResults and a single message.
    build.addClass(4, QStringLiteral("Leer"), {{"Gewert_Wf", QStringLiteral("100000000000000")}});
    build.addEntry(QStringLiteral("1"), QStringLiteral("GER"), 4);
    loadClasses();
    EXPECT_EQ(run.rescoreForOutput(4).outcome, ClassRun::Outcome::NoResults);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Für die Klassen-Nr. 4  wurden bisher keine Ergebnisse "
                                                           "eingegeben!")});
}

TEST_F(RunFixture, classWithoutFinalMarkIsRefusedWhileTheFinalIsPlanned)
{
    build.addClass(1, QStringLiteral("Laser"), {{"Gewert_Wf", QStringLiteral("100000000000000")}});
    build.addResult(build.addEntry(QStringLiteral("1"), QStringLiteral("GER"), 1), 1,
                    {{"GesegRang", QStringLiteral("1")}});
    // With the header flag ResB3 set, a class without the final mark is refused with one OK-only
    // box.
    build.setHeader({{"ResB3", true}});
    loadClasses();
    EXPECT_EQ(run.batch(1).outcome, ClassRun::Outcome::Refused);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.texts()[0].startsWith(QStringLiteral("Die Klasse 1 hat kein \"MO-F\"-Kennzeichen")));
    EXPECT_EQ(prompter.messages()[0].buttons, Buttons::Ok);
}

// A secondary class whose boats all sail in one primary class: scored inside the primary fleet,
// then ranked 1, 2, 3 in that order; or scored on its own.
class PrimaryTakeover : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        build.addClass(6, QStringLiteral("Pirat"), {{"Gewert_Wf", QStringLiteral("110000000000000")}});
        build.addClass(7, QStringLiteral("Pirat Jugend"),
                       {{"Kl_Art", QStringLiteral("S")}, {"Gewert_Wf", QStringLiteral("110000000000000")}});
        // Six boats; the juniors (SK1 = 7) are the 2nd, 4th and 5th boat of the fleet.
        const int places[6][2] = {{1, 1}, {2, 3}, {3, 2}, {4, 5}, {6, 4}, {5, 6}};
        for (int b = 0; b < 6; ++b) {
            const QString key = build.addEntry(QStringLiteral("%1").arg(100 + b), QStringLiteral("GER"), 6);
            if (b == 1 || b == 3 || b == 4)
                build.updateEntry(key, {{"SK1", QStringLiteral("7")}});
            for (int r = 1; r <= 2; ++r)
                build.addResult(key, r, {{"GesegRang", QString::number(places[b][r - 1])}});
            keys << key;
        }
        loadClasses();
    }
    QStringList keys;
};

TEST_F(PrimaryTakeover, ranksTheMembersInThePrimaryOrder)
{
    const auto loaded = run.load(7);
    ASSERT_TRUE(loaded.has_value());
    // load finds that every member sails in class 6, and start with true scores them inside that
    // fleet.
    EXPECT_EQ(loaded->samePrimaryClass, 6);
    const ClassRun result = run.start(*loaded, QStringLiteral("110000000000000"), 0, true);
    ASSERT_TRUE(result.scored());
    EXPECT_TRUE(result.primaryTakeover);
    ASSERT_EQ(result.entries.size(), 3u);
    // Fleet points: boat 1 = 5, boat 3 = 9, boat 4 = 10.
    EXPECT_EQ(entryText(keys[1], "GesamtRg"), QStringLiteral("1"));
    EXPECT_EQ(entryText(keys[1], "GesamtPk"), QStringLiteral("5,0"));
    EXPECT_EQ(entryText(keys[3], "GesamtRg"), QStringLiteral("2"));
    EXPECT_EQ(entryText(keys[4], "GesamtRg"), QStringLiteral("3"));
    EXPECT_EQ(resultText(keys[4], 2, "WfPkt"), QStringLiteral("4,0 ")); // its place in the whole fleet
    // A secondary class sails no race: the class a result was sailed in stays as it was.
    EXPECT_EQ(resultText(keys[4], 2, "PKlGr"), QString());
    EXPECT_EQ(entryText(keys[0], "GesamtRg"), QString()); // not a member: untouched
    // The member class is marked PrimWert true, while class 6 is marked N with 0 discards.
    EXPECT_EQ(classText(7, "PrimWert"), QStringLiteral("true"));
    EXPECT_EQ(classText(6, "Gewert_Ok"), QStringLiteral("N"));
    EXPECT_EQ(classText(6, "Anz_Strei"), QStringLiteral("0"));
}

TEST_F(PrimaryTakeover, onItsOwnTheClassIsScoredAsAFleetOfThree)
{
    const auto loaded = run.load(7);
    ASSERT_TRUE(loaded.has_value());
    const ClassRun result = run.start(*loaded, QStringLiteral("110000000000000"), 0, false);
    ASSERT_TRUE(result.scored());
    EXPECT_FALSE(result.primaryTakeover);
    // Scored alone, the juniors' race-2 places 3, 5 and 4 make boat 4 second, stored as 2,0, and
    // PrimWert is false.
    EXPECT_EQ(resultText(keys[4], 2, "WfPkt"), QStringLiteral("2,0 "));
    EXPECT_EQ(classText(7, "PrimWert"), QStringLiteral("false"));
}

} // namespace
} // namespace scoring::test
