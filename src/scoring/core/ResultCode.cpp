/*
 * Converts between result codes and their three-letter texts. The text table is indexed by the
 * code's value, so reading trims spaces and compares without letter case, and writing looks the
 * text up by index.
 */
#include "scoring/core/ResultCode.h"

#include <array>
#include <cctype>

namespace scoring {

namespace {

// One text per code in the enum's order, indexed by codeIndex(); a text out of place here would
// read and write the wrong code.
constexpr std::array<std::string_view, kCodeCount> kTexts = {"RDG", "ZFP", "SCP", "DNF", "RAF", "OCS", "DSQ", "DNE",
                                                             "BFD", "SRS", "DNS", "DNC", "DNA", "DGM", "DPL"};

// Only spaces are trimmed; a tab or other blank stays and leaves the text unmatched.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative
        // values.
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<Code> codeFromText(std::string_view text)
{
    text = trimmed(text);
    if (text.empty()) {
        return Code::None;
    }
    for (int i = 0; i < kCodeCount; ++i) {
        if (equalIgnoringCase(text, kTexts[static_cast<std::size_t>(i)])) {
            return static_cast<Code>(i);
        }
    }
    return std::nullopt;
}

std::string_view codeText(Code code)
{
    // None is -1, which would index before the table.
    if (code == Code::None) {
        return {};
    }
    return kTexts[static_cast<std::size_t>(codeIndex(code))];
}

} // namespace scoring
