#pragma once

#include "store/Table.h"

#include <QString>
#include <vector>

namespace store {
class DataModule;
}

namespace entry {

class ResultRules;

// Rank insertion and gap closing: which other entries of a class move up or down one place in the
// open race, and their store (each one's Ergeb row follows).
class RankMoves {
public:
    struct Holder {
        store::RowId id = -1;
        int rank = 0;
    };

    RankMoves(store::DataModule& dm, ResultRules& rules);

    // The entries of a class (by its class for the race) holding a rank, except the entry of key.
    std::vector<Holder> holders(int classNumber, const QString& exceptKey) const;
    // The highest rank held in a class (0 when none).
    int highestRank(int classNumber) const;

    // Plans the insertion of rank into a class of entryCount entries: the ranks from rank up to
    // the first free place move up by one.
    void planInsert(int classNumber, const QString& key, int rank, int entryCount);
    // Plans closing the gap of a deleted rank: every higher rank moves down by one.
    void planClose(int classNumber, const QString& key, int oldRank);
    bool hasPlan() const { return !m_plan.empty(); }
    void clear() { m_plan.clear(); }
    // Stores the planned ranks through the print view, each handed to Ergeb.
    void apply();

private:
    store::DataModule& m_dm;
    ResultRules& m_rules;
    std::vector<Holder> m_plan; // entry and its new rank
};

} // namespace entry
