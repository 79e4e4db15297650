#pragma once

#include "store/Table.h"

#include <QString>
#include <vector>

namespace store {
class DataModule;
}

namespace entry {

// The sail-number search of the Ergebnisse tab: the listed entries with a sail number (letter
// case ignored), and the rows of the pick list when there are several.
class SailNumberSearch {
public:
    struct Match {
        store::RowId id = -1;
        QString text; // nationality, sail number and class separated by tabs (and the class name)
    };

    explicit SailNumberSearch(store::DataModule& dm)
        : m_dm(dm)
    {}

    // The entries among rows whose sail number is the one wanted.
    std::vector<store::RowId> find(const std::vector<store::RowId>& rows, const QString& sailNumber) const;
    // The pick-list rows of several matches; with several classes chosen also the class name.
    std::vector<Match> describe(const std::vector<store::RowId>& ids, bool withClassName) const;

private:
    store::DataModule& m_dm;
};

} // namespace entry
