/*
 * Explains one boat of a class. explainOf re-scores the class while collecting an Explanation,
 * picks the boat by key or by sail number, and pairs its explanation with its race places and
 * series ranks after each counted race. rankChart turns such a history into coordinates inside the
 * fixed plot area of RankChart. Failures come back as nullopt with a German text in error.
 */
#include "scoring/BoatExplainer.h"

#include "scoring/SeriesRun.h"

#include <algorithm>

namespace scoring {

namespace {

// Drops every white-space character and upper-cases the rest, so " ger 123" and "GER123" compare
// equal.
QString normalised(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (!c.isSpace())
            out += c.toUpper();
    return out;
}

BoatHistory historyOf(const ScoringEntry& entry, const std::vector<int>& races, const std::vector<int>& ranks,
                      int boats)
{
    BoatHistory history;
    history.races = races;
    history.ranks = ranks;
    history.boats = boats;
    // places follows races one for one; a computed rank that was no number reads as 0, which
    // rankChart leaves out.
    for (const int r : races)
        history.places.push_back(entry.race(r).computedRank);
    return history;
}

QString outcomeText(const ClassRun& run)
{
    switch (run.outcome) {
    case ClassRun::Outcome::NoResults:
        return QStringLiteral("Die Klasse %1 hat noch keine Ergebnisse.").arg(run.classNumber);
    case ClassRun::Outcome::NoRaces:
        return QStringLiteral("In der Klasse %1 ist keine Wettfahrt zur Wertung markiert.").arg(run.classNumber);
    default:
        return QStringLiteral("Die Klasse %1 konnte nicht gewertet werden.").arg(run.classNumber);
    }
}

std::optional<ExplainedBoat> explainOf(SeriesRun& runner, int classNumber, const QString& sailNumber,
                                       const std::string& key, QString& error)
{
    Explanation explanation;
    ClassRun run = runner.explain(classNumber, explanation);
    // A class scored with no counted race has nothing to explain; its outcome becomes NoRaces so
    // the message names that reason.
    if (!run.scored() || run.settings.countedRaces() == 0) {
        if (run.scored())
            run.outcome = ClassRun::Outcome::NoRaces;
        error = outcomeText(run);
        return std::nullopt;
    }
    const ScoringEntry* chosen = nullptr;
    if (!key.empty()) {
        // With duplicate keys the loop leaves the last match chosen.
        for (const ScoringEntry& e : run.entries)
            if (e.key == key)
                chosen = &e;
    } else {
        const auto found = boatsWithSailNumber(run.entries, sailNumber);
        // An ambiguous number, such as "123" held by GER 123 and NED 123, is refused with both
        // listed and the first, "GER 123", offered as the fuller input.
        if (found.size() > 1) {
            QStringList named;
            for (const ScoringEntry* e : found)
                named << QString::fromStdString(e->nationality + " " + e->sailNumber).trimmed();
            error = QStringLiteral("Die Segel-Nr %1 gibt es in der Klasse %2 mehrmals (%3); bitte mit der Nation "
                                   "angeben, z. B. \"%4\".")
                        .arg(sailNumber)
                        .arg(classNumber)
                        .arg(named.join(QStringLiteral(", ")), named.first());
            return std::nullopt;
        }
        if (!found.empty())
            chosen = found.front();
    }
    // The boat must be in both the run and the explanation; a miss in either gives the same
    // message, naming the key when one was given.
    const BoatExplanation* boat = chosen != nullptr ? explanation.find(chosen->key) : nullptr;
    if (boat == nullptr) {
        error = QStringLiteral("In der Klasse %1 gibt es kein Boot mit der Segel-Nr %2.")
                    .arg(classNumber)
                    .arg(key.empty() ? sailNumber : QString::fromStdString(key));
        return std::nullopt;
    }
    ExplainedBoat explained;
    explained.boat = *boat;
    explained.system = run.settings.rules.pointsSystem;
    const RankHistory ranks = rankHistory(run.entries, run.settings);
    // A boat absent from the rank history gets an empty rank list and so no rank points in the
    // chart.
    const std::vector<int>* own = ranks.of(chosen->key);
    explained.history = historyOf(*chosen, ranks.races, own != nullptr ? *own : std::vector<int>{},
                                  static_cast<int>(run.entries.size()));
    return explained;
}

} // namespace

RankChart rankChart(const BoatHistory& history)
{
    RankChart chart;
    // At least 2 so that y never divides by zero in last - 1; a one-boat class is drawn on a scale
    // of two.
    const int last = std::max(2, history.boats);
    const auto count = history.races.size();
    // With the default plot from 34 to 310 and five races, step is 276 / 4 = 69, giving x = 34,
    // 103, 172, 241, 310; a single race sits in the middle, at 172.
    const double step = count > 1 ? (chart.plotRight - chart.plotLeft) / static_cast<double>(count - 1) : 0.0;
    const auto x = [&](std::size_t i) {
        return count > 1 ? chart.plotLeft + step * static_cast<double>(i) : (chart.plotLeft + chart.plotRight) / 2;
    };
    const auto y = [&](int value) {
        // Values beyond the class are clamped to its ends. With 11 boats, place 1 maps to 10,
        // place 6 to 10 + 112 * 5 / 10 = 66, and place 11 to 122.
        const int v = std::clamp(value, 1, last);
        return chart.plotTop + (chart.plotBottom - chart.plotTop) * static_cast<double>(v - 1) / (last - 1);
    };
    for (std::size_t i = 0; i < count; ++i) {
        chart.raceTicks.emplace_back(x(i), history.races[i]);
        // Zero values and missing trailing values get no point, so the point lists can be shorter
        // than raceTicks.
        if (i < history.places.size() && history.places[i] > 0)
            chart.places.push_back({x(i), y(history.places[i]), history.places[i]});
        if (i < history.ranks.size() && history.ranks[i] > 0)
            chart.ranks.push_back({x(i), y(history.ranks[i]), history.ranks[i]});
    }
    chart.valueTicks.emplace_back(y(1), 1);
    // The middle tick is added only when it differs from both ends: 11 boats give ticks 1, 6 and
    // 11; 2 boats give just 1 and 2.
    if (last > 2)
        chart.valueTicks.emplace_back(y((last + 1) / 2), (last + 1) / 2);
    chart.valueTicks.emplace_back(y(last), last);
    return chart;
}

QStringList ExplainedBoat::lines() const
{
    QStringList out;
    for (const std::string& line : explanationLines(boat, system))
        out << QString::fromStdString(line);
    return out;
}

std::vector<const ScoringEntry*> boatsWithSailNumber(const std::vector<ScoringEntry>& entries,
                                                     const QString& sailNumber)
{
    const QString wanted = normalised(sailNumber);
    std::vector<const ScoringEntry*> found;
    // An empty or blank input matches nothing, not every boat that has an empty sail number.
    if (wanted.isEmpty())
        return found;
    for (const ScoringEntry& e : entries) {
        const QString own = normalised(QString::fromStdString(e.sailNumber));
        const QString full = normalised(QString::fromStdString(e.nationality)) + own;
        // Either the bare number or the nationality plus the number matches, so "ger 123" matches
        // "GER" + "123".
        if (own == wanted || full == wanted)
            found.push_back(&e);
    }
    return found;
}

std::vector<std::pair<std::string, BoatHistory>> boatHistories(const ClassRun& run)
{
    const RankHistory ranks = rankHistory(run.entries, run.settings);
    std::vector<std::pair<std::string, BoatHistory>> out;
    out.reserve(run.entries.size());
    for (std::size_t i = 0; i < run.entries.size(); ++i) {
        const ScoringEntry& e = run.entries[i];
        // The history keeps the order of the entries it was given.
        out.emplace_back(e.key, historyOf(e, ranks.races, ranks.ranks[i].second, static_cast<int>(run.entries.size())));
    }
    return out;
}

std::optional<ExplainedBoat> explainBoat(SeriesRun& runner, int classNumber, const QString& sailNumber, QString& error)
{
    // An empty key makes explainOf search by sail number.
    return explainOf(runner, classNumber, sailNumber, {}, error);
}

std::optional<ExplainedBoat> explainBoatOfKey(SeriesRun& runner, int classNumber, const std::string& key,
                                              QString& error)
{
    // An empty key falls through to a search by an empty sail number, which finds no boat and
    // yields the "no boat" message.
    return explainOf(runner, classNumber, {}, key, error);
}

} // namespace scoring
