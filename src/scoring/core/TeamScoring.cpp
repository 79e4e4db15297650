/*
 * Scores the teams of a class from its entries, which come in series order. scoreTeams reads each
 * entry's team text and counts the members of each team. It stops early when no entry has a team,
 * or when some team has no more boats than the discards. Otherwise it walks the entries best
 * first, adds the first counting totals of each team, and marks later ones as discards. rankTeams
 * then orders the teams that have points by their average as printed.
 */
#include "scoring/core/TeamScoring.h"

#include "platform/DecimalText.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace scoring {

namespace {

// Whole tenths of an average as it is printed, so that two averages that print alike are equal.
long long printedTenths(float average)
{
    // For example, 12.34 prints as "12.3", loses its point to become "123" and reads as 123.
    // Averages that differ only past the first decimal therefore compare equal.
    std::string text = teamAverageText(average);
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return std::strtoll(text.c_str(), nullptr, 10);
}

void rankTeams(std::array<TeamStanding, kTeams>& teams)
{
    // Only teams with points take part; the others keep rank 0.
    std::vector<std::pair<long long, int>> order; // (average in tenths, team)
    for (int t = 1; t <= kTeams; ++t)
        if (teams[static_cast<std::size_t>(t - 1)].hasPoints)
            order.emplace_back(printedTenths(teams[static_cast<std::size_t>(t - 1)].average), t);
    // The pairs sort by tenths ascending, and on equal tenths by team number, so each team gets a
    // distinct place.
    std::sort(order.begin(), order.end());
    int place = 0;
    for (const auto& [tenths, t] : order)
        teams[static_cast<std::size_t>(t - 1)].rank = ++place;
}

} // namespace

int teamNumber(std::string_view text)
{
    // Surrounding blanks are ignored, so " 3 " names team 3.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty())
        return 0;
    // '0' + kTeams is '8', so "9" and any text of two or more characters give -1.
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '0' + kTeams)
        return text[0] - '0';
    return -1;
}

std::array<int, kTeams> countMembers(const std::vector<std::string>& teams)
{
    std::array<int, kTeams> members{};
    for (const std::string& text : teams)
        if (const int t = teamNumber(text); t >= 1)
            ++members[static_cast<std::size_t>(t - 1)];
    return members;
}

bool tooFewBoats(const std::array<int, kTeams>& members, int discards)
{
    // Teams with no members are not checked. With 2 discards, a team of 2 refuses the list, while
    // a team of 3 counts its single best member.
    return std::any_of(members.begin(), members.end(), [discards](int n) { return n > 0 && n <= discards; });
}

std::string teamAverageText(float average)
{
    return platform::numbers::fixedDecimalText(static_cast<double>(average), 1);
}

TeamScoring scoreTeams(const std::vector<TeamEntry>& entries, int discards)
{
    TeamScoring result;
    result.discards = discards;
    result.teamOf.reserve(entries.size());
    // Every cell starts as None; entries without a team or without a total stay that way.
    result.cells.assign(entries.size(), TeamCell::None);
    std::vector<std::string> texts;
    texts.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int t = teamNumber(entries[i].team);
        result.teamOf.push_back(t);
        // An entry with -1 is listed as outside, and countMembers does not count it for any team.
        if (t < 0)
            result.outside.push_back(i);
        texts.push_back(entries[i].team);
    }
    const std::array<int, kTeams> members = countMembers(texts);
    for (int t = 1; t <= kTeams; ++t) {
        TeamStanding& s = result.teams[static_cast<std::size_t>(t - 1)];
        s.members = members[static_cast<std::size_t>(t - 1)];
        s.counting = std::max(0, s.members - discards);
    }
    // With no members anywhere, the outcome stays NoTeams and no team is scored.
    if (std::all_of(members.begin(), members.end(), [](int n) { return n == 0; }))
        return result;
    if (tooFewBoats(members, discards)) {
        result.outcome = TeamScoring::Outcome::TooFewBoats;
        return result;
    }
    result.outcome = TeamScoring::Outcome::Scored;

    // Best first: the first counting members with a total count, the rest are the team discards.
    std::array<int, kTeams> seen{};
    // Entries without a total are skipped and use up no counting slot, so a later member with a
    // total can still count.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int t = result.teamOf[i];
        if (t < 1 || !entries[i].total)
            continue;
        TeamStanding& s = result.teams[static_cast<std::size_t>(t - 1)];
        if (++seen[static_cast<std::size_t>(t - 1)] <= s.counting) {
            s.total += *entries[i].total;
            s.hasPoints = true;
            result.cells[i] = TeamCell::Counted;
        } else {
            result.cells[i] = TeamCell::Discarded;
        }
    }
    // The divisor is counting, not the number of totals actually added. With 5 members, 1 discard
    // and only 3 totals, the sum is divided by 4. counting is at least 1 here, because the refusal
    // above ensures that every team with members has more members than discards.
    for (TeamStanding& s : result.teams)
        if (s.hasPoints)
            s.average = s.total / static_cast<float>(s.counting);
    rankTeams(result.teams);
    return result;
}

} // namespace scoring
