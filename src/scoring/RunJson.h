#pragma once

#include "scoring/ClassRun.h"
#include "scoring/core/Explanation.h"

#include <QJsonObject>
#include <QString>

namespace scoring {

// The results of a scored class as the batch tool's JSON writes them: the counted races, and per
// boat its rank, totals and race results.
QJsonObject classRunJson(const ClassRun& run, const QString& name);

// A boat's explanation: every race step with its numbers, the discards, the ties and the lines of
// text that say it.
QJsonObject explanationJson(const BoatExplanation& boat, PointsSystem system);

// Points to a hundredth, as the JSON gives them.
double hundredths(float value);

} // namespace scoring
