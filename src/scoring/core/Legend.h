#pragma once

#include <string>

namespace scoring {

// What the result list's legend must explain; set while the races are scored and discarded.
// The class settings keep the five code flags (rdg ... dna) per class as well.
struct LegendFlags {
    bool discard = false;     // a race was discarded
    bool rdg = false;         // RDG used
    bool scpOrDpl = false;    // SCP or DPL used
    bool zfp = false;         // ZFP used
    bool nonFinisher = false; // a non-finisher or non-starter code used
    bool dna = false;         // DNA used
    bool dpl = false;         // DPL used
    bool scp = false;         // SCP used
};

enum class Language { German, English };

// One line per flag that is set, in a fixed order, separated by "\n".
std::string composeLegend(const LegendFlags& flags, Language language);

} // namespace scoring
