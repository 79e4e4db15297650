#pragma once

#include "store/Table.h"

#include <QString>
#include <vector>

namespace store {
class DataModule;
}

namespace entry {

class ResultRules;

// The changes to all shown entries of a race at once: the DNC/DNA fill and deleting the results.
class BulkResults {
public:
    BulkResults(store::DataModule& dm, ResultRules& rules)
        : m_dm(dm)
        , m_rules(rules)
    {}

    // Every entry without place, finish time and code gets the code, and its result is stored.
    void fillCode(const std::vector<store::RowId>& shown, const QString& code);
    // Deletes the results of the entries in the race and marks the race unscored for the chosen
    // classes.
    void deleteAll(const std::vector<store::RowId>& shown, int race);

private:
    store::DataModule& m_dm;
    ResultRules& m_rules;
};

} // namespace entry
