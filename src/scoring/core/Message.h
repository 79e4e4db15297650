#pragma once

#include <string>

namespace scoring {

// A message the algorithms raise; the caller shows it through its message port. Texts are
// UTF-8, and "\r" inside them is a line break.
struct Message {
    enum class Kind {
        NegativeSailedTime,  // error box, OK
        CorrectedTimeCapped, // warning box, OK
    };
    enum class Severity { Error, Warning };

    Kind kind;
    Severity severity;
    std::string text;
};

} // namespace scoring
