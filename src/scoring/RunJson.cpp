/*
 * Turns a scored class and a single boat's explanation into JSON objects, rounding every points
 * value to two decimals and writing missing optional values as JSON null. classRunJson first
 * gathers the counted races from the run's statuses. That list serves both as the top-level
 * "races" array and as the only races written for each entry, so uncounted races never appear in
 * an entry. explanationJson writes each race step, with its handicap details when present, then
 * the tie decisions, then the text lines produced by explanationLines for the given points system.
 */
#include "scoring/RunJson.h"

#include "scoring/core/RaceScoring.h"
#include "scoring/core/TimeText.h"

#include <QJsonArray>
#include <cmath>

namespace scoring {

namespace {

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// An empty optional becomes a JSON null, so a course value that was never entered is not written
// as 0.
QJsonValue optionalNumber(const std::optional<float>& value)
{
    return value ? QJsonValue(static_cast<double>(*value)) : QJsonValue();
}

// Gives the fixed JSON name of each points rule. A value outside the listed enumerators falls
// through the switch to the empty string below.
QString ruleName(PointsRule rule)
{
    switch (rule) {
    case PointsRule::Place:
        return QStringLiteral("place");
    case PointsRule::PlaceAndZfp:
        return QStringLiteral("placeAndZfp");
    case PointsRule::CodeBase:
        return QStringLiteral("codeBase");
    case PointsRule::Dna:
        return QStringLiteral("dna");
    case PointsRule::EnteredPoints:
        return QStringLiteral("enteredPoints");
    case PointsRule::NoPoints:
        return QStringLiteral("noPoints");
    case PointsRule::BonusPlace:
        return QStringLiteral("bonusPlace");
    case PointsRule::BonusZfp:
        return QStringLiteral("bonusZfp");
    case PointsRule::BonusCode:
        return QStringLiteral("bonusCode");
    case PointsRule::Fixed:
        return QStringLiteral("fixed");
    }
    return {};
}

QJsonArray intArray(const std::vector<int>& values)
{
    QJsonArray array;
    for (const int v : values)
        array.append(v);
    return array;
}

} // namespace

// Rounds half away from zero at the second decimal, working in double so the float's binary tail
// does not shift the result: 3.456f × 100 = 345.6…, which rounds to 346, giving 3.46. The result
// is still a binary double, not an exact decimal.
double hundredths(float value)
{
    return std::round(static_cast<double>(value) * 100.0) / 100.0;
}

QJsonObject classRunJson(const ClassRun& run, const QString& name)
{
    // Race numbers are stored as JSON integers, and the entry loop reads them back with toInt().
    // An uncounted status leaves its race out of the output entirely.
    QJsonArray races;
    for (int r = 1; r <= kRaces; ++r)
        if (isCountedStatus(run.settings.status(r)))
            races.append(r);
    // Classes whose results are times show the times each race was scored with.
    const bool byTime = run.settings.rules.resultType != 'R';
    // A time of 0 or less means no time, and is written as null rather than as formatted text.
    const auto timeValue = [](int seconds) {
        return seconds > 0 ? QJsonValue(text(timeTextOfSeconds(seconds))) : QJsonValue();
    };
    QJsonArray entries;
    for (const ScoringEntry& e : run.entries) {
        QJsonArray results;
        float gross = 0.0f;
        // Only the counted races are visited, in ascending race order, as collected above.
        for (const QJsonValue race : races) {
            const RaceResult& r = e.race(race.toInt());
            // gross adds the absolute points of every counted race, discarded ones included. That
            // is why "grossTotal" can differ from the entry's "total": races of 3, 5 (discarded)
            // and 2 points give a gross of 10.
            gross += std::fabs(r.points);
            // The points mark is a single character, and trimming turns a blank mark into an empty
            // string.
            QJsonObject result{
                {QStringLiteral("race"), race.toInt()},
                {QStringLiteral("code"), text(std::string(codeText(r.code)))},
                {QStringLiteral("rank"), r.computedRank},
                {QStringLiteral("points"), hundredths(std::fabs(r.points))},
                {QStringLiteral("discarded"), r.isDiscarded()},
                {QStringLiteral("mark"), QString(QLatin1Char(pointsMark(r))).trimmed()},
            };
            if (byTime) {
                result.insert(QStringLiteral("sailedTime"), timeValue(r.sailedTime));
                result.insert(QStringLiteral("correctedTime"), timeValue(r.correctedTime));
            }
            results.append(result);
        }
        // "rankingListPoints" is written as null when the class does not score a ranking list, not
        // as 0.
        entries.append(QJsonObject{
            {QStringLiteral("key"), text(e.key)},
            {QStringLiteral("sailNumber"), text(e.sailNumber)},
            {QStringLiteral("nationality"), text(e.nationality)},
            {QStringLiteral("helmsman"), text(e.helmsman)},
            {QStringLiteral("rank"), e.seriesRank},
            {QStringLiteral("total"), hundredths(e.totalPoints)},
            {QStringLiteral("grossTotal"), hundredths(gross)},
            {QStringLiteral("rankingListPoints"),
             run.settings.rules.rankingList ? QJsonValue(hundredths(e.rankingListPoints)) : QJsonValue()},
            {QStringLiteral("races"), results},
        });
    }
    // "starters" comes from the scoring result, while "discards" and "primaryTakeover" are what
    // the run was started with.
    return QJsonObject{
        {QStringLiteral("class"), run.classNumber},
        {QStringLiteral("name"), name},
        {QStringLiteral("races"), races},
        {QStringLiteral("discards"), run.discards},
        {QStringLiteral("primaryTakeover"), run.primaryTakeover},
        {QStringLiteral("starters"), run.result.starters},
        {QStringLiteral("entries"), entries},
    };
}

// Each race step lists both the values the scoring started from (sailed rank, entered points, ZFP
// count) and the values it derived (rule, multiplier, addend, dead heat, final points). A race
// counts as discarded when its discard round is above 0.
QJsonObject explanationJson(const BoatExplanation& boat, PointsSystem system)
{
    QJsonArray races;
    for (const RaceStep& s : boat.races) {
        QJsonObject race{
            {QStringLiteral("race"), s.race},
            {QStringLiteral("status"), QString(QLatin1Char(s.status))},
            {QStringLiteral("code"), text(std::string(codeText(s.entered.code)))},
            {QStringLiteral("sailedRank"), s.entered.sailedRank},
            {QStringLiteral("enteredPoints"),
             s.entered.hasEnteredPoints() ? QJsonValue(hundredths(s.entered.enteredPoints)) : QJsonValue()},
            {QStringLiteral("zfpCount"), s.entered.zfpCount},
            {QStringLiteral("position"), s.position},
            {QStringLiteral("entries"), s.entries},
            {QStringLiteral("dna"), s.dna},
            {QStringLiteral("codeBase"), s.codeBase},
            {QStringLiteral("zfpPenalty"), s.zfpPenalty},
            {QStringLiteral("rule"), ruleName(s.rule)},
            {QStringLiteral("rulePoints"), hundredths(s.rulePoints)},
            {QStringLiteral("multiplier"), static_cast<double>(s.multiplier)},
            {QStringLiteral("addend"), static_cast<double>(s.addend)},
            {QStringLiteral("deadHeatBoats"), s.deadHeatBoats},
            {QStringLiteral("points"), hundredths(s.points)},
            {QStringLiteral("rank"), s.computedRank},
            {QStringLiteral("discardable"), s.discardable},
            {QStringLiteral("discarded"), s.discardRound > 0},
        };
        // The handicap block is written only for a step that was scored with a handicap method. A
        // step without one has no "handicap" key at all.
        if (s.handicap) {
            const HandicapStep& h = *s.handicap;
            race.insert(QStringLiteral("handicap"),
                        QJsonObject{
                            {QStringLiteral("method"), QString(QLatin1Char(h.scoringType))},
                            {QStringLiteral("sailedTime"), text(timeTextOfSeconds(h.sailedSeconds))},
                            {QStringLiteral("yardstick"), h.yardstick},
                            {QStringLiteral("tmf"), static_cast<double>(h.tmf)},
                            {QStringLiteral("plt"), static_cast<double>(h.plt)},
                            {QStringLiteral("pld"), static_cast<double>(h.pld)},
                            {QStringLiteral("courseLengthKm"), optionalNumber(h.courseLengthKm)},
                            {QStringLiteral("courseLengthNm"), optionalNumber(h.courseLengthNm)},
                            {QStringLiteral("current"), optionalNumber(h.current)},
                            {QStringLiteral("unroundedSeconds"), static_cast<double>(h.unrounded)},
                            {QStringLiteral("correctedTime"), text(correctedTimeText(h.corrected))},
                            {QStringLiteral("capped"), h.capped},
                        });
        }
        races.append(race);
    }
    QJsonArray ties;
    for (const TieDecision& t : boat.ties) {
        // Any tie step other than BestPlaces and LastRaces is written as "unbroken".
        const char* step = t.step == TieStep::BestPlaces  ? "bestPlaces"
                           : t.step == TieStep::LastRaces ? "lastRaces"
                                                          : "unbroken";
        QJsonObject tie{
            {QStringLiteral("with"), text(t.otherSailNumber)},        {QStringLiteral("ahead"), t.ahead},
            {QStringLiteral("step"), QString::fromLatin1(step)},      {QStringLiteral("places"), intArray(t.places)},
            {QStringLiteral("otherPlaces"), intArray(t.otherPlaces)},
        };
        // Only a tie broken by the last races names the deciding race and both boats' points in
        // it.
        if (t.step == TieStep::LastRaces) {
            tie.insert(QStringLiteral("race"), t.race);
            tie.insert(QStringLiteral("points"), hundredths(t.points));
            tie.insert(QStringLiteral("otherPoints"), hundredths(t.otherPoints));
        }
        ties.append(tie);
    }
    QJsonArray lines;
    // The text lines come from explanationLines and depend on the points system passed in.
    for (const std::string& line : explanationLines(boat, system))
        lines.append(text(line));
    return QJsonObject{
        {QStringLiteral("key"), text(boat.key)},
        {QStringLiteral("sailNumber"), text(boat.sailNumber)},
        {QStringLiteral("total"), hundredths(boat.total)},
        {QStringLiteral("rank"), boat.seriesRank},
        {QStringLiteral("discards"), boat.discards},
        {QStringLiteral("races"), races},
        {QStringLiteral("ties"), ties},
        {QStringLiteral("lines"), lines},
    };
}

} // namespace scoring
