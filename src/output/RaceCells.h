#pragma once

#include "output/ListContext.h"
#include "scoring/ClassRun.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace output {

// The races a result list shows: the counted races of the run (statuses "1" to "5"), or the one
// race of the single-race list. The final race of a final-series class is marked.
class RaceColumns {
public:
    RaceColumns(const ListContext& context, const scoring::ClassRun& run, int listType, int race);
    const std::vector<int>& races() const { return m_races; }
    bool isFinalRace(int race) const;
    int count() const { return static_cast<int>(m_races.size()); }

private:
    std::vector<int> m_races;
    QString m_statuses;
    bool m_finalSeries = false;
};

// "RDG" ... "DPL"; empty without a code.
QString codeText(const scoring::RaceResult& r);
// The computed rank, empty when 0.
QString rankText(const scoring::RaceResult& r);
// The code, or the computed rank when there is none.
QString codeOrRank(const scoring::RaceResult& r);
// The single-race cell: the computed rank for RDG, ZFP, SCP and DPL, else the code or the rank.
QString singleRaceCell(const scoring::RaceResult& r);
// Race points with one decimal, without sign.
QString plainPoints(const scoring::RaceResult& r);
// The same, in parentheses for a discarded race.
QString pointsText(const scoring::RaceResult& r);
// Points for RDG, ZFP, SCP, DPL or no code; the code itself for any other code; in parentheses
// when discarded.
QString pointsOrCode(const scoring::RaceResult& r);
// The one race cell of the HTML lists 245 and 246 and of the time columns: the computed rank
// without a code (empty when 0), the points for RDG, ZFP, SCP and DPL, the code for any other
// code; in parentheses for a discarded race.
QString placeCell(const scoring::RaceResult& r);
// "w", "s", "d", "z" or empty.
QString markText(const scoring::RaceResult& r);
// The corrected time, empty when none.
QString correctedText(const scoring::RaceResult& r);
// The legend lines of the penalty marks: the DPL line and the SCP line, each when it occurs.
QStringList penaltyLegend(const scoring::LegendFlags& flags, const QString& scpLine);

} // namespace output
