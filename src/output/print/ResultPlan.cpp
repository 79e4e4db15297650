#include "output/print/ResultPlan.h"

#include "output/ListContext.h"

#include <array>

namespace output::print {

namespace {

// Place, points and mark of each race, under the race's caption and the captions "Pl." and "Pkt".
constexpr std::array kPlaceCaptions{
    RaceCaption{"chLaWf", nullptr, 12, 1, 0, 7, 0, 52, kAlignCentre},
    RaceCaption{"chLaWfPl", nullptr, 1, 0, 0, 0, 14, 24, kAlignRight},
    RaceCaption{"chLaWfPk", nullptr, 22, 0, 0, 25, 14, 36, kAlignRight},
};
constexpr std::array kPlaceCells{
    RaceCell{"dtLaPl", 0, 24, kAlignRight, 30, RaceValue::Place},
    RaceCell{"dtLaPk", 25, 36, kAlignRight, 50, RaceValue::Points},
    RaceCell{"dtLaWZ", 62, 9, kAlignLeft, 70, RaceValue::Mark},
};

// The yardstick list: place, sailed and corrected time, points and mark of each race.
constexpr std::array kYardstickCaptions{
    RaceCaption{"chLaWf", nullptr, 79, 1, 0, 0, 0, 140, kAlignCentre},
    RaceCaption{"chLaWfPl", "Pl.", 0, 0, 0, 0, 14, 24, kAlignRight},
    RaceCaption{"chLaWfGes", nullptr, 85, 0, 84, 26, 14, 40, kAlignRight},
    RaceCaption{"chLaWfBer", nullptr, 86, 0, 84, 68, 14, 40, kAlignRight},
    RaceCaption{"chLaWfPk", nullptr, 22, 0, 0, 110, 14, 30, kAlignRight},
};
constexpr std::array kYardstickCells{
    RaceCell{"dtLaPl", 0, 24, kAlignRight, 30, RaceValue::Place},
    RaceCell{"dtLaGes", 26, 40, kAlignRight, 40, RaceValue::Elapsed},
    RaceCell{"dtLaBer", 68, 40, kAlignRight, 50, RaceValue::Corrected},
    RaceCell{"dtLaPk", 110, 30, kAlignRight, 60, RaceValue::Points},
    RaceCell{"dtLaWZ", 141, 7, kAlignLeft, 70, RaceValue::Mark},
};

// The 6- and 15-race lists: points (or the code) and mark of each race.
constexpr std::array kPointsCells{
    RaceCell{"dtLaPk", 0, 40, kAlignRight, 50, RaceValue::PointsOrCode},
    RaceCell{"dtLaWZ", 41, 7, kAlignLeft, 70, RaceValue::Mark},
};

constexpr SummaryHeights kHeights{163, 147, 83, 67, 67};

constexpr ResultPlan kFourRaces{
    .width = 718,
    .landscape = false,
    .leftMm = 10,
    .rightMm = 10,
    .raceCount = 4,
    .summaryRaces = 4,
    .summaryStep = 70,
    .raceLeft = 352,
    .raceStep = 72,
    .totalLeft = 640,
    .lastStatus = '5',
    .heading = RaceHeading::PerRace,
    .captions = kPlaceCaptions,
    .cells = kPlaceCells,
    .persons = PersonColumns::Stacked,
    .address = AddressRows::Rows,
    .yachtNameColumn = true,
    .clubHoldsDsv = false,
    .rankingPoints = true,
    .namesFinalSeries = true,
    .pointRows = false,
    .secondLineRaces = false,
    .teams = false,
    .singleRace = false,
    .heights = kHeights,
};

// The team list without a team scoring, and any other type, print as the 4-race list, without
// naming the final series.
constexpr ResultPlan kAsFourRaces = [] {
    ResultPlan p = kFourRaces;
    p.namesFinalSeries = false;
    return p;
}();

// The eight team columns stand where the races stand in the 4-race list.
constexpr ResultPlan kTeams = [] {
    ResultPlan p = kAsFourRaces;
    p.raceCount = 0;
    p.summaryRaces = 0;
    p.rankingPoints = false;
    p.teams = true;
    return p;
}();

// One line per boat, helmsman and second person side by side; only races scored in this series or
// fixed by a split.
constexpr ResultPlan kThreeRaces = [] {
    ResultPlan p = kFourRaces;
    p.width = 741;
    p.leftMm = 6;
    p.rightMm = 8;
    p.raceCount = 3;
    p.summaryRaces = 3;
    p.raceLeft = 458;
    p.raceStep = 66;
    p.totalLeft = 664;
    p.lastStatus = '2';
    p.persons = PersonColumns::SideBySide;
    p.yachtNameColumn = false;
    p.namesFinalSeries = false;
    return p;
}();

constexpr ResultPlan kYardstick = [] {
    ResultPlan p = kFourRaces;
    p.width = 1036;
    p.landscape = true;
    p.rightMm = 13;
    p.raceLeft = 405;
    p.raceStep = 146;
    p.totalLeft = 994;
    p.lastStatus = '2';
    p.captions = kYardstickCaptions;
    p.cells = kYardstickCells;
    p.address = AddressRows::OneRow;
    p.clubHoldsDsv = true;
    p.rankingPoints = false;
    p.namesFinalSeries = false;
    return p;
}();

constexpr ResultPlan kSixRaces = [] {
    ResultPlan p = kFourRaces;
    p.raceCount = 6;
    p.summaryRaces = 6;
    p.summaryStep = 46;
    p.raceStep = 48;
    p.totalLeft = 352 + 48 * 6 + 8;
    p.heading = RaceHeading::SharedPoints;
    p.captions = {};
    p.cells = kPointsCells;
    p.pointRows = true;
    p.heights = {158, 142, 78, 62, 75};
    return p;
}();

// Twelve races in the line, races 13 to 15 in the second line; A4 landscape.
constexpr ResultPlan kFifteenRaces = [] {
    ResultPlan p = kSixRaces;
    p.width = 1028;
    p.landscape = true;
    p.leftMm = 13;
    p.rightMm = 12;
    p.raceCount = 12;
    p.summaryRaces = 15;
    p.summaryStep = 44;
    p.totalLeft = 352 + 48 * 12 + 8;
    p.address = AddressRows::OneRow;
    p.namesFinalSeries = false;
    p.pointRows = false;
    p.secondLineRaces = true;
    p.heights = {172, 156, 92, 76, 76};
    return p;
}();

// The single race of the request, its columns by the class's kind of scoring.
constexpr ResultPlan kSingleRace = [] {
    ResultPlan p = kFourRaces;
    p.width = 726;
    p.rightMm = 8;
    p.raceCount = 0;
    p.summaryRaces = 1;
    p.captions = {};
    p.cells = {};
    p.persons = PersonColumns::SingleRace;
    p.address = AddressRows::None;
    p.rankingPoints = false;
    p.namesFinalSeries = false;
    p.singleRace = true;
    return p;
}();

} // namespace

const ResultPlan& resultPlan(int listType, bool withTeams)
{
    switch (listType) {
    case listtype::kSingleRace:
        return kSingleRace;
    case listtype::kThreeRaces:
        return kThreeRaces;
    case listtype::kFourRacesYardstick:
        return kYardstick;
    case listtype::kSixRaces:
        return kSixRaces;
    case listtype::kFifteenRaces:
        return kFifteenRaces;
    case listtype::kTeamResults:
        return withTeams ? kTeams : kAsFourRaces;
    case listtype::kFourRaces:
        return kFourRaces;
    default:
        return kAsFourRaces;
    }
}

} // namespace output::print
