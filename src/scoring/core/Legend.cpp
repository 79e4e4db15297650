/*
 * Builds the legend text of the result list from five of the flags (discard, rdg, dpl, scp and
 * zfp), one line per set flag in a fixed order, in German or English.
 */
#include "scoring/core/Legend.h"

namespace scoring {

std::string composeLegend(const LegendFlags& flags, Language language)
{
    const bool german = language == Language::German;
    std::string text;
    auto add = [&text](const char* line) {
        // Lines are joined, not terminated, so there is no trailing newline and no flags give an
        // empty text.
        if (!text.empty()) {
            text += '\n';
        }
        text += line;
    };
    if (flags.discard) {
        add(german ? "( ) = Streicher" : "( ) = Discards");
    }
    if (flags.rdg) {
        add(german ? "w = Wiedergutmachung (RDG)" : "w = Redress given (RDG)");
    }
    // Each penalty code its own line: a list with both marks explains both.
    if (flags.dpl) {
        // This line has the same text in both languages.
        add("d = Discretionary Penalty (DPL)");
    }
    if (flags.scp) {
        add(german ? "s = Wertungsstrafe (SCP)" : "s = Scoring Penalty (SCP)");
    }
    if (flags.zfp) {
        add(german ? "z = Z-Flaggenstrafe (ZFP)" : "z = Z-Flag Penalty (ZFP)");
    }
    return text;
}

} // namespace scoring
