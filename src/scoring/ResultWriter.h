#pragma once

#include "scoring/ClassRun.h"
#include "scoring/LoadedClass.h"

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

    // loaded: the run's own class as it was loaded, whose members are the run's entries (their
    // classes tell the classes that share an entry; its rows are used while the tables are
    // unchanged). Returns true when something changed.
    bool write(const ClassRun& run, const LoadedClass& loaded);

private:
    store::DataModule& m_dm;
};

} // namespace scoring
