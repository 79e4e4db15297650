#pragma once

#include <optional>
#include <string_view>

namespace scoring {

// The result codes in their fixed order; the order is a sort key (coded boats follow the
// finishers grouped by code) and selects each code's scoring rule.
enum class Code : signed char {
    None = -1,
    RDG,
    ZFP,
    SCP,
    DNF,
    RAF,
    OCS,
    DSQ,
    DNE,
    BFD,
    SRS,
    DNS,
    DNC,
    DNA,
    DGM,
    DPL,
};

inline constexpr int kCodeCount = 15;

// Position in the code list (0 for RDG ... 14 for DPL); -1 for no code.
constexpr int codeIndex(Code code)
{
    return static_cast<int>(code);
}

// Reads the stored code text: blanks around it are ignored, letter case too. An empty text is
// Code::None; a text that is no code gives nullopt.
std::optional<Code> codeFromText(std::string_view text);

// "RDG" ... "DPL"; empty for Code::None.
std::string_view codeText(Code code);

// RDG, SCP and DPL: the boat is scored with the points the race office entered.
constexpr bool isPointsCode(Code code)
{
    return code == Code::RDG || code == Code::SCP || code == Code::DPL;
}

// RDG, ZFP, SCP and DPL may keep the boat's finishing place (or time).
constexpr bool isPlacedCode(Code code)
{
    return isPointsCode(code) || code == Code::ZFP;
}

// Started but not finished (or finished and thrown out): DNF, RAF, OCS, DSQ, DNE, BFD, SRS, DGM.
constexpr bool isNonFinisher(Code code)
{
    return (code >= Code::DNF && code <= Code::SRS) || code == Code::DGM;
}

// Did not start: DNS, DNC.
constexpr bool isNonStarter(Code code)
{
    return code == Code::DNS || code == Code::DNC;
}

// DNE and DGM can never be discarded.
constexpr bool isDiscardable(Code code)
{
    return code != Code::DNE && code != Code::DGM;
}

} // namespace scoring
