/*
 * Checks team scoring. scoreTeams takes boats in series order, each with a team text and an
 * optional series total, plus a discard count. It returns a cell per boat, a standing per team, an
 * outcome and the indices of boats whose team is out of range. The case table checks hand-worked
 * examples, one test checks how team texts are read, and a seeded random test compares scoreTeams
 * with byHand, an independent count. The helpers entries and cells turn short strings into
 * TeamEntry values and TeamCell values back into strings.
 */
#include "scoring/core/TeamScoring.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace scoring {
namespace {

// An entry written as "team:total", "team:" (no total yet) or ":total" (no team).
std::vector<TeamEntry> entries(const std::vector<std::string>& texts)
{
    std::vector<TeamEntry> out;
    for (const std::string& text : texts) {
        // "3:7" gives team "3" and total 7; "1:" gives team "1" with no total; ":4" gives no team.
        // Every text in the cases holds a colon.
        const auto colon = text.find(':');
        TeamEntry e;
        e.team = text.substr(0, colon);
        const std::string total = text.substr(colon + 1);
        // An empty total leaves e.total unset, which scoreTeams treats as a boat not yet scored.
        if (!total.empty())
            e.total = std::stof(total);
        out.push_back(e);
    }
    return out;
}

// The cells of the entries: C counted, D team discard, . nothing.
std::string cells(const TeamScoring& s)
{
    std::string out;
    // Gives one character per entry in series order, so the result compares position by position
    // with Case::cells.
    for (const TeamCell c : s.cells)
        out += c == TeamCell::Counted ? 'C' : c == TeamCell::Discarded ? 'D' : '.';
    return out;
}

struct Standing {
    int team;
    int members, counting;
    // Totals and averages are compared as teamAverageText prints them, with one decimal, so no
    // float equality is needed.
    std::string total; // "" for none
    std::string average;
    // Rank 0 means the team is unranked.
    int rank;
};

struct Case {
    const char* name;
    // Order matters: a team's later members are the ones discarded.
    std::vector<std::string> entries; // in the order of the series result
    int discards;
    TeamScoring::Outcome outcome;
    std::string cells;
    // Team numbers not listed are checked at 287 for zero members, no points and rank 0.
    std::vector<Standing> teams; // the teams named; every other team has no members
};

TEST(TeamScoring, CountsDiscardsAndRanksTheTeams)
{
    using O = TeamScoring::Outcome;
    // First case traced: team 3 holds totals 2, 7 and 20; with one discard, 2 + 7 = 9 counts, for
    // an average of 4.5. Team 1 holds 5, 9 and 12, so 14 counts, for an average of 7.0. Since 4.5
    // is below 7.0, team 3 ranks 1.
    const Case cases[] = {
        {"team 3 ranked 1, 4 and 9 with one discard: the first two count, the third in parentheses",
         {"3:2", ":4", "1:5", "3:7", "1:9", ":11", "1:12", ":14", "3:20"},
         1,
         O::Scored,
         "C.CCC.D.D",
         {{1, 3, 2, "14.0", "7.0", 2}, {3, 3, 2, "9.0", "4.5", 1}}},
        {"equal averages: the lower team number ranks better",
         {"2:2", "1:4", "1:6", "2:8", "3:9", "3:10"},
         0,
         O::Scored,
         "CCCCCC",
         {{1, 2, 2, "10.0", "5.0", 1}, {2, 2, 2, "10.0", "5.0", 2}, {3, 2, 2, "19.0", "9.5", 3}}},
        {"averages that print alike (5.04 and 5.01) are equal: the team number decides",
         {"4:5.01", "7:5.04"},
         0,
         O::Scored,
         "CC",
         {{4, 1, 1, "5.0", "5.0", 1}, {7, 1, 1, "5.0", "5.0", 2}}},
        {"a class not yet scored: no total, no average, no rank",
         {"1:", "2:", "1:", "2:"},
         1,
         O::Scored,
         "....",
         {{1, 2, 1, "", "", 0}, {2, 2, 1, "", "", 0}}},
        {"a member without a total is not seen: the next one counts in its place",
         {"5:3", "5:", "5:8", "5:9", "5:10"},
         2,
         O::Scored,
         "C.CCD",
         {{5, 5, 3, "20.0", "6.7", 1}}},
        {"discards equal to the smallest team refuse the list",
         {"1:1", "2:2", "1:3", "2:4", "2:5"},
         2,
         O::TooFewBoats,
         ".....",
         {{1, 2, 0, "", "", 0}, {2, 3, 1, "", "", 0}}},
        {"discards one below the smallest team leave one counting boat",
         {"1:1", "2:2", "1:3", "2:4", "2:5"},
         1,
         O::Scored,
         "CCDCD",
         {{1, 2, 1, "1.0", "1.0", 1}, {2, 3, 2, "6.0", "3.0", 2}}},
        {"no entry has a team", {":1", ":2"}, 1, O::NoTeams, "..", {}},
        {"a team outside 1 to 8 shows nothing and is reported; the others are scored",
         {"9:1", "2:2", "x:3", "2:4"},
         0,
         O::Scored,
         ".C.C",
         {{2, 2, 2, "6.0", "3.0", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeamScoring s = scoreTeams(entries(c.entries), c.discards);
        EXPECT_EQ(s.outcome, c.outcome);
        EXPECT_EQ(cells(s), c.cells);
        // All kTeams numbers are walked, not only the named ones, so stray members or points also
        // fail.
        for (int t = 1; t <= kTeams; ++t) {
            SCOPED_TRACE("team " + std::to_string(t));
            const TeamStanding& got = s.team(t);
            const auto named =
                std::find_if(c.teams.begin(), c.teams.end(), [t](const Standing& w) { return w.team == t; });
            if (named == c.teams.end()) {
                EXPECT_EQ(got.members, 0);
                EXPECT_FALSE(got.hasPoints);
                EXPECT_EQ(got.rank, 0);
                continue;
            }
            EXPECT_EQ(got.members, named->members);
            EXPECT_EQ(got.counting, named->counting);
            // A team without points compares as "" against the empty expected text.
            EXPECT_EQ(got.hasPoints ? teamAverageText(got.total) : std::string(), named->total);
            EXPECT_EQ(got.hasPoints ? teamAverageText(got.average) : std::string(), named->average);
            EXPECT_EQ(got.rank, named->rank);
        }
    }
}

TEST(TeamScoring, ReadsTheTeamTextsTheEntryEditorLetsThrough)
{
    // Blank or space-only text means no team (0), and surrounding spaces are ignored. Anything
    // outside 1 to 8, letters included, gives -1.
    const std::pair<const char*, int> cases[] = {{"", 0},   {"  ", 0}, {"1", 1},  {" 8 ", 8},
                                                 {"9", -1}, {"0", -1}, {"A", -1}, {"12", -1}};
    for (const auto& [text, team] : cases)
        EXPECT_EQ(teamNumber(text), team) << '"' << text << '"';
    const TeamScoring s = scoreTeams(entries({"9:1", "1:2", "9:3"}), 0);
    // outside holds entry indices in series order.
    EXPECT_EQ(s.outside, (std::vector<std::size_t>{0, 2}));
}

// A second computation, written from the rule as a person counts by hand: per team, its members in
// series order; the first (members - discards) of those with a total count; the average over the
// counting members; the rank is one more than the number of teams with a better printed average
// (or the same one and a lower number).
struct HandCount {
    std::map<int, float> total;
    // Averages are rounded to tenths as integers, so ranks compare what is printed.
    std::map<int, long long> tenths;
    std::map<int, int> rank;
    std::vector<char> cells;
};

HandCount byHand(const std::vector<TeamEntry>& boats, int discards)
{
    HandCount h;
    h.cells.assign(boats.size(), '.');
    for (int t = 1; t <= kTeams; ++t) {
        std::vector<std::size_t> members;
        for (std::size_t i = 0; i < boats.size(); ++i)
            if (boats[i].team == std::to_string(t))
                members.push_back(i);
        if (members.empty())
            continue;
        // Counting is taken from all members, including those without a total. With "5:3 5: 5:8
        // 5:9 5:10" and two discards, three count: 3 + 8 + 9 = 20, the average is 6.7, and 10
        // becomes D.
        const int counting = static_cast<int>(members.size()) - discards;
        int taken = 0;
        for (const std::size_t i : members) {
            if (!boats[i].total)
                continue;
            if (taken < counting) {
                h.total[t] += *boats[i].total;
                h.cells[i] = 'C';
                ++taken;
            } else {
                h.cells[i] = 'D';
            }
        }
        // The average divides by counting, not by taken.
        if (taken > 0)
            h.tenths[t] = std::lround(static_cast<double>(h.total[t] / static_cast<float>(counting)) * 10.0);
    }
    for (const auto& [t, mine] : h.tenths) {
        int better = 0;
        for (const auto& [u, theirs] : h.tenths)
            better += theirs < mine || (theirs == mine && u < t) ? 1 : 0;
        h.rank[t] = better + 1;
    }
    return h;
}

TEST(TeamScoring, AgreesWithACountByHandOnSixtyBoatsInEightTeams)
{
    // Fixed seeds make any failure reproducible.
    for (const unsigned seed : {1u, 7u, 42u, 2024u}) {
        std::mt19937 dice(seed);
        // 60 boats in series order with rising totals (ties now and then); eight teams of at least
        // four boats, a few boats in no team and a few without a total yet.
        std::vector<std::string> teams;
        // The first 32 boats give each team four members, so with at most three discards every
        // team keeps one counting place. About one in six of the rest gets no team.
        for (int i = 0; i < 60; ++i)
            teams.push_back(i < 32            ? std::to_string(i % 8 + 1)
                            : dice() % 6 == 0 ? std::string()
                                              : std::to_string(dice() % 8 + 1));
        std::shuffle(teams.begin(), teams.end(), dice);
        std::vector<TeamEntry> boats(60);
        float total = 0.0f;
        for (std::size_t i = 0; i < boats.size(); ++i) {
            // A step of 0 repeats the previous total, which produces ties.
            total += static_cast<float>(dice() % 5) * 0.5f;
            boats[i].team = teams[i];
            // About one boat in fifteen has no total yet.
            if (dice() % 15 != 0)
                boats[i].total = total;
        }
        for (int discards = 0; discards <= 3; ++discards) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", discards " + std::to_string(discards));
            const TeamScoring s = scoreTeams(boats, discards);
            const HandCount h = byHand(boats, discards);
            // ASSERT stops here, since the cell and standing checks mean nothing for another
            // outcome.
            ASSERT_EQ(s.outcome, TeamScoring::Outcome::Scored);
            std::string handCells(h.cells.begin(), h.cells.end());
            EXPECT_EQ(cells(s), handCells);
            for (int t = 1; t <= kTeams; ++t) {
                const TeamStanding& got = s.team(t);
                EXPECT_EQ(got.hasPoints, h.tenths.count(t) == 1) << t;
                if (!got.hasPoints)
                    continue;
                EXPECT_FLOAT_EQ(got.total, h.total.at(t)) << t;
                // The average is compared after rounding to tenths, as byHand rounds it.
                EXPECT_EQ(std::lround(static_cast<double>(got.average) * 10.0), h.tenths.at(t)) << t;
                EXPECT_EQ(got.rank, h.rank.at(t)) << t;
            }
        }
    }
}

} // namespace
} // namespace scoring
