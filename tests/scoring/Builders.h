#pragma once

#include "scoring/core/ScoringEntry.h"
#include "scoring/core/SeriesSettings.h"

#include <charconv>
#include <gtest/gtest.h>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace scoring::test {

// A race result written as the race office would read it off a sheet, space-separated:
//   "7"        sailed rank 7
//   "DNF"      a code
//   "ZFP 8/3"  ZFP, sailed rank 8, three penalties
//   "RDG =4.5" RDG with 4.5 entered points (a rank may be given too: "RDG 3 =4.5")
//   "t3600"    sailed time in seconds;  "c3273" corrected time in seconds
//   ""         no result
inline RaceResult result(const std::string& text)
{
    RaceResult r;
    r.hasRow = !text.empty();
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        const char* begin = token.data();
        const char* end = begin + token.size();
        if (token[0] == '=') {
            std::from_chars(begin + 1, end, r.enteredPoints);
        } else if (token[0] == 't') {
            std::from_chars(begin + 1, end, r.sailedTime);
        } else if (token[0] == 'c') {
            std::from_chars(begin + 1, end, r.correctedTime);
        } else if (token[0] >= '0' && token[0] <= '9') {
            const auto slash = token.find('/');
            std::from_chars(begin, begin + (slash == std::string::npos ? token.size() : slash), r.sailedRank);
            if (slash != std::string::npos) {
                std::from_chars(begin + slash + 1, end, r.zfpCount);
            }
        } else {
            const auto code = codeFromText(token);
            EXPECT_TRUE(code.has_value()) << token;
            r.code = code.value_or(Code::None);
        }
    }
    return r;
}

// A boat whose results in races 1, 2, ... are given in order.
inline ScoringEntry boat(const std::string& name, std::initializer_list<const char*> races = {})
{
    ScoringEntry entry;
    entry.key = name;
    entry.sailNumber = name;
    int r = 1;
    for (const char* text : races) {
        entry.race(r++) = result(text);
    }
    return entry;
}

// A race result whose points and computed rank are already known, for the ranking: "3" is a
// place scored 3 points, "DNF 7" a code scored 7 points, "-5" a discarded place 5, "RDG 2.5"
// redress scored with 2.5 entered points.
inline RaceResult scored(const std::string& text)
{
    RaceResult r;
    r.hasRow = true;
    std::istringstream in(text);
    std::string first;
    std::string second;
    in >> first >> second;
    const std::string& number = second.empty() ? first : second;
    float points = 0.0f;
    std::from_chars(number.data(), number.data() + number.size(), points);
    if (second.empty()) {
        r.points = points;
        r.computedRank = static_cast<int>(points < 0 ? -points : points);
    } else {
        r.code = codeFromText(first).value_or(Code::None);
        r.points = points;
        if (isPointsCode(r.code)) {
            r.enteredPoints = points < 0 ? -points : points;
        }
    }
    return r;
}

// A boat with scored races 1, 2, ...; its total is the sum of the points not discarded.
inline ScoringEntry scoredBoat(const std::string& name, std::initializer_list<const char*> races)
{
    ScoringEntry entry;
    entry.key = name;
    int r = 1;
    for (const char* text : races) {
        entry.race(r) = scored(text);
        if (entry.race(r).points > 0.0f) {
            entry.totalPoints += entry.race(r).points;
        }
        ++r;
    }
    return entry;
}

inline SeriesSettings settingsWithRaces(int races, char status = '1')
{
    SeriesSettings settings;
    for (int r = 1; r <= races; ++r) {
        settings.races[static_cast<std::size_t>(r - 1)].status = status;
    }
    return settings;
}

inline std::vector<std::string> keys(const std::vector<ScoringEntry>& entries)
{
    std::vector<std::string> result;
    for (const auto& entry : entries) {
        result.push_back(entry.key);
    }
    return result;
}

inline const ScoringEntry& find(const std::vector<ScoringEntry>& entries, const std::string& key)
{
    for (const auto& entry : entries) {
        if (entry.key == key) {
            return entry;
        }
    }
    ADD_FAILURE() << "no boat " << key;
    return entries.front();
}

} // namespace scoring::test
