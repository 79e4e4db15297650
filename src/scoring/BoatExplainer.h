#pragma once

#include "scoring/ClassRun.h"
#include "scoring/core/Explanation.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace scoring {

class SeriesRun;

// The place in each counted race and the series rank after it, the points a chart of one boat
// draws. A race without a place (a code) has place 0.
struct BoatHistory {
    std::vector<int> races;
    std::vector<int> places;
    std::vector<int> ranks;
    int boats = 0; // the size of the class, the chart's scale
};

// The chart of a boat's history laid out once, for the web page (as SVG) and the window (painted):
// race places and series rank after each race, place 1 at the top, the size of the class at the
// bottom.
struct RankChart {
    struct Point {
        double x = 0;
        double y = 0;
        int value = 0;
    };
    double width = 320;
    double height = 150;
    double plotLeft = 34;
    double plotTop = 10;
    double plotRight = 310;
    double plotBottom = 122;
    std::vector<Point> places; // races with a place only
    std::vector<Point> ranks;
    std::vector<std::pair<double, int>> raceTicks;  // x and race number
    std::vector<std::pair<double, int>> valueTicks; // y and place
};
RankChart rankChart(const BoatHistory& history);

// One boat's explanation with the run it came from.
struct ExplainedBoat {
    BoatExplanation boat;
    BoatHistory history;
    PointsSystem system = PointsSystem::Lps;
    QStringList lines() const;
};

// The boats of a scored run whose sail number (with or without the nationality before it: "123",
// "GER 123") is the one given, blanks and letter case aside.
std::vector<const ScoringEntry*> boatsWithSailNumber(const std::vector<ScoringEntry>& entries,
                                                     const QString& sailNumber);

// The history of every boat of a scored run (the series scored again up to each race).
std::vector<std::pair<std::string, BoatHistory>> boatHistories(const ClassRun& run);

// Re-scores a class (nothing written back) and explains the boat of a sail number. nullopt, with a
// German error text, when the class could not be scored or no single boat has that sail number.
std::optional<ExplainedBoat> explainBoat(SeriesRun& runner, int classNumber, const QString& sailNumber, QString& error);
// The same for a boat of a key (the Wertung tab knows the key of the boat chosen).
std::optional<ExplainedBoat> explainBoatOfKey(SeriesRun& runner, int classNumber, const std::string& key,
                                              QString& error);

} // namespace scoring
