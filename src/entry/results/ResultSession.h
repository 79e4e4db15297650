#pragma once

#include <QString>
#include <array>

namespace entry {

// The working state of result entry that its parts share: which classes and race are open, the
// mode and the once-only message marks.
struct ResultSession {
    int race = 0;                      // 1..15 while a race is open
    bool mixed = false;                // "M": several classes chosen
    bool ready = false;                // a class (or a selection) and a race are chosen
    bool groupChosen = false;          // a group-scored class is among the chosen ones
    bool groupMode = false;            // the race is open in the group split it was sailed in
    bool groupResultsChanged = false;  // a result was stored in group mode: re-score before leaving
    bool finishOrder = false;          // input in finishing order
    bool negativeTimeAllowed = true;   // the negative sailed-time message may still be shown
    bool clockStartWarning = true;     // the missing clock start warning may still be shown
    bool loading = false;              // the race is being loaded (messages once for all entries)
    int finishSequence = 0;            // running number n of the finishers taken in finishing order
    std::array<int, 17> entryCounts{}; // listed entries per class of the race
};

} // namespace entry
