/*
 * Records, while a series is scored, what happened to each requested boat, and turns those records
 * into German text lines and a rank history. Explanation keeps one BoatExplanation per boat key in
 * a deque, with a map from key to position; scoring code fills the record it gets from of().
 * explanationLines then renders one record race by race: the handicap formula, the entered result,
 * the points rule, final-series factors, dead heats and discards, and finally the total and tie
 * decisions. rankHistory scores copies of the entries again, once per counted race, to get the
 * rank each boat held after that race.
 */
#include "scoring/core/Explanation.h"

#include "platform/DecimalText.h"
#include "scoring/core/SeriesScoring.h"
#include "scoring/core/TimeText.h"

#include <algorithm>
#include <cmath>

namespace scoring {

// Linear search over the counted races only. It returns nullptr when the boat has no step with
// that race number. The pointer is valid only until races is resized.
RaceStep* BoatExplanation::race(int number)
{
    for (RaceStep& step : races) {
        if (step.race == number) {
            return &step;
        }
    }
    return nullptr;
}

const RaceStep* BoatExplanation::race(int number) const
{
    // Reuses the mutable search through const_cast. The search only reads, so nothing is changed
    // through it.
    return const_cast<BoatExplanation*>(this)->race(number);
}

namespace {

// "GER 123", or the sail number alone without a nationality.
std::string fullSailNumber(const ScoringEntry& entry)
{
    return entry.nationality.empty() ? entry.sailNumber : entry.nationality + " " + entry.sailNumber;
}

} // namespace

Explanation::Explanation(std::vector<std::string> keys)
    : m_keys(std::move(keys))
{}

BoatExplanation* Explanation::of(const ScoringEntry& entry)
{
    // A boat that is already recorded gets its existing record back, so every call made for the
    // same key during one scoring writes into a single BoatExplanation.
    if (const auto found = m_index.find(entry.key); found != m_index.end()) {
        return &m_boats[found->second];
    }
    // With a non-empty key list, a boat not in the list gets nullptr and no record. An empty list
    // records every boat. The list check is linear in the number of keys.
    if (!m_keys.empty() && std::find(m_keys.begin(), m_keys.end(), entry.key) == m_keys.end()) {
        return nullptr;
    }
    // The new record's position is the deque size before emplace_back. Growing a deque at its end
    // leaves existing elements in place, so the pointers returned earlier stay valid.
    m_index.emplace(entry.key, m_boats.size());
    BoatExplanation& boat = m_boats.emplace_back();
    boat.key = entry.key;
    boat.sailNumber = fullSailNumber(entry);
    // The yacht name stands in when no helmsman is given.
    boat.name = entry.helmsman.empty() ? entry.yachtName : entry.helmsman;
    return &boat;
}

// Read-only lookup. Unlike of(), it never creates a record.
const BoatExplanation* Explanation::find(const std::string& key) const
{
    const auto found = m_index.find(key);
    return found == m_index.end() ? nullptr : &m_boats[found->second];
}

std::string pointsText(float points)
{
    std::string text = platform::numbers::fixedDecimalText(points, 1);
    // The decimal point becomes a comma, giving the list form, for example 2.5 shown as "2,5".
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

namespace {

// The same comma form with a chosen number of places, used for factors and for intermediate values
// of the formulas.
std::string decimals(float value, int places)
{
    std::string text = platform::numbers::fixedDecimalText(value, places);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// Comma-separated places, for example {1, 3, 3} gives "1, 3, 3". An empty list gives "keine".
std::string placesText(const std::vector<int>& places)
{
    std::string text;
    for (const int place : places) {
        if (!text.empty()) {
            text += ", ";
        }
        text += std::to_string(place);
    }
    return text.empty() ? "keine" : text;
}

std::string handicapLine(const HandicapStep& h)
{
    const std::string sailed = timeTextOfSeconds(h.sailedSeconds);
    const std::string seconds = std::to_string(h.sailedSeconds);
    std::string formula;
    switch (h.scoringType) {
    case 'Y':
        formula =
            "Yardstick " + std::to_string(h.yardstick) + ": " + seconds + " s × 100 / " + std::to_string(h.yardstick);
        break;
    case 'S':
        // An absent course length or current is shown as 0,00. The sailed time is shown in hours
        // with three places, for example 5400 s as "1,500 h".
        formula = "Yardstick " + std::to_string(h.yardstick) + " mit Strom: k = 1 − (" +
                  decimals(static_cast<float>(h.sailedSeconds) / 3600.0f, 3) + " h × " + decimals(h.currentFactor, 2) +
                  " / " + decimals(h.courseLengthKm.value_or(0.0f), 2) + " km) × " +
                  decimals(h.current.value_or(0.0f), 2) + " km/h = " + decimals(h.currentK, 4) + "; " + seconds +
                  " s × 100 / (" + decimals(h.currentK, 4) + " × " + std::to_string(h.yardstick) + ")";
        break;
    case 'I':
        formula = "Time on Time: " + seconds + " s × TMF " + decimals(h.tmf, 4);
        break;
    case 'G':
        formula = "Time on Distance: " + seconds + " s × PLT " + decimals(h.plt, 4) + " − " +
                  decimals(h.courseLengthNm.value_or(0.0f), 2) + " sm × PLD " + decimals(h.pld, 1) + " s/sm";
        break;
    default:
        break;
    }
    std::string line = "gesegelt " + sailed + "; " + formula + " = " + decimals(h.unrounded, 1) + " s, gerundet " +
                       correctedTimeText(h.corrected) + " berechnete Zeit";
    if (h.capped) {
        line += " (auf 99:59:59 begrenzt)";
    }
    return line;
}

std::string enteredText(const RaceStep& step)
{
    const RaceResult& r = step.entered;
    std::string text;
    if (r.code != Code::None) {
        text = std::string(codeText(r.code));
    }
    if (r.sailedRank > 0) {
        text += (text.empty() ? "" : ", ") + std::string("ersegelter Platz ") + std::to_string(r.sailedRank);
    } else if (r.sailedTime > 0) {
        text += (text.empty() ? "" : ", ") + std::string("Zeit ") + timeTextOfSeconds(r.sailedTime);
    }
    if (r.code == Code::ZFP && r.zfpCount > 0) {
        text += ", " + std::to_string(r.zfpCount) + (r.zfpCount == 1 ? " Strafe" : " Strafen");
    }
    if (r.hasEnteredPoints()) {
        text += ", eingetragen " + pointsText(r.enteredPoints) + " Punkte";
    }
    return text.empty() ? "kein Ergebnis" : text;
}

std::string codeBaseText(const RaceStep& step)
{
    // A group class counts codes from its largest split. Otherwise the base is N − A + 1, for
    // example 20 entries with 2 DNA reads "Gemeldete 20 − DNA 2 + 1".
    if (step.groupBase) {
        return "größte Gruppe " + std::to_string(step.codeBase) + " + 1";
    }
    return "Gemeldete " + std::to_string(step.entries) + " − DNA " + std::to_string(step.dna) + " + 1";
}

std::string ruleText(const RaceStep& step)
{
    const std::string points = pointsText(step.rulePoints);
    // One text per PointsRule. Every enumerator returns from inside the switch, so the empty
    // string after it is reached only for a value outside the enum.
    switch (step.rule) {
    case PointsRule::Place:
        return "Platz " + std::to_string(step.position) + " der Wertung = " + points + " Punkte";
    case PointsRule::PlaceAndZfp:
        // Shows 20 % of the code base times the penalty count, unrounded, next to the zfpPenalty
        // that scoring stored. For example 18 boats × 1 = 3,6 beside the stored rounded places. No
        // rounding happens here.
        return "Platz " + std::to_string(step.position) + " + Z-Flaggenstrafe 20 % von " +
               std::to_string(step.codeBase) + " Booten × " + std::to_string(step.entered.zfpCount) + " = " +
               decimals(0.2f * static_cast<float>(step.codeBase * step.entered.zfpCount), 1) + ", gerundet " +
               std::to_string(step.zfpPenalty) + (step.zfpPenalty == 1 ? " Platz = " : " Plätze = ") + points +
               " Punkte";
    case PointsRule::CodeBase:
        return std::string(codeText(step.entered.code)) + ": " + codeBaseText(step) + " = " + points + " Punkte";
    case PointsRule::Dna:
        return "DNA: Gemeldete " + std::to_string(step.entries) + " + 1 = " + points + " Punkte";
    case PointsRule::EnteredPoints: {
        std::string text;
        switch (step.entered.code) {
        case Code::RDG:
            text = "Wiedergutmachung (RDG): ";
            break;
        case Code::SCP:
            text = "Wertungsstrafe (SCP): ";
            break;
        default:
            text = "Ermessensstrafe (DPL): ";
            break;
        }
        text += "vom Wettfahrtbüro eingetragene " + points + " Punkte";
        const int place = step.entered.sailedRank;
        // For SCP and DPL with a sailed place, the points above that place are shown as a
        // percentage of the code base. For example place 5, 8,6 points and 18 boats give "+ 3,6 =
        // 20 % of 18". RDG is left out because the percentage is not derived from its entered
        // points.
        if (step.entered.code != Code::RDG && place > 0 && step.codeBase > 0 && step.rulePoints > place) {
            const float added = step.rulePoints - static_cast<float>(place);
            text += " (ersegelter Platz " + std::to_string(place) + " + " + pointsText(added) + " = " +
                    decimals(added * 100.0f / static_cast<float>(step.codeBase), 0) + " % von " +
                    std::to_string(step.codeBase) + " Booten)";
        }
        return text;
    }
    case PointsRule::NoPoints:
        return std::string(codeText(step.entered.code)) + " ohne eingetragene Punkte = 0,0 Punkte";
    case PointsRule::BonusPlace:
        return "Platz " + std::to_string(step.position) + " der Wertung = " + points + " Bonuspunkte";
    case PointsRule::BonusZfp:
        return "Platz " + std::to_string(step.position) + " + Z-Flaggenstrafe " + std::to_string(step.zfpPenalty) +
               " Plätze = " + points + " Bonuspunkte";
    case PointsRule::BonusCode:
        // DNA counts after every entry; other codes count after the boats without DNA (entries −
        // dna).
        return std::string(codeText(step.entered.code)) + ": Punkte des Platzes nach " +
               (step.entered.code == Code::DNA ? "allen " + std::to_string(step.entries) + " Gemeldeten"
                                               : std::to_string(step.entries - step.dna) + " Booten (ohne DNA)") +
               " = " + points + " Bonuspunkte";
    case PointsRule::Fixed:
        return "feste Wertung: gespeicherte " + pointsText(step.points) + " Punkte übernommen";
    }
    return {};
}

std::string tieLine(const TieDecision& tie, const std::string& total)
{
    std::string line = "Gleichstand mit " + tie.otherSailNumber + " (" + total + " Punkte): ";
    // The verdict is added for BestPlaces and LastRaces only. An unbroken tie has no order to
    // state.
    const std::string verdict = tie.ahead ? " → vor " + tie.otherSailNumber : " → hinter " + tie.otherSailNumber;
    switch (tie.step) {
    case TieStep::BestPlaces: {
        const auto i = static_cast<std::size_t>(tie.placeIndex);
        line += "entschieden nach den besten Plätzen (A8.1): " + placesText(tie.places) + " gegen " +
                placesText(tie.otherPlaces) + "; an " + std::to_string(tie.placeIndex + 1) + ". Stelle ";
        // placeIndex is zero-based and is shown one-based. A list too short to reach that index
        // shows "kein Platz".
        line += (i < tie.places.size() ? std::to_string(tie.places[i]) : std::string("kein Platz")) + " gegen " +
                (i < tie.otherPlaces.size() ? std::to_string(tie.otherPlaces[i]) : std::string("kein Platz"));
        return line + verdict;
    }
    case TieStep::LastRaces:
        return line + "gleiche Plätze; entschieden nach der letzten Wettfahrt rückwärts (A8.2): WF " +
               std::to_string(tie.race) + " " + pointsText(tie.points) + " gegen " + pointsText(tie.otherPoints) +
               " Punkte" + verdict;
    case TieStep::Unbroken:
        return line + "nicht aufgelöst, gleiche Plätze und gleiche Punkte in jeder Wettfahrt";
    }
    return line;
}

} // namespace

std::vector<std::string> explanationLines(const BoatExplanation& boat, PointsSystem system)
{
    std::vector<std::string> lines;
    lines.push_back("Segel-Nr " + boat.sailNumber + (boat.name.empty() ? std::string() : ", " + boat.name));
    // sum adds every step's points, discarded ones included, and discarded collects the struck
    // ones separately. The printed result after "=" is the recorded boat.total, not this
    // difference.
    float sum = 0.0f;
    float discarded = 0.0f;
    for (const RaceStep& step : boat.races) {
        const std::string prefix = "WF " + std::to_string(step.race) + ": ";
        if (step.handicap) {
            lines.push_back(prefix + handicapLine(*step.handicap));
        }
        std::string line = prefix + enteredText(step) + " → " + ruleText(step);
        // The final-series part appears only when the multiplier is not 1 or the addend is not 0.
        // The addend is printed only when it is non-zero.
        if (step.multiplier != 1.0f || step.addend != 0.0f) {
            line += "; Finale: × " + decimals(step.multiplier, 1);
            if (step.addend != 0.0f) {
                line += " + " + pointsText(step.addend);
            }
        }
        if (step.fleetFinalNotHeld) {
            line += "; Finale nicht gesegelt: 20,0 Punkte";
        }
        // Shared points of a dead heat, for example 2 boats with 3,0 + 4,0: "7,0 / 2 = 3,50".
        if (step.deadHeatBoats > 1) {
            line += "; totes Rennen von " + std::to_string(step.deadHeatBoats) +
                    " Booten: " + pointsText(step.deadHeatSum) + " / " + std::to_string(step.deadHeatBoats) + " = " +
                    decimals(step.points, 2) + " Punkte";
        }
        lines.push_back(line);
        sum += step.points;
        if (step.discardRound > 0) {
            discarded += step.points;
            lines.push_back(prefix + "gestrichen (" + std::to_string(step.discardRound) +
                            ". Streicher: die meisten Punkte, bei gleichen Punkten die frühere WF)");
        } else if (!step.discardable && boat.discards > 0) {
            lines.push_back(
                prefix + "nicht streichbar (" +
                (isDiscardableStatus(step.status) ? std::string(codeText(step.entered.code)) : std::string("Finale")) +
                ")");
        }
    }
    // Bonus-point systems label the totals as Bonuspunkte. Every other system uses Punkte.
    const std::string unit = system == PointsSystem::Bps ? " Bonuspunkte" : " Punkte";
    std::string total = "Summe " + pointsText(sum);
    if (discarded > 0.0f) {
        total += " − Streicher " + pointsText(discarded);
    }
    total += " = " + pointsText(boat.total) + unit + "; Rang " + std::to_string(boat.seriesRank);
    lines.push_back(total);
    for (const TieDecision& tie : boat.ties) {
        lines.push_back(tieLine(tie, pointsText(boat.total)));
    }
    return lines;
}

const std::vector<int>* RankHistory::of(const std::string& key) const
{
    // Linear search over the pairs in entry order; nullptr for an unknown key.
    for (const auto& [k, v] : ranks) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

RankHistory rankHistory(const std::vector<ScoringEntry>& entries, const SeriesSettings& settings)
{
    RankHistory history;
    for (int r = 1; r <= kRaces; ++r) {
        // Only races with a counted status get a column. Every boat starts with rank 0 in each
        // column.
        if (isCountedStatus(settings.status(r))) {
            history.races.push_back(r);
        }
    }
    std::unordered_map<std::string, std::size_t> index;
    for (const ScoringEntry& entry : entries) {
        // For duplicate keys, emplace keeps the first mapping, so later rescored ranks for that
        // key land in the first row.
        index.emplace(entry.key, history.ranks.size());
        history.ranks.emplace_back(entry.key, std::vector<int>(history.races.size(), 0));
    }
    for (std::size_t i = 0; i < history.races.size(); ++i) {
        // After the last race the ranks are those of the run the entries come from.
        if (i + 1 == history.races.size() && settings.rules.discards <= static_cast<int>(i)) {
            for (std::size_t k = 0; k < entries.size(); ++k) {
                history.ranks[k].second[i] = entries[k].seriesRank;
            }
            break;
        }
        SeriesSettings upTo = settings;
        // Every race after the i-th counted one gets status '0', so the scoring counts only races
        // up to that point.
        for (int r = history.races[i] + 1; r <= kRaces; ++r) {
            upTo.races[static_cast<std::size_t>(r - 1)].status = '0';
        }
        // No discard after the first counted race, at most one after the second, and so on, but
        // never more than the rules allow.
        upTo.rules.discards = std::min(settings.rules.discards, static_cast<int>(i));
        // Scoring works on a copy, so the caller's entries and their ranks stay as given.
        std::vector<ScoringEntry> scored = entries;
        // A fixed race of a scored list may carry the sign of its discard; it is taken as stored.
        for (ScoringEntry& entry : scored) {
            for (int r = 1; r <= kRaces; ++r) {
                if (!isComputedStatus(settings.status(r))) {
                    // Races whose status is not computed keep their stored points without a
                    // negative discard sign, so this partial run decides discards itself.
                    entry.race(r).points = std::fabs(entry.race(r).points);
                }
            }
        }
        scoreSeries(scored, upTo);
        for (const ScoringEntry& entry : scored) {
            // Ranks are placed by key through the index, so the order of scored after scoring does
            // not matter.
            history.ranks[index.at(entry.key)].second[i] = entry.seriesRank;
        }
    }
    return history;
}

} // namespace scoring
