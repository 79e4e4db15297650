#pragma once

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
}

namespace entry {

// Whether a race may be opened for the chosen classes: a race fixed from an earlier group split
// opens in that split (after asking, unless the program reopens it), a fixed race of a class with
// the championship final does not open at all.
enum class RaceLock { Open, OpenInGroups, Refused };

RaceLock raceLock(store::DataModule& dm, platform::Prompter& prompter, int race, bool groupChosen, bool reopen);

} // namespace entry
