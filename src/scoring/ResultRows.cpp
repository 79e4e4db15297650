#include "scoring/ResultRows.h"

#include "scoring/core/ScoringEntry.h"

#include <algorithm>

namespace scoring {

std::vector<ResultRow> resultRowsOf(const store::Table& ergeb, const QHash<QString, size_t>& entryOf)
{
    const auto& d = ergeb.def();
    const auto keyField = static_cast<size_t>(d.fieldIndex(QStringLiteral("SSNr")));
    const auto wfxField = static_cast<size_t>(d.fieldIndex(QStringLiteral("Wfx")));
    std::vector<ResultRow> found;
    const auto lookups = static_cast<size_t>(entryOf.size()) * kRaces;
    if (lookups * 2 < ergeb.rows().size()) {
        // Each (key, race key) pair names at most one row.
        found.reserve(lookups);
        store::Row key(2);
        for (auto it = entryOf.constBegin(); it != entryOf.constEnd(); ++it) {
            key[0] = it.key();
            for (int wfx = 1; wfx <= kRaces; ++wfx) {
                key[1] = wfx;
                if (const auto id = ergeb.findKey(key))
                    found.push_back({*id, ergeb.row(*id), it.value()});
            }
        }
        std::sort(found.begin(), found.end(), [](const ResultRow& a, const ResultRow& b) { return a.id < b.id; });
        return found;
    }
    found.reserve(std::min(lookups, ergeb.rows().size()));
    // The rows of an entry mostly follow each other: the key of the row before is compared first.
    QString lastKey;
    auto last = entryOf.constEnd();
    bool looked = false;
    for (const auto& [id, row] : ergeb.rows()) {
        const int wfx = integerOfValue(row[wfxField]);
        if (wfx < 1 || wfx > kRaces)
            continue;
        QString key = textOfValue(row[keyField]);
        if (!looked || key != lastKey) {
            last = entryOf.constFind(key);
            lastKey = std::move(key);
            looked = true;
        }
        if (last != entryOf.constEnd())
            found.push_back({id, &row, *last});
    }
    return found;
}

} // namespace scoring
