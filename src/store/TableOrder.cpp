/*
 * Maps an index name to the fields that sort a table's rows, and builds for each name the list of
 * live row ids in that order. Each list is cached together with the version of its fields. A later
 * call returns the list as it is while that version holds and the list length equals the row
 * count. Ids queued in an entry's removed list are erased without sorting again, as long as the
 * version is unchanged. Any other change causes a full rebuild from the row sequence.
 */
#include "StoreError.h"
#include "Table.h"

#include <algorithm>

// The orders of a table's rows by its keys, kept until a change makes them stale.
namespace store {

bool Table::hasIndex(const QString& indexName) const
{
    // An empty name stands for the key order and is accepted for any table.
    if (indexName.isEmpty())
        return true;
    return std::any_of(m_def.indexes.begin(), m_def.indexes.end(),
                       [&](const IndexDef& index) { return index.name.compare(indexName, Qt::CaseInsensitive) == 0; });
}

std::vector<int> Table::orderFields(const QString& indexName) const
{
    // The key fields may be empty; order() then skips sorting and keeps the rows in sequence
    // order.
    if (indexName.isEmpty())
        return m_keyFields;
    for (const IndexDef& index : m_def.indexes)
        if (index.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return {m_def.fieldIndex(index.field)};
    throw StoreError(QStringLiteral("Die Tabelle %1 hat keinen Index %2").arg(m_def.name, indexName));
}

const std::vector<RowId>& Table::order(const QString& indexName) const
{
    // Upper-casing the key lets names that differ only in case share one cache entry, matching the
    // case-insensitive lookup in orderFields.
    const QString cacheKey = indexName.toUpper();
    const std::vector<int> fields = orderFields(indexName);
    CachedOrder& entry = m_orderCache[cacheKey];
    const unsigned long long current = versionOf(fields);
    // With the fields' version unchanged, queued removals are sorted once and erased by binary
    // search instead of rebuilding and sorting the whole list.
    if (entry.version == current && !entry.removed.empty()) {
        std::sort(entry.removed.begin(), entry.removed.end());
        std::erase_if(entry.ids,
                      [&](RowId id) { return std::binary_search(entry.removed.begin(), entry.removed.end(), id); });
        entry.removed.clear();
    }
    // The entry counts as current only if it lists exactly the live rows; a row added without
    // touching these fields' version still forces a rebuild.
    if (entry.version == current && entry.ids.size() == static_cast<size_t>(m_rowCount))
        return entry.ids;
    entry.removed.clear();
    std::vector<std::pair<RowId, int>> items;
    items.reserve(static_cast<size_t>(m_rowCount));
    // Slots below zero are holes and are skipped. The stable sort keeps rows with equal keys in
    // sequence order, which View::search relies on as a row id tiebreak.
    for (const auto& item : m_sequence)
        if (item.second >= 0)
            items.push_back(item);
    if (!fields.empty()) {
        const auto before = [&](const auto& a, const auto& b) {
            for (const int f : fields) {
                const int c = m_store.compare(a.second, b.second, f);
                if (c != 0)
                    return c < 0;
            }
            return false;
        };
        // Rows are mostly stored in key order already; one pass tells.
        if (!std::is_sorted(items.begin(), items.end(), before))
            std::stable_sort(items.begin(), items.end(), before);
    }
    entry.ids.clear();
    entry.ids.reserve(items.size());
    for (const auto& item : items)
        entry.ids.push_back(item.first);
    entry.version = current;
    return entry.ids;
}

} // namespace store
