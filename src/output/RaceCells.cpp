/*
 * Formats the race cells of the result lists. RaceColumns chooses the races shown: the requested
 * race for the single-race list (none when it is out of range), otherwise every race whose status
 * in the run settings counts. The free functions turn a RaceResult into a rank, code, points, mark
 * or time text, with parentheses marking a discarded race.
 */
#include "output/RaceCells.h"

#include "scoring/core/RaceScoring.h"
#include "scoring/core/TimeText.h"

#include <cmath>

namespace output {

// The statuses are padded with '0' to kRaces characters, so that at(race - 1) stays in range for a
// short string. The prize-giving and press lists never mark a final race.
RaceColumns::RaceColumns(const ListContext& context, const scoring::ClassRun& run, int listType, int race)
    : m_statuses(run.statuses.leftJustified(scoring::kRaces, QLatin1Char('0')))
    , m_finalSeries(context.finalSeries() && listType != listtype::kPrizeGiving && listType != listtype::kPress)
{
    if (listType == listtype::kSingleRace) {
        if (race >= 1 && race <= scoring::kRaces)
            m_races.push_back(race);
        return;
    }
    for (int r = 1; r <= scoring::kRaces; ++r)
        if (scoring::isCountedStatus(run.settings.status(r)))
            m_races.push_back(r);
}

// A race counts as final when its status character is '3', '4' or '5'.
bool RaceColumns::isFinalRace(int race) const
{
    if (!m_finalSeries || race < 1 || race > scoring::kRaces)
        return false;
    const QChar s = m_statuses.at(race - 1);
    return s == QLatin1Char('3') || s == QLatin1Char('4') || s == QLatin1Char('5');
}

QString codeText(const scoring::RaceResult& r)
{
    return QString::fromLatin1(scoring::codeText(r.code));
}

QString rankText(const scoring::RaceResult& r)
{
    return r.computedRank == 0 ? QString() : QString::number(r.computedRank);
}

QString codeOrRank(const scoring::RaceResult& r)
{
    return r.code == scoring::Code::None ? rankText(r) : codeText(r);
}

QString singleRaceCell(const scoring::RaceResult& r)
{
    return scoring::isPlacedCode(r.code) ? rankText(r) : codeOrRank(r);
}

// The absolute value means a negative stored value is shown without its sign, with one decimal.
QString plainPoints(const scoring::RaceResult& r)
{
    return fixedText(std::fabs(static_cast<double>(r.points)), 1);
}

QString pointsText(const scoring::RaceResult& r)
{
    const QString number = plainPoints(r);
    return r.isDiscarded() ? QLatin1Char('(') + number + QLatin1Char(')') : number;
}

QString pointsOrCode(const scoring::RaceResult& r)
{
    if (r.code == scoring::Code::None || scoring::isPlacedCode(r.code))
        return pointsText(r);
    return r.isDiscarded() ? QLatin1Char('(') + codeText(r) + QLatin1Char(')') : codeText(r);
}

// Unlike pointsOrCode, a race without a code shows its rank here, not its points. An empty place
// (rank 0) gets no parentheses even when the race is discarded.
QString placeCell(const scoring::RaceResult& r)
{
    const QString place = r.code == scoring::Code::None   ? rankText(r)
                          : scoring::isPlacedCode(r.code) ? plainPoints(r)
                                                          : codeText(r);
    return r.isDiscarded() && !place.isEmpty() ? QLatin1Char('(') + place + QLatin1Char(')') : place;
}

QString markText(const scoring::RaceResult& r)
{
    const char mark = scoring::pointsMark(r);
    return mark == ' ' ? QString() : QString(QLatin1Char(mark));
}

QString correctedText(const scoring::RaceResult& r)
{
    return QString::fromStdString(scoring::correctedTimeText(r.correctedTime));
}

// The DPL line is the fixed English text below; the caller supplies the SCP line in the list's
// language.
QStringList penaltyLegend(const scoring::LegendFlags& flags, const QString& scpLine)
{
    QStringList lines;
    if (flags.dpl)
        lines << QStringLiteral("d = Discretionary Penalty (DPL)");
    // An SCP beside a DPL keeps its own line: each mark of the list is explained.
    if (flags.scp || (flags.scpOrDpl && !flags.dpl))
        lines << scpLine;
    return lines;
}

} // namespace output
