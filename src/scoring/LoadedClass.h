#pragma once

#include "scoring/ResultRows.h"
#include "scoring/core/ScoringEntry.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace scoring {

// The class numbers an entry belongs to: PKl, then SK1 ... SK5 (0 where empty).
using EntryClasses = std::array<int, 6>;

// A code text that is no result code, as loaded: entry (index into entries), race and the text.
struct UnknownCode {
    size_t entry = 0;
    int race = 0;
    QString text;
};

// The scoring entries of one class as loaded from the tables, with what the run needs beside them.
// Lives from choosing a class until another one is chosen or the tab is reset.
struct LoadedClass {
    int classNumber = 0;
    std::vector<ScoringEntry> entries;   // in key order (SSNr)
    std::vector<EntryClasses> classesOf; // parallel to entries, in load order
    int highestResultRace = 0;           // the highest race that has results for this class
    int samePrimaryClass = 0;            // secondary class: the one primary class of all its entries, else 0
    QString statuses;                    // Gewert_Wf, padded to fifteen characters
    // Race protocol values of a yardstick/current or time-on-distance class.
    std::array<std::optional<float>, kRaces> courseKm{};
    std::array<std::optional<float>, kRaces> courseNm{};
    std::array<std::optional<float>, kRaces> current{};
    std::vector<UnknownCode> unknownCodes; // scored as no code, refused by the validation

    // Where the entries were read from, so that the write-back of a run finds the rows without
    // searching the tables again. Valid only while the tables have not changed since (see
    // isCurrent): the row pointers may dangle after any change.
    struct Source {
        const store::Table* entryTable = nullptr;
        unsigned long long entryVersion = 0;
        std::vector<std::pair<store::RowId, store::StoredRow>> entryRows; // parallel to entries
        const store::Table* resultTable = nullptr;
        unsigned long long resultVersion = 0;
        std::vector<ResultRow> resultRows;      // in stored order; entry indexes into entries
        std::vector<WrittenTexts> writtenTexts; // parallel to resultRows
        bool isCurrent(const store::Table& segler, const store::Table& ergeb) const
        {
            return entryTable == &segler && entryVersion == segler.version() && resultTable == &ergeb &&
                   resultVersion == ergeb.version();
        }
    };
    Source source;

    bool isEmpty() const { return entries.empty(); }
};

} // namespace scoring
