#pragma once

namespace platform {
class Prompter;
class ErrorReport;
} // namespace platform

namespace store {

class DataModule;

// What the grids of the clubs and boat-types tabs do around the master rules. Every hook is optional.
class MasterGridHooks {
public:
    virtual ~MasterGridHooks() = default;
    virtual void focusFirstClubColumn() {}
    virtual void focusFirstBoatColumn() {}
    virtual void clubsStored() {}
    // A duplicate club was refused: the grid leaves multi-selection for edit mode.
    virtual void clubRefused() {}
};

// The content rules of the master views Clubs, Boote and Stamm: required fields, the sequence
// numbers of the club and boat-type keys, the master's sail-number key.
void installMasterRules(DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
                        MasterGridHooks* hooks = nullptr);

} // namespace store
