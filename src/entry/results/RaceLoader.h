#pragma once

#include "ResultSession.h"
#include "store/Table.h"

namespace store {
class DataModule;
}

namespace entry {

class ResultChecks;
class ResultRules;

// Loads the results of one race into the working fields of the entries and numbers the entries of
// the chosen classes for the grid.
class RaceLoader {
public:
    enum class Order { Results, SailNumber };

    RaceLoader(store::DataModule& dm, ResultSession& session, ResultRules& rules, ResultChecks& checks);

    bool chosen(int classNumber) const;
    // Clears the working fields of every entry and copies the open race's results of the chosen
    // classes back into them, with start values and sailed times (the messages once for all).
    void load();
    // The order keys (Sort) and the numbering (Count) of the chosen classes' entries. In finishing
    // order the entries without a result get 3000 and each rank class's finish counter its
    // highest rank.
    void buildOrder(Order order, bool finishOrder);
    // Puts back the primary classes that group mode replaced.
    void restoreGroupClasses();

private:
    store::DataModule& m_dm;
    ResultSession& m_session;
    ResultRules& m_rules;
    ResultChecks& m_checks;
};

} // namespace entry
