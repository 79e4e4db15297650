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
                    found.push_back({*id, ergeb.row(*id), static_cast<std::uint32_t>(it.value()), wfx});
            }
        }
        std::sort(found.begin(), found.end(), [](const ResultRow& a, const ResultRow& b) { return a.id < b.id; });
        return found;
    }
    found.reserve(std::min(lookups, ergeb.rows().size()));
    // The rows of an entry mostly follow each other, and a table shares the text of equal keys:
    // the key of the row before is compared first, by its place in memory before its characters.
    QString lastKey;
    auto last = entryOf.constEnd();
    bool looked = false;
    QString converted;
    for (const auto& [id, row] : ergeb.rows()) {
        const int wfx = integerOfValue(row[wfxField]);
        if (wfx < 1 || wfx > kRaces)
            continue;
        const QString* key = heldText(row[keyField]);
        if (!key) {
            converted = row[keyField].toString();
            key = &converted;
        }
        const bool same =
            looked && key->size() == lastKey.size() && (key->constData() == lastKey.constData() || *key == lastKey);
        if (!same) {
            last = entryOf.constFind(*key);
            lastKey = *key;
            looked = true;
        }
        if (last != entryOf.constEnd())
            found.push_back({id, &row, static_cast<std::uint32_t>(*last), wfx});
    }
    return found;
}

} // namespace scoring
