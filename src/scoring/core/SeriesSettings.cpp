/*
 * Reads the points-system text and the race-status string into settings, and answers which races
 * are counted and which of them is the last.
 */
#include "scoring/core/SeriesSettings.h"

namespace scoring {

std::optional<PointsSystem> pointsSystemFromText(std::string_view text)
{
    if (text == "LPS") {
        return PointsSystem::Lps;
    }
    if (text == "BPS") {
        return PointsSystem::Bps;
    }
    return std::nullopt;
}

void SeriesSettings::setStatuses(std::string_view gewertWf)
{
    for (std::size_t i = 0; i < races.size(); ++i) {
        // Characters beyond the races are ignored, and a short or empty text leaves the remaining
        // races at "0"; "11" counts races 1 and 2 only.
        races[i].status = i < gewertWf.size() ? gewertWf[i] : '0';
    }
}

int SeriesSettings::countedRaces() const
{
    int count = 0;
    for (const auto& race : races) {
        count += isCountedStatus(race.status) ? 1 : 0;
    }
    return count;
}

int SeriesSettings::lastCountedRace() const
{
    // Walks down from kRaces, so the first counted status found is the highest.
    for (int r = kRaces; r >= 1; --r) {
        if (isCountedStatus(status(r))) {
            return r;
        }
    }
    return 0;
}

} // namespace scoring
