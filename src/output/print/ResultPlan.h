#pragma once

#include "output/print/Sheet.h"

#include <span>

namespace output::print {

// What a race cell of a detail line shows.
enum class RaceValue {
    Place,        // the place, or the code of a boat without one
    Elapsed,      // the sailed time, "1:02:10"
    Corrected,    // the corrected time
    Points,       // the points
    PointsOrCode, // the points, or the code in their place
    Mark,         // the mark behind the points (discard, redress, penalty, Z flag)
};

// One cell of a race in the detail line, at an offset from the race's left edge. Its name and its
// tag get the race number added.
struct RaceCell {
    const char* name;
    double offset;
    double width;
    int alignment;
    int tag;
    RaceValue value;
};

// One caption over a race's cells: the fixed text, or the label `label` (plus `perRace` times the
// race number), followed by the label `suffix` when it is set.
struct RaceCaption {
    const char* name;
    const char* fixed;
    int label;
    int perRace;
    int suffix;
    double offset;
    double top;
    double width;
    int alignment;
};

// How the race columns are headed: a caption block per race, or the points-only columns whose
// captions share one heading (and, in the 15-race list, a second row for races 13 to 15).
enum class RaceHeading { PerRace, SharedPoints };

// The person columns: stacked (helmsman, then crew in lines below), helmsman and second person side
// by side in one line per boat, or the single-race list's columns.
enum class PersonColumns { Stacked, SideBySide, SingleRace };

// The organiser's block of the full page header: address rows, street and town in one row (the
// landscape lists), or none at all.
enum class AddressRows { Rows, OneRow, None };

// The set heights of the summary band by the race data blocks printed.
struct SummaryHeights {
    double bothWithCurrent;
    double both;
    double times;
    double wind;
    double windWithFourLegendLines; // wind alone, when all four legend lines are printed
};

// The layout of one printed result list: page, race columns, person columns and the parts of the
// header and summary it prints.
struct ResultPlan {
    double width;   // the printed width
    bool landscape; // A4 landscape, else portrait
    double leftMm;
    double rightMm;
    int raceCount;      // race columns of the detail lines
    int summaryRaces;   // value columns of the race data table
    double summaryStep; // distance of those columns
    double raceLeft;    // left edge of race 1
    double raceStep;    // distance of the races
    double totalLeft;   // the total points and, 44 to the right, the ranking-list points
    char lastStatus;    // the highest race status printed ("1" scored here, "2" fixed by a split)
    RaceHeading heading;
    std::span<const RaceCaption> captions;
    std::span<const RaceCell> cells;
    PersonColumns persons;
    AddressRows address;
    bool yachtNameColumn;  // the boat name may take a column of its own
    bool clubHoldsDsv;     // the club column carries the DSV number under the club
    bool rankingPoints;    // prints the ranking-list points in a final list
    bool namesFinalSeries; // the scoring line names the final series
    bool pointRows;        // the race data table starts with the points of DNF and DNA
    bool secondLineRaces;  // races 13 to 15 may go into the second line
    bool teams;            // the team columns in place of the races
    bool singleRace;       // one race, chosen by the request
    SummaryHeights heights;
};

// The plan of a printed result list type. The team list falls back to the 4-race list without a
// team scoring, as does a type without a layout of its own.
const ResultPlan& resultPlan(int listType, bool withTeams);

} // namespace output::print
