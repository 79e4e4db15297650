#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scoring {

// One boat of the kangaroo class, as its entry holds it.
struct KangarooBoat {
    std::string yardstick;  // `Ystck`
    std::string correction; // `YstckK`: "+2", "-1" or empty
    std::string sailNumber; // `SNr`
    std::string yachtName;  // `YachtName` when the regatta records it, else empty
    std::string boatType;   // `Boot`
    std::string helmsman;   // the helmsman's name by the regatta's name rule
};

// One line of the start list: the boat's corrected yardstick and its start offset from the start of
// the zero boat.
struct KangarooLine {
    int yardstick = 0;
    int offset = 0;            // seconds
    std::string yardstickText; // "095"
    std::string startTime;     // "00:09:45"
    std::string sailNumber;    // right-aligned to ten characters, as it is sorted
    std::string yachtName;
    std::string boatType; // at most 21 characters
    std::string helmsman;
};

// Why a boat could not be given a start time.
enum class KangarooProblem {
    NoYardstick, // `Ystck` empty
    NotANumber,  // `Ystck` or `YstckK` is no whole number
    NotPositive, // corrected yardstick 0 or below: it would start at or after the planned end
};

struct KangarooRejected {
    std::string sailNumber; // as stored
    KangarooProblem problem;
    std::string yardstick; // the texts that were read
    std::string correction;
};

struct KangarooList {
    int zeroYardstick = 0; // the largest corrected yardstick of the listed boats
    std::vector<KangarooLine> lines;
    std::vector<KangarooRejected> rejected; // in the order of the boats given
    bool printable() const { return rejected.empty() && !lines.empty(); }
};

// "hh:mm" to seconds: hours 00 to 99, minutes 00 to 59, each two digits; nullopt otherwise.
std::optional<int> kangarooDuration(std::string_view text);

// Seconds as "hh:mm:ss", the hours with at least two digits.
std::string kangarooTimeText(int seconds);

// Compares two texts for the sort of the start list (yacht name, boat type, helmsman); negative, 0 or
// positive. The window program compares them in the user's locale without regard to case.
using TextCompare = std::function<int(const std::string&, const std::string&)>;

// The start list of a kangaroo start of the planned duration (seconds, above 0): the boat with the
// highest corrected yardstick (the zero boat) starts at 0, every faster boat later by
// (Ymax - Y) x duration / Ymax seconds, rounded to the nearest second, halves to even. The lines
// come by descending yardstick, then by right-aligned sail number, yacht name, boat type and
// helmsman. The individual correction is added when correction is on. A boat without a usable
// yardstick is left out of the lines and named in rejected.
KangarooList kangarooStarts(const std::vector<KangarooBoat>& boats, int duration, bool correction,
                            const TextCompare& compare = {});

} // namespace scoring
