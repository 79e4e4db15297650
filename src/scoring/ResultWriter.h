#pragma once

#include "scoring/ClassRun.h"
#include "scoring/LoadedClass.h"

#include <string>
#include <unordered_map>

namespace store {
class DataModule;
}

namespace scoring {

// Writes a scored class back: series rank, total and ranking-list points of every entry, the
// computed ranks, times and points of every counted race, the class's statuses, discards and
// scored marks, and the per-race counters of its race protocols. One transaction over the four
// tables with the bulk-run mark set; only values that differ are stored, and the group is marked
// modified when anything changed. Throws StoreError when a table cannot be written (nothing is
// kept then).
class ResultWriter {
public:
    explicit ResultWriter(store::DataModule& dm);

    // classesOf: PKl and SK1 ... SK5 of every entry by key, for the classes that share an entry.
    // Returns true when something changed.
    bool write(const ClassRun& run, const std::unordered_map<std::string, EntryClasses>& classesOf);

private:
    store::DataModule& m_dm;
};

} // namespace scoring
