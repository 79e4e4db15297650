#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scoring {

// The team list has eight team columns.
inline constexpr int kTeams = 8;

// One entry of the class, in the order of the class's series result (best first).
struct TeamEntry {
    std::string team;           // `Tage` as stored: "1" to "8", empty for none
    std::optional<float> total; // `GesamtPk`; none while the entry has no total
};

// The team a stored team text names: 1 to 8, 0 for none (empty), -1 for a text that names no team
// of the list (the entry editor also lets "9" through).
int teamNumber(std::string_view text);

// What an entry shows in the team columns: nothing, its total counted for its team, or its total
// in parentheses as a team discard.
enum class TeamCell { None, Counted, Discarded };

struct TeamStanding {
    int members = 0;  // entries of the class with this team
    int counting = 0; // members less the team discards
    float total = 0.0f;
    bool hasPoints = false; // at least one member's total was counted
    float average = 0.0f;   // total / counting, when hasPoints
    int rank = 0;           // 1, 2, ... among the teams with points; 0 for none
};

struct TeamScoring {
    enum class Outcome {
        Scored,
        NoTeams,     // no entry has a team: the list shows no team results
        TooFewBoats, // a team has no more boats than the team discards: nothing is printed
    };
    Outcome outcome = Outcome::NoTeams;
    int discards = 0;
    std::array<TeamStanding, kTeams> teams{}; // team t at index t - 1
    // Per entry, in the order given: its team (1 to 8, 0 none, -1 outside the list) and its cell.
    std::vector<int> teamOf;
    std::vector<TeamCell> cells;
    // The entries whose team text names no team of the list (index into the entries), in order.
    std::vector<std::size_t> outside;

    const TeamStanding& team(int t) const { return teams.at(static_cast<std::size_t>(t - 1)); }
};

// Members per team 1 to 8 of the given team texts (index t - 1).
std::array<int, kTeams> countMembers(const std::vector<std::string>& teams);

// True when some team with boats has no more of them than the discards: the list is refused.
bool tooFewBoats(const std::array<int, kTeams>& members, int discards);

// Scores the teams of a class: each team's members in the order of the series result are counted
// until the counting members are reached; its worse members are its team discards. A team's
// average is its total over its counting members; the teams with points are ranked by their
// average as printed (one decimal), equal averages by team number.
TeamScoring scoreTeams(const std::vector<TeamEntry>& entries, int discards);

// The average as the list prints it: one decimal, with a point.
std::string teamAverageText(float average);

} // namespace scoring
