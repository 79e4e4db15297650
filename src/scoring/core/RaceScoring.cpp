/*
 * Scores one race of a class. orderRace gives every entry a sort key and sorts, so finishers come
 * first by their value and coded boats follow. scoreRace then takes each entry's position from
 * that order, awards low-point or bonus-point points, averages dead heats among adjacent finishers
 * and applies entered points for points codes. It adds each race's points to the entry's total.
 * takeFixedRace instead adds points already stored. Both update the code points in RaceCounters
 * and the legend flags, and scoreRace reads counters.dna as countRace sets it. Each public
 * function has an overload for entries and one for pointers, sharing a template over entryAt; only
 * the pointer ones record an Explanation.
 */
#include "scoring/core/RaceScoring.h"

#include "platform/DecimalText.h"
#include "scoring/core/EntryOrder.h"
#include "scoring/core/Explanation.h"
#include "scoring/core/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace scoring {

namespace {

// Every finisher value stays below this base (corrected times are capped at 359999), so coded
// boats sort after all finishers and among themselves by codeIndex.
constexpr std::int32_t kCodedKeyBase = 999980;

// The value a finisher is ordered by.
std::int32_t finisherValue(const RaceResult& result, const ClassRules& rules)
{
    // Scoring type K orders by sailed rank in rank classes and by sailed time otherwise. Every
    // other type orders by corrected time.
    if (rules.scoringType == 'K') {
        return rules.resultType == 'R' ? result.sailedRank : result.sailedTime;
    }
    return result.correctedTime;
}

// The value two finishers dead-heat on.
std::int32_t tieValue(const RaceResult& result, const ClassRules& rules)
{
    // Rank classes tie on sailed rank whatever the scoring type.
    if (rules.resultType == 'R') {
        return result.sailedRank;
    }
    return rules.scoringType == 'K' ? result.sailedTime : result.correctedTime;
}

void flagCode(Code code, LegendFlags& legend)
{
    switch (code) {
    case Code::RDG:
        legend.rdg = true;
        break;
    case Code::SCP:
        legend.scpOrDpl = true;
        legend.scp = true;
        break;
    case Code::DPL:
        legend.scpOrDpl = true;
        legend.dpl = true;
        break;
    case Code::ZFP:
        legend.zfp = true;
        break;
    case Code::DNA:
        legend.dna = true;
        break;
    default:
        // Codes not named above set only the general non-finisher flag, and only when they are
        // non-finisher or non-starter codes.
        if (isNonFinisher(code) || isNonStarter(code)) {
            legend.nonFinisher = true;
        }
        break;
    }
}

void rememberCodePoints(Code code, float points, RaceCounters& counters)
{
    if (isNonFinisher(code) || isNonStarter(code)) {
        // Only the points of the last such boat scored are kept.
        counters.codePoints = points;
    } else if (code == Code::DNA) {
        counters.dnaPoints = points;
    }
}

// Z-flag penalty in places: 20 % of the fleet per penalty, to the nearest place.
int zfpPenalty(int fleet, int count)
{
    // Example: a fleet of 13 with two penalties gives 0.2 × 13 × 2 = 5.2, which is 5 places. A
    // fleet of 12 with one penalty gives 2.4, which is 2 places.
    return static_cast<int>(roundHalfEven(0.2f * static_cast<float>(fleet) * static_cast<float>(count)));
}

// The step is the explanation's record of this boat and race, nullptr when none is kept.
void scoreLowPoint(RaceResult& result, int position, int entryCount, int codeBase, const SeriesSettings& settings,
                   char status, RaceStep* step)
{
    const Code code = result.code;
    // Points codes fall through every branch and keep 0 here; their entered points are applied
    // after the dead heats in scoreRaceOf.
    result.points = 0.0f;
    result.computedRank = 0;
    PointsRule rule = PointsRule::NoPoints;
    int penalty = 0;
    if (code == Code::None) {
        result.points = static_cast<float>(position);
        result.computedRank = position;
        rule = PointsRule::Place;
    } else if (code == Code::ZFP) {
        penalty = zfpPenalty(codeBase, result.zfpCount);
        // Example: position 9, code base 10 and a penalty of 2 give 11, the same as a coded boat's
        // code base + 1, which is also the cap.
        const int penalised = std::min(position + penalty, codeBase + 1);
        result.points = static_cast<float>(penalised);
        result.computedRank = penalised;
        rule = PointsRule::PlaceAndZfp;
    } else if (code == Code::DNA) {
        // DNA boats are left out of the code base, so entries + 1 is above it.
        result.points = static_cast<float>(entryCount + 1);
        rule = PointsRule::Dna;
    } else if (!isPointsCode(code)) {
        result.points = static_cast<float>(codeBase + 1);
        rule = PointsRule::CodeBase;
    }
    if (step != nullptr) {
        step->rule = rule;
        step->rulePoints = result.points;
        step->zfpPenalty = penalty;
    }

    // Status 3 only multiplies the points. Status 4 gives a flat 20 without a rank when
    // fleetFinalNotHeld is set, and otherwise multiplies and adds 20. Other statuses leave the
    // points as scored.
    if (status == '3') {
        result.points *= settings.pointMultiplier;
        if (step != nullptr) {
            step->multiplier = settings.pointMultiplier;
        }
    } else if (status == '4') {
        if (settings.fleetFinalNotHeld) {
            result.points = 20.0f;
            result.computedRank = 0;
            if (step != nullptr) {
                step->fleetFinalNotHeld = true;
            }
        } else {
            result.points = result.points * settings.pointMultiplier + 20.0f;
            if (step != nullptr) {
                step->multiplier = settings.pointMultiplier;
                step->addend = 20.0f;
            }
        }
    }
}

void scoreBonusPoint(RaceResult& result, int position, int entryCount, int dnaCount, RaceStep* step)
{
    const Code code = result.code;
    const int fleet = entryCount - dnaCount;
    result.computedRank = 0;
    PointsRule rule = PointsRule::BonusCode;
    int penalty = 0;
    if (code == Code::None) {
        // Places map to 0, 3, 5.7, 8, 10 and 11.7 points, then place + 6, so bonusRank can turn
        // them back into the place.
        result.points = bonusPoints(position);
        result.computedRank = bonusRank(result.points);
        rule = PointsRule::BonusPlace;
    } else if (code == Code::ZFP) {
        penalty = zfpPenalty(fleet, result.zfpCount);
        int place = position + penalty;
        // The place is capped at fleet + 1, the same as a coded boat.
        if (place > fleet) {
            place = fleet + 1;
        }
        result.computedRank = place;
        result.points = bonusPoints(place);
        rule = PointsRule::BonusZfp;
    } else {
        // Every other code, points codes included, gets the points of fleet + 1, or of entries + 1
        // for DNA, and no computed rank.
        result.points = bonusPoints(code == Code::DNA ? entryCount + 1 : fleet + 1);
    }
    if (step != nullptr) {
        step->rule = rule;
        step->rulePoints = result.points;
        step->zfpPenalty = penalty;
    }
}

template <class Entries>
void resolveDeadHeats(Entries& entries, int race, const ClassRules& rules, Explanation* explanation)
{
    std::size_t first = 0;
    while (first < entries.size()) {
        // Dead heats are found as runs of adjacent finishers with equal tie values, so this needs
        // the order from orderRace. Coded boats always form a run of one.
        const RaceResult& head = entryAt(entries, first).race(race);
        std::size_t last = first + 1;
        if (head.code == Code::None) {
            const std::int32_t value = tieValue(head, rules);
            while (last < entries.size() && entryAt(entries, last).race(race).code == Code::None &&
                   tieValue(entryAt(entries, last).race(race), rules) == value) {
                ++last;
            }
        }
        if (last - first > 1) {
            float sum = 0.0f;
            for (std::size_t i = first; i < last; ++i) {
                sum += entryAt(entries, i).race(race).points;
            }
            // Example: low-point places 3 and 4 tied give 3.5 each, and both take rank 3, the rank
            // of the first boat.
            const float average = sum / static_cast<float>(last - first);
            for (std::size_t i = first; i < last; ++i) {
                entryAt(entries, i).race(race).points = average;
                entryAt(entries, i).race(race).computedRank = head.computedRank;
                BoatExplanation* boat = explanation != nullptr ? explanation->of(entryAt(entries, i)) : nullptr;
                if (RaceStep* step = boat != nullptr ? boat->race(race) : nullptr) {
                    step->deadHeatBoats = static_cast<int>(last - first);
                    step->deadHeatSum = sum;
                }
            }
        }
        first = last;
    }
}

} // namespace

float bonusPoints(int place)
{
    switch (place) {
    case 1:
        return 0.0f;
    case 2:
        return 3.0f;
    case 3:
        return 5.7f;
    case 4:
        return 8.0f;
    case 5:
        return 10.0f;
    case 6:
        return 11.7f;
    default:
        return static_cast<float>(place + 6);
    }
}

int bonusRank(float points)
{
    // The exact comparisons work because bonusPoints returns the same float literals. An average
    // from a dead heat, such as 1.5, matches none and gives rank 0.
    if (points == 0.0f) {
        return 1;
    }
    if (points == 3.0f) {
        return 2;
    }
    if (points == 5.7f) {
        return 3;
    }
    if (points == 8.0f) {
        return 4;
    }
    if (points == 10.0f) {
        return 5;
    }
    if (points == 11.7f) {
        return 6;
    }
    if (points > 11.7f) {
        // Example: 13 points gives place 7.
        return static_cast<int>(std::trunc(points)) - 6;
    }
    return 0;
}

RaceCounters countRace(const std::vector<ScoringEntry>& entries, int race)
{
    RaceCounters counters;
    // Every entry counts as entered, DNA included.
    counters.entered = static_cast<int>(entries.size());
    int startedOnly = 0;
    for (const ScoringEntry& entry : entries) {
        const RaceResult& result = entry.race(race);
        if (result.code == Code::None) {
            ++counters.finished;
        } else if (isPlacedCode(result.code)) {
            // A placed code counts as a finish only when a rank or time was sailed; otherwise the
            // boat is counted as started.
            if (result.sailedRank > 0 || result.sailedTime > 0) {
                ++counters.finished;
            } else {
                ++startedOnly;
            }
        } else if (isNonFinisher(result.code)) {
            ++startedOnly;
        } else if (result.code == Code::DNA) {
            ++counters.dna;
        }
    }
    // DNA boats are counted in neither finished nor started.
    counters.started = counters.finished + startedOnly;
    return counters;
}

std::int32_t raceOrderKey(const RaceResult& result, const ClassRules& rules)
{
    // Whether a placed code has a place or time is read from what was sailed: a corrected time can
    // be 0 or below for a boat that finished (time-on-distance) and is no sign of a result.
    const bool sailed = rules.resultType == 'R' ? result.sailedRank != 0 : result.sailedTime != 0;
    // Only finishers and placed codes with a sailed result are ordered by their value.
    if (result.code == Code::None || (isPlacedCode(result.code) && sailed)) {
        return finisherValue(result, rules);
    }
    return kCodedKeyBase + codeIndex(result.code);
}

namespace {

template <class Entries> void orderRaceOf(Entries& entries, int race, const ClassRules& rules)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ScoringEntry& entry = entryAt(entries, i);
        entry.sortKey = raceOrderKey(entry.race(race), rules);
    }
    sortBySortKey(entries);
}

template <class Entries>
void scoreRaceOf(Entries& entries, int race, const SeriesSettings& settings, RaceCounters& counters,
                 LegendFlags& legend, Explanation* explanation)
{
    const ClassRules& rules = settings.rules;
    const char status = settings.status(race);
    const int entryCount = static_cast<int>(entries.size());
    const bool lowPoint = rules.pointsSystem == PointsSystem::Lps;
    // The code base is the entries less DNA boats. For low point in a status-1 race, a positive
    // groupCodeBase from the settings replaces it.
    int codeBase = entryCount - counters.dna;
    if (lowPoint && status == '1' && settings.groupCodeBase > 0) {
        codeBase = settings.groupCodeBase;
    }

    for (int position = 1; position <= entryCount; ++position) {
        ScoringEntry& entry = entryAt(entries, static_cast<std::size_t>(position - 1));
        RaceResult& result = entry.race(race);
        BoatExplanation* boat = explanation != nullptr ? explanation->of(entry) : nullptr;
        RaceStep* step = boat != nullptr ? boat->race(race) : nullptr;
        if (step != nullptr) {
            step->position = position;
            step->entries = entryCount;
            step->dna = counters.dna;
            // Under bonus point the step shows the fleet size (entries less DNA) as the code base.
            step->codeBase = lowPoint ? codeBase : entryCount - counters.dna;
            step->groupBase = lowPoint && codeBase != entryCount - counters.dna;
        }
        if (lowPoint) {
            scoreLowPoint(result, position, entryCount, codeBase, settings, status, step);
        } else {
            scoreBonusPoint(result, position, entryCount, counters.dna, step);
        }
        // Taken after scoring, so the remembered points include any multiplier or addend.
        rememberCodePoints(result.code, result.points, counters);
        flagCode(result.code, legend);
    }

    // Dead heats are resolved after every position is scored and before entered points, so entered
    // points are never averaged.
    resolveDeadHeats(entries, race, rules, explanation);

    for (std::size_t i = 0; i < entries.size(); ++i) {
        ScoringEntry& entry = entryAt(entries, i);
        RaceResult& result = entry.race(race);
        BoatExplanation* boat = explanation != nullptr ? explanation->of(entry) : nullptr;
        RaceStep* step = boat != nullptr ? boat->race(race) : nullptr;
        // Entered points replace whatever was computed, and the explanation's multiplier, addend
        // and dead-heat fields are reset so the step shows only the entered value.
        if (isPointsCode(result.code) && result.hasEnteredPoints()) {
            result.points = result.enteredPoints;
            result.computedRank =
                lowPoint ? static_cast<int>(roundHalfEven(result.enteredPoints)) : bonusRank(result.enteredPoints);
            if (step != nullptr) {
                step->rule = PointsRule::EnteredPoints;
                step->rulePoints = result.enteredPoints;
                step->multiplier = 1.0f;
                step->addend = 0.0f;
                step->fleetFinalNotHeld = false;
                step->deadHeatBoats = 0;
            }
        }
        if (step != nullptr) {
            step->points = result.points;
            step->computedRank = result.computedRank;
        }
        // Points add onto totalPoints, which holds whatever earlier races added.
        entry.totalPoints += result.points;
    }
}

template <class Entries>
void takeFixedRaceOf(Entries& entries, int race, RaceCounters& counters, LegendFlags& legend, Explanation* explanation)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ScoringEntry& entry = entryAt(entries, i);
        const RaceResult& result = entry.race(race);
        BoatExplanation* boat = explanation != nullptr ? explanation->of(entry) : nullptr;
        if (RaceStep* step = boat != nullptr ? boat->race(race) : nullptr) {
            // Stored points are used as they are, with no multiplier, dead heat or entered points
            // applied.
            step->rule = PointsRule::Fixed;
            step->rulePoints = result.points;
            step->points = result.points;
            step->computedRank = result.computedRank;
        }
        entry.totalPoints += result.points;
        rememberCodePoints(result.code, result.points, counters);
        flagCode(result.code, legend);
    }
}

} // namespace

void orderRace(std::vector<ScoringEntry>& entries, int race, const ClassRules& rules)
{
    orderRaceOf(entries, race, rules);
}

void orderRace(std::vector<ScoringEntry*>& entries, int race, const ClassRules& rules)
{
    orderRaceOf(entries, race, rules);
}

void scoreRace(std::vector<ScoringEntry>& entries, int race, const SeriesSettings& settings, RaceCounters& counters,
               LegendFlags& legend)
{
    scoreRaceOf(entries, race, settings, counters, legend, nullptr);
}

void scoreRace(std::vector<ScoringEntry*>& entries, int race, const SeriesSettings& settings, RaceCounters& counters,
               LegendFlags& legend, Explanation* explanation)
{
    scoreRaceOf(entries, race, settings, counters, legend, explanation);
}

void takeFixedRace(std::vector<ScoringEntry>& entries, int race, RaceCounters& counters, LegendFlags& legend)
{
    takeFixedRaceOf(entries, race, counters, legend, nullptr);
}

void takeFixedRace(std::vector<ScoringEntry*>& entries, int race, RaceCounters& counters, LegendFlags& legend,
                   Explanation* explanation)
{
    takeFixedRaceOf(entries, race, counters, legend, explanation);
}

char pointsMark(const RaceResult& result)
{
    switch (result.code) {
    case Code::RDG:
        // RDG, SCP and DPL are marked only when points were entered; ZFP is always marked.
        return result.hasEnteredPoints() ? 'w' : ' ';
    case Code::SCP:
        return result.hasEnteredPoints() ? 's' : ' ';
    case Code::DPL:
        return result.hasEnteredPoints() ? 'd' : ' ';
    case Code::ZFP:
        return 'z';
    default:
        return ' ';
    }
}

std::string racePointsText(const RaceResult& result)
{
    const float magnitude = std::fabs(result.points);
    std::string number;
    // Whole and half points are written exactly: 7.5 gives "7,5" and 3 gives "3,0". Other values,
    // such as 5.7, go through fixedDecimalText with one decimal, and the point becomes a comma.
    // The sign is not written.
    if (const float twice = magnitude * 2.0f; twice < 1e6f && twice == std::floor(twice)) {
        // Whole and half points, the usual ones, written directly.
        const auto halves = static_cast<std::uint32_t>(twice);
        number = std::to_string(halves / 2);
        number += halves % 2 != 0 ? ",5" : ",0";
    } else {
        number = platform::numbers::fixedDecimalText(magnitude, 1);
        std::replace(number.begin(), number.end(), '.', ',');
    }
    const char mark = pointsMark(result);
    if (result.isDiscarded()) {
        // Discarded results are shown in parentheses after a blank, with the mark after the
        // closing parenthesis.
        return " (" + number + ")" + mark;
    }
    return number + mark;
}

} // namespace scoring
