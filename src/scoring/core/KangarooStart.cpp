/*
 * Builds a kangaroo start list. Each boat's yardstick text, plus its correction when correction is
 * on, is read as a whole number. A boat whose text is missing or unreadable, or whose yardstick
 * comes to 0 or below, is rejected with a reason, and the rest become lines. The lines are sorted
 * by yardstick, then by identifying texts, and each gets a start offset from the boat with the
 * largest yardstick. The anonymous helpers do trimming, bounded digit parsing, UTF-8 character
 * counting and case-insensitive byte comparison for padding and sorting.
 */
#include "scoring/core/KangarooStart.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace scoring {

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// A whole number of digits, with a sign where signed is allowed.
std::optional<int> wholeNumber(std::string_view text, bool isSigned)
{
    text = trimmed(text);
    bool negative = false;
    if (isSigned && !text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // At most six digits keeps the value below 1,000,000, so from_chars cannot overflow. A lone
    // sign leaves the text empty and is refused.
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return negative ? -value : value;
}

// Characters of a UTF-8 text (its bytes that do not continue a character).
std::size_t characters(const std::string& text)
{
    // UTF-8 continuation bytes have the form 10xxxxxx; counting every other byte counts
    // characters, so "Größe" is 5 characters in 6 bytes.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first n characters of a UTF-8 text.
std::string leftCharacters(const std::string& text, std::size_t n)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Cuts at the byte that starts character n + 1, so a multi-byte character is never split.
        // A text of n characters or fewer comes back whole.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == n)
            return text.substr(0, i);
    }
    return text;
}

std::string padLeft(const std::string& text, std::size_t width, char fill)
{
    const std::size_t n = characters(text);
    // The width counts characters, not bytes, so text with umlauts is padded to the same visible
    // width.
    return n >= width ? text : std::string(width - n, fill) + text;
}

int compareIgnoringCase(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter sorts first.
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

} // namespace

std::optional<int> kangarooDuration(std::string_view text)
{
    // Example: "01:30" gives 5400; "1:30" and "0130" fail the shape check.
    if (text.size() != 5 || text[2] != ':')
        return std::nullopt;
    const auto hours = wholeNumber(text.substr(0, 2), false);
    const auto minutes = wholeNumber(text.substr(3, 2), false);
    if (!hours || !minutes || *minutes > 59)
        return std::nullopt;
    return *hours * 3600 + *minutes * 60;
}

std::string kangarooTimeText(int seconds)
{
    const auto two = [](int n) { return padLeft(std::to_string(n), 2, '0'); };
    // Hours are not wrapped: 360000 s gives "100:00:00".
    return two(seconds / 3600) + ':' + two(seconds / 60 % 60) + ':' + two(seconds % 60);
}

KangarooList kangarooStarts(const std::vector<KangarooBoat>& boats, int duration, bool correction,
                            const TextCompare& compare)
{
    KangarooList list;
    for (const KangarooBoat& boat : boats) {
        const auto reject = [&](KangarooProblem problem) {
            list.rejected.push_back({boat.sailNumber, problem, boat.yardstick, boat.correction});
        };
        if (trimmed(boat.yardstick).empty()) {
            reject(KangarooProblem::NoYardstick);
            continue;
        }
        std::optional<int> y = wholeNumber(boat.yardstick, false);
        // An empty correction is ignored. A malformed one turns the yardstick into nullopt, so the
        // boat is rejected as NotANumber.
        if (y && correction && !trimmed(boat.correction).empty()) {
            const auto k = wholeNumber(boat.correction, true);
            y = k ? std::optional<int>(*y + *k) : std::nullopt;
        }
        if (!y) {
            reject(KangarooProblem::NotANumber);
            continue;
        }
        if (*y <= 0) {
            reject(KangarooProblem::NotPositive);
            continue;
        }
        KangarooLine line;
        line.yardstick = *y;
        line.yardstickText = padLeft(std::to_string(*y), 3, '0');
        line.sailNumber = padLeft(boat.sailNumber, 10, ' ');
        line.yachtName = boat.yachtName;
        line.boatType = leftCharacters(boat.boatType, 21);
        line.helmsman = boat.helmsman;
        // The zero yardstick is the maximum over accepted boats only.
        list.zeroYardstick = std::max(list.zeroYardstick, *y);
        list.lines.push_back(std::move(line));
    }

    const TextCompare& texts = compare ? compare : TextCompare(compareIgnoringCase);
    // The stable sort keeps the given order for lines that compare equal in every field.
    std::stable_sort(list.lines.begin(), list.lines.end(), [&texts](const KangarooLine& a, const KangarooLine& b) {
        if (a.yardstick != b.yardstick)
            return a.yardstick > b.yardstick;
        // The sail numbers are right-aligned: their blanks must count, which a locale's collation
        // may pass over.
        if (const int c = compareIgnoringCase(a.sailNumber, b.sailNumber); c != 0)
            return c < 0;
        for (const auto field : {&KangarooLine::yachtName, &KangarooLine::boatType, &KangarooLine::helmsman})
            if (const int c = texts(a.*field, b.*field); c != 0)
                return c < 0;
        return false;
    });

    const auto ymax = static_cast<std::int64_t>(list.zeroYardstick);
    for (KangarooLine& line : list.lines) {
        // 64-bit arithmetic keeps the product of a six-digit yardstick difference and a long
        // duration from overflowing int.
        const std::int64_t product = (ymax - line.yardstick) * static_cast<std::int64_t>(duration);
        // Halves to even: 0.5 s is 0, 1.5 s is 2.
        line.offset = static_cast<int>(std::llrint(static_cast<double>(product) / static_cast<double>(ymax)));
        line.startTime = kangarooTimeText(line.offset);
    }
    return list;
}

} // namespace scoring
