#pragma once

#include "scoring/core/Legend.h"
#include "scoring/core/ScoringEntry.h"
#include "scoring/core/SeriesScoring.h"
#include "scoring/core/SeriesSettings.h"

#include <QString>
#include <vector>

namespace scoring {

// Where a run was started: the Wertung tab shows the grid and marks the group modified, the
// batch run (group, final series, batch tool) and the re-score before output do not.
enum class RunMode { Tab, Batch, Output };

// What one run of one class produced: the entries in final order and everything the result grid
// and the lists need beside them.
struct ClassRun {
    enum class Outcome {
        Scored,    // scored (and written back unless a single race was scored)
        NoResults, // the class has no results yet
        NoRaces,   // no race marked for scoring
        Refused,   // validation failed, or the class may not be scored now
        Cancelled, // the user stopped the run
        Failed,    // reading or writing the tables failed (the error report was shown)
    };

    Outcome outcome = Outcome::Failed;
    int classNumber = 0;
    bool primaryTakeover = false;
    int primaryClass = 0; // with the takeover: the class whose fleet was scored
    QString statuses;     // the fifteen race statuses scored with
    int discards = 0;
    SeriesSettings settings;
    SeriesResult result;
    std::vector<ScoringEntry> entries; // final order
    bool written = false;
    bool keepsClassStatuses = false; // the class's stored statuses and discards are not written

    bool scored() const { return outcome == Outcome::Scored; }
    std::string legend(Language language) const { return composeLegend(result.legend, language); }
};

} // namespace scoring
