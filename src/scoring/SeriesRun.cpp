/*
 * Runs the series scoring of one class, from loading its entries to writing the results back.
 * Every public entry point (tab start, batch, output rescore, explanation, race-in-split rescore)
 * builds a RunRequest and goes through execute. execute fixes the scored races and discards, and
 * may first score sub-classes and reload. It may then switch to the primary class's fleet, refuse
 * fixed races whose points were never stored, and validate the entered data with prompts. Only
 * then does it score and, unless a single race was asked for, write back. The class settings in
 * the data module are shared state: final roles are reassigned on each load and run, and legend
 * flags are reset and set per run. m_depth bounds how deeply runs may nest. The ClassRun outcome
 * tells callers where a run stopped.
 */
#include "scoring/SeriesRun.h"

#include "platform/ErrorReport.h"
#include "platform/ErrorSteps.h"
#include "platform/Numbers.h"
#include "platform/Prompter.h"
#include "scoring/EntryLoader.h"
#include "scoring/ResultWriter.h"
#include "scoring/core/Handicap.h"
#include "scoring/core/SeriesRanking.h"
#include "store/DataModule.h"
#include "store/Fields.h"
#include "store/GroupRaces.h"
#include "store/StoreError.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

namespace scoring {

namespace {

using platform::Answer;
using platform::Buttons;
using platform::MessageKind;

// Closing lines of the validation messages: the first ends the per-entry handicap checks, the
// second the per-race checks.
const QString kCannotScore = QStringLiteral("Die Auswertung kann nicht durchgeführt werden!");
const QString kCannotRun = QStringLiteral("Auswertung kann nicht durchgeführt werden!");

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// A value as it was typed: "10", "1,3" (six significant digits drop the float's binary tail).
QString entered(float value)
{
    // Six significant digits in 'g' format turn 1.3f (1.29999995 as a double) back into "1.3". The
    // point then becomes a comma to match the German message text.
    return QString::number(static_cast<double>(value), 'g', 6).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// Builds the status string from the race boxes. An unticked race gives '0', a ticked race '1', and
// a ticked fixed race '2'. A ticked final race of a class with final role 3 to 5 takes the role
// digit instead. Example: races 1 and 3 ticked, race 3 fixed and final, role 4 gives "104"
// followed by '0's. An unticked final race stays '0'.
QString statusesOfBoxes(const std::array<bool, kRaces>& races, const std::array<bool, kRaces>& fixed, int finalRole,
                        int finalRace)
{
    QString statuses(kRaces, QLatin1Char('0'));
    for (int r = 1; r <= kRaces; ++r) {
        const auto i = static_cast<size_t>(r - 1);
        if (!races[i])
            continue;
        QChar status = fixed[i] ? QLatin1Char('2') : QLatin1Char('1');
        if (r == finalRace && finalRole >= 3 && finalRole <= 5)
            status = QLatin1Char(static_cast<char>('0' + finalRole));
        statuses[r - 1] = status;
    }
    return statuses;
}

// An undefined class never counts as fixed. A group-scoring class counts as fixed only for kind
// 'S'. Any other class counts as fixed only when it is a championship final with final role 5.
bool tickedRaceIsFixed(const store::ClassSettings& classes, int n)
{
    if (!classes.isDefined(n))
        return false;
    const store::ClassSetting& c = classes[n];
    if (c.groupScoring)
        return c.kind == QLatin1Char('S');
    return c.championshipFinal && c.finalRole == 5;
}

SeriesRun::SeriesRun(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_report(report)
{}

store::FinalSeriesSettings SeriesRun::finalSeries() const
{
    // The stored settings come from the regatta header, but the qualification class is taken from
    // the source callback when one is set, and otherwise from the member value.
    store::FinalSeriesSettings settings = store::storedFinalSeries(m_dm.table(store::TableId::Regatta));
    settings.qualificationClass = m_qualificationSource ? m_qualificationSource() : m_qualificationClass;
    return settings;
}

std::optional<LoadedClass> SeriesRun::load(int classNumber)
{
    // Final roles are reassigned from the current final-series settings on every load, so the
    // class settings match the header at the time the entries are read.
    m_dm.classSettings().assignFinalRoles(finalSeries());
    return EntryLoader(m_dm, m_prompter, m_report).load(classNumber);
}

ClassRun SeriesRun::start(const LoadedClass& loaded, const QString& statuses, int discards, bool primaryTakeover)
{
    // A tab run passes its statuses, discards and primary takeover explicitly instead of taking
    // them from the stored class.
    RunRequest request;
    request.mode = RunMode::Tab;
    request.statuses = statuses;
    request.discards = discards;
    request.primaryTakeover = primaryTakeover;
    return execute(loaded, request);
}

ClassRun SeriesRun::batch(int classNumber, const RunRequest& request)
{
    auto loaded = load(classNumber);
    // On a failed load the returned run carries only the class number, and no outcome is set here.
    if (!loaded) {
        ClassRun failed;
        failed.classNumber = classNumber;
        return failed;
    }
    return execute(std::move(*loaded), request);
}

ClassRun SeriesRun::batch(LoadedClass loaded, const RunRequest& request)
{
    return execute(std::move(loaded), request);
}

// Rescores one race in each listed class in turn. Each class gets only that race at status '1', no
// discards, and the race-in-split flag, which keeps the class statuses and switches the ranking
// list off. An out-of-range race returns an empty list. Only a Cancelled run stops the loop;
// Failed or Refused runs go on to the next class.
std::vector<ClassRun> SeriesRun::rescoreRaceInSplit(int race, const std::vector<int>& classes)
{
    std::vector<ClassRun> runs;
    if (race < 1 || race > kRaces)
        return runs;
    RunRequest request;
    request.statuses = QString(kRaces, QLatin1Char('0'));
    (*request.statuses)[race - 1] = QLatin1Char('1');
    request.discards = 0;
    request.raceInSplit = true;
    for (const int k : classes) {
        runs.push_back(batch(k, request));
        if (runs.back().outcome == ClassRun::Outcome::Cancelled)
            break;
    }
    return runs;
}

// Unparsable or non-finite text gives a factor of 1. Any other value is clamped into the range
// 0.75 to 1: 0.5 becomes 0.75, and 1.2 becomes 1.0.
float SeriesRun::currentFactorOf(const QString& text)
{
    const std::optional<double> value = platform::numbers::parseDecimal(text.trimmed());
    if (!value || !std::isfinite(*value))
        return 1.0f;
    return static_cast<float>(std::clamp(*value, 0.75, 1.0));
}

ClassRun SeriesRun::rescoreForOutput(int classNumber, int singleRace)
{
    return rescore(classNumber, singleRace, nullptr);
}

ClassRun SeriesRun::explain(int classNumber, Explanation& explanation)
{
    return rescore(classNumber, 0, &explanation);
}

// A class that loads but never had results entered (highest result race 0) is warned about and
// returns NoResults without being scored. Output rescoring and explanation differ only in the
// single race and in the explanation they pass on.
ClassRun SeriesRun::rescore(int classNumber, int singleRace, Explanation* explanation)
{
    auto loaded = load(classNumber);
    ClassRun run;
    run.classNumber = classNumber;
    if (!loaded)
        return run;
    if (loaded->highestResultRace == 0) {
        m_prompter.warning(
            QStringLiteral("Für die Klassen-Nr. %1  wurden bisher keine Ergebnisse eingegeben!").arg(classNumber));
        run.outcome = ClassRun::Outcome::NoResults;
        return run;
    }
    RunRequest request;
    request.mode = RunMode::Output;
    request.singleRace = singleRace;
    request.explanation = explanation;
    return execute(std::move(*loaded), request);
}

QString SeriesRun::scoredStatuses(int classNumber, const QString& stored, int singleRace,
                                  const store::FinalSeriesSettings& finalSeries)
{
    // The stored string is padded with '0' or cut to exactly kRaces characters. Later code indexes
    // every race position, so this length is required.
    QString statuses = stored.leftJustified(kRaces, QLatin1Char('0')).left(kRaces);
    if (singleRace < 1 || singleRace > kRaces)
        return statuses;
    // With a single race, only that race keeps its status and every other race becomes '0'. If the
    // race is the final-series final and the class's role is 3 to 5, the role digit replaces the
    // stored status. Example: stored "1120", single race 3, role 0 gives '2' at position 3 and '0'
    // elsewhere.
    QChar status = statuses.at(singleRace - 1);
    const int role = m_dm.classSettings()[classNumber].finalRole;
    if (role >= 3 && role <= 5 && singleRace == finalSeries.finalRace)
        status = QLatin1Char(static_cast<char>('0' + role));
    QString single(kRaces, QLatin1Char('0'));
    single[singleRace - 1] = status;
    return single;
}

SeriesSettings SeriesRun::settingsFor(const LoadedClass& scored, const store::ClassSetting& rules,
                                      const QString& statuses, int discards,
                                      const store::FinalSeriesSettings& finalSeries)
{
    SeriesSettings settings;
    ClassRules& r = settings.rules;
    // Missing settings fall back to scoring type 'K', result type 'R', and LPS for a points-system
    // text that is not recognised.
    r.scoringType = rules.scoringType.isNull() ? 'K' : rules.scoringType.toLatin1();
    r.resultType = rules.resultType.isNull() ? 'R' : rules.resultType.toLatin1();
    r.pointsSystem =
        pointsSystemFromText(rules.pointsSystem.trimmed().toUpper().toStdString()).value_or(PointsSystem::Lps);
    r.discards = discards;
    r.rankingList = rules.rankingList;
    r.rankingFactor = rules.rankingFactor;
    r.finalRole = rules.finalRole;
    settings.setStatuses(statuses.toStdString());
    // The course length in km and nm and the current of each race come from the class that is
    // actually scored, which is the primary fleet under a takeover.
    for (size_t i = 0; i < settings.races.size(); ++i) {
        settings.races[i].courseLengthKm = scored.courseKm[i];
        settings.races[i].courseLengthNm = scored.courseNm[i];
        settings.races[i].current = scored.current[i];
    }
    // Without a current-factor source, the empty text makes currentFactorOf return 1.
    settings.currentFactor = currentFactorOf(m_currentFactorSource ? m_currentFactorSource() : QString());

    const store::Table& header = m_dm.table(store::TableId::Regatta);
    GroupSplit groups;
    // The regatta header's first row supplies the yardstick correction and the group split data.
    // When the table is closed or empty, these keep their defaults.
    if (header.isOpen() && !header.rows().empty()) {
        const store::Row& row = header.rows().begin()->second;
        settings.individualYardstickCorrection = row[store::field::regatta::IndYstK].toBool();
        groups.kind = row[store::field::regatta::GrupArt].toInt();
        groups.goldCount = row[store::field::regatta::GrupGoldZahl].toInt();
        groups.silverClass = row[store::field::regatta::GrupSilberKlNr].toInt();
    }
    if (rules.groupScoring) {
        // The code base of a group split: the largest of its (at most four) group classes.
        const store::ClassSettings& classes = m_dm.classSettings();
        int groupClasses = 0;
        // Group classes of kind 'P' are taken in class-number order, and the search stops after
        // four. The code base is the largest entry count among them, or the settings' default if
        // that is larger.
        for (int k = 1; k <= store::ClassSettings::kClasses && groupClasses < 4; ++k) {
            if (classes.isDefined(k) && classes[k].groupScoring && classes[k].kind == QLatin1Char('P')) {
                ++groupClasses;
                settings.groupCodeBase = std::max(settings.groupCodeBase, classes[k].entryCount);
            }
        }
    }
    settings.pointMultiplier = finalSeries.multiplier;
    settings.fleetFinalNotHeld = finalSeries.fleetFinalNotHeld;
    FinalSeries fs;
    fs.finalBoats = finalSeries.finalBoats;
    fs.fleetGroups = finalSeries.fleetGroups;
    fs.fleetGroup1Class = finalSeries.fleetClasses[0];
    fs.fleetOverallClass = finalSeries.fleetOverallClass;
    fs.overallClass = finalSeries.overallClass;
    // The rank offset shifts the series ranks of a final or fleet class according to its role, the
    // group split and the final-series layout.
    settings.rankOffset = seriesRankOffset(scored.classNumber, rules.finalRole, groups, fs);
    return settings;
}

ClassRun::Outcome SeriesRun::validate(const LoadedClass& scored, const SeriesSettings& settings, int classNumber,
                                      const store::FinalSeriesSettings& finalSeries)
{
    const std::vector<ScoringEntry>& entries = scored.entries;
    const store::ClassSetting& own = m_dm.classSettings()[classNumber];
    // Once the final phase is planned, a class without the championship-final mark is refused
    // outright, before any data check runs.
    if (finalSeries.planned && !own.championshipFinal) {
        m_prompter.error(
            QStringLiteral("Die Klasse %1 hat kein \"MO-F\"-Kennzeichen und darf nicht gewertet werden, da die\r"
                           "Phase der Finalwettfahrten bereits begonnen hat!\r\r"
                           "Der Wertungslauf einer Klasse ohne \"MO-F\"-Kennzeichen würde zu Fehlern im Ergebnis "
                           "führen!\rDie Wertung wird abgebrochen.")
                .arg(classNumber));
        return ClassRun::Outcome::Refused;
    }

    bool failed = false;
    bool cancelled = false;
    // Each failing item in its own box; Cancel stops the checks at once.
    const auto item = [&](const QString& message) {
        failed = true;
        cancelled = m_prompter.ask(MessageKind::Error, message, Buttons::OkCancel) == Answer::Cancel;
        return !cancelled;
    };
    const char scoringType = settings.rules.scoringType;
    const bool byRank = settings.rules.resultType == 'R';
    // Code texts that are no result code, by entry and race (imported data can hold anything).
    std::vector<std::array<const QString*, kRaces>> unknownCodes(entries.size());
    // Pointers into scored.unknownCodes, indexed by entry and race. Entries or races outside the
    // range are ignored, and the pointers stay valid only while scored lives.
    for (const UnknownCode& u : scored.unknownCodes)
        if (u.entry < entries.size() && u.race >= 1 && u.race <= kRaces)
            unknownCodes[u.entry][static_cast<size_t>(u.race - 1)] = &u.text;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ScoringEntry& e = entries[i];
        // The message texts are put together only for a failing item: most entries pass.
        const auto p = [&e] {
            return QStringLiteral("Segel-Nr. ") + text(e.nationality) + QLatin1Char(' ') + text(e.sailNumber);
        };
        // The yardstick methods 'Y' and 'S' need a yardstick number for every entry, even one that
        // has no counted race.
        if ((scoringType == 'Y' || scoringType == 'S') && e.yardstick == 0 &&
            !item(p() +
                  QStringLiteral("\rEs wurde keine Yardstick-Zahl eingegeben, \r"
                                 "obwohl Yardstick-Wertung vorgesehen ist!\r\r") +
                  kCannotScore))
            return ClassRun::Outcome::Cancelled;
        if (scoringType == 'I' && e.tmf == 0.0f &&
            !item(p() +
                  QStringLiteral("\rEs wurde kein Zeit-Faktor (TMF) eingegeben, \r"
                                 "obwohl ORC-Club-Wertung nach dem Zeit/Zeit-System vorgesehen ist!\r\r") +
                  kCannotScore))
            return ClassRun::Outcome::Cancelled;
        if (scoringType == 'G' && (e.plt == 0.0f || e.pld == 0.0f) &&
            !item(p() +
                  QStringLiteral("\rEs wurde kein PLT-Faktor oder kein PLD-Faktor eingegeben, \r"
                                 "obwohl ORC-Club-Wertung nach dem Zeit/Distanz-System vorgesehen ist!\r\r") +
                  kCannotScore))
            return ClassRun::Outcome::Cancelled;
        for (int r = 1; r <= kRaces; ++r) {
            const char status = settings.status(r);
            // Only counted races are checked per entry; races with other statuses may hold
            // anything.
            if (!isCountedStatus(status))
                continue;
            const RaceResult& result = e.race(r);
            const auto q = [&p, r] { return p() + QStringLiteral("\r   Wettfahrt %1\r").arg(r); };
            // An unknown code is told by name; the checks that read the code would name a wrong cause.
            if (const QString* unknown = unknownCodes[i][static_cast<size_t>(r - 1)]) {
                if (!item(q() +
                          QStringLiteral("Das Kennzeichen \"%1\" ist kein gültiges Kennzeichen!\r").arg(*unknown) +
                          QStringLiteral("Gültig sind RDG, ZFP, SCP, DNF, RAF, OCS, DSQ, DNE, BFD, SRS, DNS, DNC, "
                                         "DNA, DGM und DPL.\r") +
                          kCannotRun))
                    return ClassRun::Outcome::Cancelled;
                continue;
            }
            // Whether a result is missing depends on how the class is scored: a sailed rank for
            // 'R', a sailed time otherwise.
            const bool noResult = byRank ? result.sailedRank == 0 : result.sailedTime == 0;
            // A fleet final that was not held needs no results, but only in that race: in the
            // fleet classes, and in the overall classes that take its 20 points as stored.
            const bool resultsWaived = (status == '4' || status == '5') && settings.fleetFinalNotHeld;
            if (result.code == Code::None && noResult && !resultsWaived &&
                !item(q() + QStringLiteral("Ergebnis-Daten unvollständig eingegeben!\r") + kCannotRun))
                return ClassRun::Outcome::Cancelled;
            // The points codes and entered points must come together. Each of the two checks below
            // reports one direction of a mismatch.
            if (isPointsCode(result.code) && !result.hasEnteredPoints() &&
                !item(q() +
                      QStringLiteral("Kennzeichen RDG, SCP oder DPL eingegeben, aber keine \r"
                                     "Wiedergutmachungspunkte bzw. Strafpunkte vorhanden!\r") +
                      kCannotRun))
                return ClassRun::Outcome::Cancelled;
            if (result.hasEnteredPoints() && !isPointsCode(result.code) &&
                !item(q() +
                      QStringLiteral("Wiedergutmachungspunkte bzw. Strafpunkte eingegeben,\r"
                                     "aber keine Kennzeichen RDG, SCP oder DPL vorhanden!\r") +
                      kCannotRun))
                return ClassRun::Outcome::Cancelled;
            if (result.code == Code::ZFP && noResult &&
                !item(q() +
                      QStringLiteral("Kennzeichen \"ZFP\"  (Z-Flaggen-Strafe), aber es wurde kein "
                                     "gesegelter Rang \rbzw. keine gesegelte Zeit eingegeben!\r") +
                      kCannotRun))
                return ClassRun::Outcome::Cancelled;
            // The current formula divides by its factor k: at 0 or below the slowest boat would win.
            const RaceSettings& course = settings.race(r);
            // The current factor is checked only for the 'S' method, a computed status, a sailed
            // time, and both a course length and a current. Missing course values are reported by
            // the course checks further down.
            if (scoringType == 'S' && isComputedStatus(status) && result.sailedTime > 0 && course.courseLengthKm &&
                course.current) {
                HandicapInput input;
                input.courseLengthKm = course.courseLengthKm;
                input.current = course.current;
                input.currentFactor = settings.currentFactor;
                // A factor of 0 or below would make the corrected time meaningless, so it is
                // reported with k shown to two decimals.
                const float k = currentFormulaFactor(result.sailedTime, input);
                if (k <= 0.0f &&
                    !item(q() +
                          QStringLiteral("Die Schabrod-Strom-Formel ergibt keine Berechnete Zeit: Bei %1 km Bahnlänge "
                                         "und %2 km/h Strom\r"
                                         "ist der Strom so stark wie die Fahrt des Bootes oder stärker "
                                         "(Faktor 1 - Zeit x Strom-Faktor / Bahnlänge x Strom = %3).\r"
                                         "Bitte überprüfen Sie die Stromstärke und die Bahnlänge im "
                                         "Wettfahrt-Protokoll.\r")
                              .arg(entered(*course.courseLengthKm), entered(*course.current),
                                   platform::numbers::formatFixed(k, 2)) +
                          kCannotRun))
                    return ClassRun::Outcome::Cancelled;
            }
        }
    }

    // Course values of the handicap methods that need them. Fixed races are checked as the
    // office expects; final-series races are checked too, since their times are computed.
    const auto firstLine = [classNumber](int race, const QString& missing) {
        return QStringLiteral("In der Klasse  \"%1\"  wurde für die Wettfahrt  \"%2\"  keine %3 eingegeben!")
            .arg(classNumber)
            .arg(race)
            .arg(missing);
    };
    const QString protocolHint = QStringLiteral("Bitte legen Sie in der Funktion \"Wf-Protokoll\" für jede zu "
                                                "wertende Wettfahrt\r");
    // Course values are checked only for statuses '1' to '4'. 'S' needs the course length in km
    // and the current; 'G' needs the course length in nm.
    if (scoringType == 'S' || scoringType == 'G') {
        for (int r = 1; r <= kRaces; ++r) {
            const char status = settings.status(r);
            if (status < '1' || status > '4')
                continue;
            const RaceSettings& race = settings.race(r);
            if (scoringType == 'S') {
                if (!race.courseLengthKm &&
                    !item(firstLine(r, QStringLiteral("gesegelte Bahnlänge")) +
                          QStringLiteral("\r\rFür eine Yardstick-Wertung mit der Schabrod-Strom-Formel  "
                                         "(Wertungsart \"Yardstick/Strom\")\r"
                                         "muss die Bahnlänge pro Wettfahrt im Wettfahrt-Protokoll  v o r  dem "
                                         "Wertungslauf\reingegeben werden!\r\r") +
                          protocolHint +
                          QStringLiteral("einen Protokollsatz an und geben Sie dort die gesegelte Bahnlänge ein.")))
                    return ClassRun::Outcome::Cancelled;
                if (!race.current &&
                    !item(firstLine(r, QStringLiteral("Stromstärke")) +
                          QStringLiteral("\r\rFür eine Yardstick-Wertung mit der Schabrod-Strom-Formel  "
                                         "(Wertungsart \"Yardstick/Strom\")\r"
                                         "muss die Stromstärke in km/h pro Wettfahrt im Wettfahrt-Protokoll  v o r  "
                                         "dem\rWertungslauf eingegeben werden!\r\r") +
                          protocolHint +
                          QStringLiteral("einen Protokollsatz an und geben Sie dort die Stromstärke ein.")))
                    return ClassRun::Outcome::Cancelled;
            } else if (!race.courseLengthNm &&
                       !item(
                           firstLine(r, QStringLiteral("gesegelte Bahnlänge")) +
                           QStringLiteral("\r\rFür eine ORC-Club-Wertung nach dem Zeit/Distanz-System muss die "
                                          "Bahnlänge pro Wettfahrt\r"
                                          "im Wettfahrt-Protokoll  v o r  dem Wertungslauf eingegeben werden!\r\r") +
                           protocolHint +
                           QStringLiteral("einen Protokollsatz an und geben Sie dort die gesegelte Bahnlänge ein."))) {
                return ClassRun::Outcome::Cancelled;
            }
        }
    }

    // Reached with failed set only when every failing box was answered with OK. One summary box
    // follows, and the run is refused rather than cancelled.
    if (failed) {
        m_prompter.error(
            QStringLiteral("Die gesegelten Ergebnisse für die zu wertenden Wettfahrten oder die Yardstickzahlen oder\r"
                           "andere erforderliche Daten wurden unvollständig eingegeben!\r\r"
                           "Bitte überprüfen Sie die Ergebnis-Eingabe.\rDie Auswertung wurde abgebrochen!"));
        return ClassRun::Outcome::Refused;
    }
    // The discard warning comes only after all checks have passed. Answering Yes cancels the run,
    // while No scores it anyway.
    if (settings.rules.discards >= settings.countedRaces() &&
        m_prompter.ask(MessageKind::Warning,
                       QStringLiteral("WARNUNG !\rDie Anzahl Streicher ist gleich oder größer als die Anzahl der zu "
                                      "wertenden Wettfahrten !\r\rDie Auswertung abbrechen?"),
                       Buttons::YesNo) == Answer::Yes)
        return ClassRun::Outcome::Cancelled;
    return ClassRun::Outcome::Scored;
}

namespace {

// Whether a result of the race was scored in another class than the loaded one (`PKlGr`): the
// race was sailed in an earlier group split.
bool sailedInOtherClass(const LoadedClass& loaded, int race)
{
    // Without a result table nothing can have been sailed elsewhere. A PKlGr text that is not a
    // number, or is 0, is skipped.
    const store::Table* results = loaded.source.resultTable;
    if (!results)
        return false;
    const int field = store::field::ergeb::PKlGr;
    for (const ResultRow& row : loaded.source.resultRows) {
        if (row.raceKey != race || row.row.isEmpty(field))
            continue;
        bool ok = false;
        const int k = textOfValue(row.row[static_cast<size_t>(field)]).trimmed().toInt(&ok);
        if (ok && k != 0 && k != loaded.classNumber)
            return true;
    }
    return false;
}

} // namespace

// Scores the classes whose stored points the overall class takes for its fixed races, so those
// points exist before the overall run reads them. A group-split overall class (group scoring, kind
// 'S') uses the primary classes of its entries. Any other caller uses the final class and up to
// three fleet classes. Missing stored points of all sub-classes are reported together before any
// sub-run starts. Sub-runs then go in class order. Returns false with the run's outcome set when
// anything stops the preparation.
bool SeriesRun::prepareSubClasses(const LoadedClass& loaded, const store::ClassSetting& setting, ClassRun& run)
{
    std::vector<int> classes;
    const store::FinalSeriesSettings fs = finalSeries();
    const bool finalSeriesOverall = !(setting.groupScoring && setting.kind == QLatin1Char('S'));
    if (!finalSeriesOverall) {
        // The overall result of a group split takes the fixed points of its group classes.
        std::set<int> primaries;
        for (const ScoringEntry& e : loaded.entries)
            if (e.primaryClass != loaded.classNumber && m_dm.classSettings().isDefined(e.primaryClass))
                primaries.insert(e.primaryClass);
        classes.assign(primaries.begin(), primaries.end());
    } else {
        if (fs.finalClass != 0)
            classes.push_back(fs.finalClass);
        for (int g = 0; g < fs.fleetGroups && g < 3; ++g)
            if (fs.fleetClasses[static_cast<size_t>(g)] != 0)
                classes.push_back(fs.fleetClasses[static_cast<size_t>(g)]);
    }
    // Each sub-class with the statuses it is scored with; a fixed race of a sub-class whose
    // points were never stored is told for all of them at once, before anything is written.
    std::vector<std::tuple<int, LoadedClass, QString, std::vector<int>>> runs;
    std::map<int, std::set<int>> missing;
    for (const int k : classes) {
        if (k == loaded.classNumber || !m_dm.classSettings().isDefined(k))
            continue;
        // A sub-class that cannot be loaded fails the whole overall run.
        auto subClass = load(k);
        if (!subClass) {
            run.outcome = ClassRun::Outcome::Failed;
            return false;
        }
        // A race the overall class takes as fixed must be scored in the class it was sailed in
        // first: one the sub-class has results for but has not scored joins its races, as a
        // ticked box of its own Wertung tab would.
        QString statuses = subClass->statuses.leftJustified(kRaces, QLatin1Char('0')).left(kRaces);
        // A class that is not a championship final gets role 0, so none of the role-specific
        // final-race cases below apply to it.
        const int role = m_dm.classSettings()[k].championshipFinal ? m_dm.classSettings()[k].finalRole : 0;
        std::vector<int> taken;
        for (int r = 1; r <= kRaces; ++r) {
            const char wanted = run.statuses.at(r - 1).toLatin1();
            // Only the races the overall class takes as fixed ('2' or '5') matter here.
            if (wanted != '2' && wanted != '5')
                continue;
            const char own = statuses.at(r - 1).toLatin1();
            bool sailed = false;
            for (const ScoringEntry& e : subClass->entries)
                sailed = sailed || e.race(r).hasRow;
            // The fleet final that was not held gives its points without results.
            const bool notHeldFleetFinal = role == 4 && r == fs.finalRace && fs.fleetFinalNotHeld;
            if (!sailed && !notHeldFleetFinal)
                continue;
            taken.push_back(r);
            // A race the sub-class already counts keeps its own status, but is still recorded as
            // taken.
            if (isCountedStatus(own))
                continue;
            QChar status;
            if (finalSeriesOverall)
                // The final race is scored in the final and fleet classes; the races before it are
                // the qualification's, taken as it scored them.
                status = r == fs.finalRace && (role == 3 || role == 4) ? QLatin1Char(static_cast<char>('0' + role))
                                                                       : QLatin1Char('2');
            else
                // A race sailed in another split keeps the points scored there; one of the split
                // of now is scored.
                status = sailedInOtherClass(*subClass, r) ? QLatin1Char('2') : QLatin1Char('1');
            statuses[r - 1] = status;
        }
        SeriesSettings probe;
        probe.setStatuses(statuses.toStdString());
        // A sub-class with no counted race after this is skipped. It is neither checked nor
        // scored.
        if (probe.lastCountedRace() == 0)
            continue; // nothing of the overall result was sailed in this class
        // The sub-class's own fixed races need stored points from their own origin classes, so
        // they are collected here across all sub-classes.
        for (const auto& [c, races] : unscoredFixedRaces(*subClass, statuses, fs.fleetFinalNotHeld))
            missing[c].insert(races.begin(), races.end());
        runs.emplace_back(k, std::move(*subClass), statuses, std::move(taken));
    }
    const auto listed = [](const std::map<int, std::set<int>>& byClass) {
        std::vector<std::pair<int, std::vector<int>>> list;
        for (const auto& [k, races] : byClass)
            list.emplace_back(k, std::vector<int>(races.begin(), races.end()));
        return list;
    };
    if (!missing.empty()) {
        refuseUnscored(loaded.classNumber, listed(missing));
        run.outcome = ClassRun::Outcome::Refused;
        return false;
    }

    std::map<int, std::set<int>> notScored;
    for (auto& [k, subClass, statuses, taken] : runs) {
        RunRequest request;
        request.statuses = statuses;
        // Only the statuses are set, so the sub-run takes its discards and primary takeover from
        // its own stored settings.
        const ClassRun sub = batch(std::move(subClass), request);
        // Cancel or failure ends the overall run with the same outcome. Any other unscored sub-run
        // is only recorded, and the whole list is reported after all sub-runs have finished.
        if (sub.outcome == ClassRun::Outcome::Cancelled || sub.outcome == ClassRun::Outcome::Failed) {
            run.outcome = sub.outcome;
            return false;
        }
        // Its own messages (the validation) came first; what the overall class needs follows.
        if (!sub.scored())
            notScored[k].insert(taken.begin(), taken.end());
    }
    if (!notScored.empty()) {
        refuseUnscored(loaded.classNumber, listed(notScored));
        run.outcome = ClassRun::Outcome::Refused;
        return false;
    }
    return true;
}

// Lists, per scoring class, the fixed races ('2' or '5') that have some result but no stored
// points. A not-held fleet final at '5' is included even with no result. The class is the entry's
// first class when that class is defined, and otherwise the scored class. The map and set sort the
// list and drop duplicates: two boats of class 7 missing races 4 and 2 give {7, {2, 4}}. statuses
// must hold at least kRaces characters.
std::vector<std::pair<int, std::vector<int>>> SeriesRun::unscoredFixedRaces(const LoadedClass& scored,
                                                                            const QString& statuses, bool notHeld) const
{
    std::map<int, std::set<int>> missing;
    for (size_t i = 0; i < scored.entries.size(); ++i) {
        const ScoringEntry& e = scored.entries[i];
        for (int r = 1; r <= kRaces; ++r) {
            const char status = statuses.at(r - 1).toLatin1();
            if (status != '2' && status != '5')
                continue;
            const RaceResult& result = e.race(r);
            if (result.hasStoredPoints)
                continue;
            const bool sailed = result.code != Code::None || result.sailedRank > 0 || result.sailedTime > 0;
            // A row without any result is told by the validation; a fleet final that was not held
            // gives its points without a row.
            if (!sailed && !(status == '5' && notHeld))
                continue;
            // The class the race is scored in: the boat's own class, where the run is not it.
            const int primary = i < scored.classesOf.size() ? scored.classesOf[i][0] : 0;
            const int k = primary != 0 && m_dm.classSettings().isDefined(primary) ? primary : scored.classNumber;
            missing[k].insert(r);
        }
    }
    std::vector<std::pair<int, std::vector<int>>> list;
    for (const auto& [k, races] : missing)
        list.emplace_back(k, std::vector<int>(races.begin(), races.end()));
    return list;
}

void SeriesRun::refuseUnscored(int classNumber, const std::vector<std::pair<int, std::vector<int>>>& missing)
{
    QString lines;
    // One line per class, with the singular or plural word: {3, {2, 5}} gives "Klasse 3:
    // Wettfahrten 2, 5".
    for (const auto& [k, races] : missing) {
        QStringList numbers;
        for (const int r : races)
            numbers << QString::number(r);
        lines += QStringLiteral("\r   Klasse %1:  %2 %3")
                     .arg(k)
                     .arg(races.size() == 1 ? QStringLiteral("Wettfahrt") : QStringLiteral("Wettfahrten"))
                     .arg(numbers.join(QStringLiteral(", ")));
    }
    m_prompter.error(QStringLiteral("Die Klasse %1 übernimmt für fixierte Wettfahrten die Punkte aus der Wertung der "
                                    "Klasse, in der die Wettfahrt gesegelt wurde.\r"
                                    "Diese Wertung fehlt noch oder konnte nicht durchgeführt werden:\r")
                         .arg(classNumber) +
                     lines +
                     QStringLiteral("\r\rBitte werten Sie zuerst diese Klassen mit diesen Wettfahrten.\r"
                                    "Die Wertung der Klasse %1 wurde abgebrochen!")
                         .arg(classNumber));
}

ClassRun SeriesRun::execute(LoadedClass loaded, RunRequest request)
{
    ClassRun run;
    const int n = loaded.classNumber;
    run.classNumber = n;
    // An undefined class is refused before anything else, because the later steps index its
    // settings.
    if (!m_dm.classSettings().isDefined(n)) {
        m_prompter.error(QStringLiteral("Die Klassen-Nr. %1  existiert nicht!").arg(n));
        run.outcome = ClassRun::Outcome::Refused;
        return run;
    }
    // Sub-runs of the preparation must not recurse without end on odd settings.
    if (m_depth > 2) {
        run.outcome = ClassRun::Outcome::Refused;
        return run;
    }
    struct Depth {
        int& depth;
        explicit Depth(int& d)
            : depth(d)
        {
            ++depth;
        }
        ~Depth() { --depth; }
    } depth(m_depth);

    store::FinalSeriesSettings fs = finalSeries();
    // Roles are assigned before choosing races, because scoredStatuses reads the class's final
    // role.
    m_dm.classSettings().assignFinalRoles(fs);
    chooseRaces(run, loaded, request, fs);
    if (!hasCountedRace(run))
        return run;
    const store::ClassSetting& own = m_dm.classSettings()[n];
    // A group-split overall class and a role-5 class take stored points from sub-classes. Those
    // are scored first, and the class is then reloaded so it sees the newly stored points. The
    // final-series settings are read again because a sub-run may have changed them in the header.
    if ((own.groupScoring && own.kind == QLatin1Char('S')) || own.finalRole == 5) {
        if (!prepareAndReload(loaded, run))
            return run;
        fs = finalSeries();
        m_dm.classSettings().assignFinalRoles(fs);
    }
    // With the primary takeover the primary class's fleet is scored.
    LoadedClass fleet;
    // Under a primary takeover, the primary class's entries are scored. The own loaded class is
    // kept for trimming the result and for the write-back.
    if (run.primaryTakeover) {
        auto primaryLoaded = EntryLoader(m_dm, m_prompter, m_report).load(run.primaryClass);
        if (!primaryLoaded) {
            run.outcome = ClassRun::Outcome::Failed;
            return run;
        }
        fleet = std::move(*primaryLoaded);
    }
    LoadedClass& scored = run.primaryTakeover ? fleet : loaded;
    run.settings = settingsFor(scored, rulesOfRun(run), run.statuses, run.discards, fs);
    run.settings.singleRace = request.singleRace;
    run.keepsClassStatuses = request.raceInSplit;
    // A race-in-split run keeps the class statuses and writes no ranking-list points.
    if (request.raceInSplit)
        run.settings.rules.rankingList = false;

    // A refusal or cancel here leaves the run unscored, with its outcome set by the check.
    if (!checkScoredClass(run, scored, fs))
        return run;
    score(run, scored, request.explanation);
    if (run.primaryTakeover)
        keepOwnMembers(run, loaded);
    // A single-race run is output only and is never written back.
    if (request.singleRace > 0)
        return run;
    writeBack(run, loaded, fs, request.mode);
    return run;
}

void SeriesRun::chooseRaces(ClassRun& run, const LoadedClass& loaded, const RunRequest& request,
                            const store::FinalSeriesSettings& finalSeries)
{
    const store::ClassSettings& classes = m_dm.classSettings();
    const int n = run.classNumber;
    const store::ClassSetting& own = classes[n];
    // The request's statuses override the loaded ones. Discards are 0 for a single race, and are
    // otherwise clamped to the range 0 to kRaces.
    run.statuses = scoredStatuses(n, request.statuses.value_or(loaded.statuses), request.singleRace, finalSeries);
    run.discards = request.singleRace > 0 ? 0 : std::clamp(request.discards.value_or(own.discards), 0, kRaces);
    const int primary = loaded.samePrimaryClass;
    // A takeover needs a kind 'S' class whose entries share one defined primary class other than
    // itself. It then follows the request, or else the class's stored setting.
    run.primaryTakeover = own.kind == QLatin1Char('S') && primary > 0 && primary != n && classes.isDefined(primary) &&
                          request.primaryTakeover.value_or(own.primaryScoring);
    run.primaryClass = run.primaryTakeover ? primary : n;
}

bool SeriesRun::hasCountedRace(ClassRun& run)
{
    SeriesSettings probe;
    // A run with no counted race is warned about and ends with NoRaces before anything is loaded
    // or prepared.
    probe.setStatuses(run.statuses.toStdString());
    if (probe.lastCountedRace() != 0)
        return true;
    m_prompter.warning(QStringLiteral("Es wurden keine Wettfahrten zur Wertung markiert!"));
    run.outcome = ClassRun::Outcome::NoRaces;
    return false;
}

bool SeriesRun::prepareAndReload(LoadedClass& loaded, ClassRun& run)
{
    // On success the caller's loaded class is replaced in place by the reloaded one.
    if (!prepareSubClasses(loaded, m_dm.classSettings()[run.classNumber], run))
        return false;
    auto reloaded = EntryLoader(m_dm, m_prompter, m_report).load(run.classNumber);
    if (!reloaded) {
        run.outcome = ClassRun::Outcome::Failed;
        return false;
    }
    loaded = std::move(*reloaded);
    return true;
}

store::ClassSetting SeriesRun::rulesOfRun(const ClassRun& run) const
{
    const store::ClassSettings& classes = m_dm.classSettings();
    // Without a takeover, primaryClass is the class itself, so these are simply its own rules.
    store::ClassSetting rules = classes[run.primaryClass];
    if (run.primaryTakeover) {
        // The fleet is scored by the primary class's rules, with the discards and ranking-list
        // settings of the class scored.
        const store::ClassSetting& own = classes[run.classNumber];
        rules.rankingList = own.rankingList;
        rules.rankingFactor = own.rankingFactor;
        rules.discards = run.discards;
    }
    return rules;
}

bool SeriesRun::checkScoredClass(ClassRun& run, const LoadedClass& scored,
                                 const store::FinalSeriesSettings& finalSeries)
{
    // The legend flags of the class start afresh with every run.
    store::ClassSetting& own = m_dm.classSettings()[run.classNumber];
    // The flags are cleared before any check, so a refused or cancelled run leaves them cleared,
    // and only a scored run sets them again.
    own.rdgUsed = own.scpOrDplUsed = own.zfpUsed = own.nonFinisherUsed = own.dnaUsed = false;

    // Fixed races take the points stored by the run that scored them: a race not scored there
    // would count 0 points for its boats.
    if (const auto missing = unscoredFixedRaces(scored, run.statuses, finalSeries.fleetFinalNotHeld);
        !missing.empty()) {
        refuseUnscored(run.classNumber, missing);
        run.outcome = ClassRun::Outcome::Refused;
        return false;
    }
    run.outcome = validate(scored, run.settings, run.classNumber, finalSeries);
    return run.outcome == ClassRun::Outcome::Scored;
}

void SeriesRun::score(ClassRun& run, LoadedClass& scored, Explanation* explanation)
{
    // The entries are scored in the run; the loaded class keeps what the write-back needs beside
    // them (its members' classes and rows).
    run.entries = std::move(scored.entries);
    run.result = scoreSeries(run.entries, run.settings, explanation);
    // Messages from the scoring are shown in their order, as errors or warnings by severity; none
    // of them stops the run.
    for (const Message& message : run.result.messages) {
        const QString messageText = QString::fromStdString(message.text);
        if (message.severity == Message::Severity::Error)
            m_prompter.error(messageText);
        else
            m_prompter.warning(messageText);
    }
    store::ClassSetting& own = m_dm.classSettings()[run.classNumber];
    own.rdgUsed = run.result.legend.rdg;
    own.scpOrDplUsed = run.result.legend.scpOrDpl;
    own.zfpUsed = run.result.legend.zfp;
    own.nonFinisherUsed = run.result.legend.nonFinisher;
    own.dnaUsed = run.result.legend.dna;
}

void SeriesRun::keepOwnMembers(ClassRun& run, const LoadedClass& loaded)
{
    // The secondary class keeps its members in the order of the primary class's ranking, each
    // with its place in its own class's list.
    std::unordered_map<std::string, std::uint32_t> members;
    for (const ScoringEntry& e : loaded.entries)
        members.emplace(e.key, e.loadIndex);
    // After this erase every remaining key is in the map, so at() below cannot throw.
    std::erase_if(run.entries, [&members](const ScoringEntry& e) { return members.count(e.key) == 0; });
    for (ScoringEntry& e : run.entries)
        e.loadIndex = members.at(e.key);
    // Ranks are recomputed without the rank offset, over the own members only, and keep the
    // primary class's order.
    SeriesSettings ownRanks = run.settings;
    ownRanks.rankOffset.reset();
    run.result.starters = seriesStarters(run.entries, ownRanks);
    assignSeriesRanks(run.entries, ownRanks, run.result.starters);
}

void SeriesRun::writeBack(ClassRun& run, const LoadedClass& loaded, const store::FinalSeriesSettings& finalSeries,
                          RunMode mode)
{
    bool finalScored = false;
    // The final counts as scored once any race carries status '3'.
    for (int r = 1; r <= kRaces; ++r)
        finalScored = finalScored || run.settings.status(r) == '3';

    // A failed write marks the run Failed and skips everything after it. The group-races flag
    // update is guarded separately, and its outcome is not checked.
    const bool ok = m_report.guard(platform::errorstep::kWriteScores, [&] { ResultWriter(m_dm).write(run, loaded); });
    if (!ok) {
        run.outcome = ClassRun::Outcome::Failed;
        return;
    }
    run.written = true;
    m_report.guard(platform::errorstep::kWriteScores, [this] { store::updateGroupRacesFlag(m_dm); });
    // The final is marked, and the hook is called, only the first time a final race is scored.
    if (finalScored && !finalSeries.finalScored) {
        markFinalScored(finalSeries);
        if (m_finalScoredHook)
            m_finalScoredHook();
    }
    // Only tab runs mark the data as modified here.
    if (mode == RunMode::Tab)
        m_dm.markModified();
}

void SeriesRun::markFinalScored(store::FinalSeriesSettings finalSeries)
{
    // Nothing is marked when the regatta header is closed or empty.
    store::Table& header = m_dm.table(store::TableId::Regatta);
    if (!header.isOpen() || header.rows().empty())
        return;
    m_report.guard(platform::errorstep::kWriteScores, [&] {
        const auto& [id, stored] = *header.rows().begin();
        store::Row row = stored;
        // The first header row is copied, its ResB4 field is set, and the copy is written back
        // through update.
        row[static_cast<size_t>(store::field::regatta::ResB4)] = true;
        finalSeries.finalScored = true;
        header.update(id, std::move(row));
        m_dm.markModified();
    });
}

} // namespace scoring
