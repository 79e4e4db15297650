#include "Table.h"

#include <algorithm>

// The rows a table holds in memory: row ids to slots of its RowStore, and rows made of them.
namespace store {

int Table::slotOf(RowId id) const
{
    if (m_sequence.empty())
        return -1;
    // Without holes and gaps the row of an id sits at its distance from the first id.
    const RowId offset = id - m_sequence.front().first;
    if (offset >= 0 && offset < static_cast<RowId>(m_sequence.size()) &&
        m_sequence[static_cast<size_t>(offset)].first == id)
        return m_sequence[static_cast<size_t>(offset)].second;
    const auto it = std::lower_bound(m_sequence.begin(), m_sequence.end(), id,
                                     [](const auto& entry, RowId value) { return entry.first < value; });
    return it != m_sequence.end() && it->first == id ? it->second : -1;
}

const Row& Table::madeRow(RowId id, int slot) const
{
    const auto [it, made] = m_rows.try_emplace(id);
    if (made)
        it->second = m_store.row(slot);
    return it->second;
}

const Row* Table::row(RowId id) const
{
    const int slot = slotOf(id);
    return slot < 0 ? nullptr : &madeRow(id, slot);
}

const std::map<RowId, Row>& Table::rows() const
{
    if (!m_allRowsMade) {
        for (const auto& [id, slot] : m_sequence)
            if (slot >= 0)
                madeRow(id, slot);
        m_allRowsMade = true;
    }
    return m_rows;
}

QVariant Table::value(RowId id, int field) const
{
    const int slot = slotOf(id);
    if (slot < 0 || field < 0 || field >= m_def.fieldCount())
        return {};
    return m_store.value(slot, field);
}

Row Table::copyOf(RowId id) const
{
    const int slot = slotOf(id);
    return slot < 0 ? Row() : m_store.row(slot);
}

bool Table::isEmpty(RowId id, int field) const
{
    const int slot = slotOf(id);
    return slot < 0 || field < 0 || field >= m_def.fieldCount() || m_store.isEmpty(slot, field);
}

bool Table::integer(RowId id, int field, int& number) const
{
    const int slot = slotOf(id);
    return slot >= 0 && field >= 0 && field < m_def.fieldCount() && m_store.integer(slot, field, number);
}

int Table::compareField(RowId a, RowId b, int field) const
{
    const int slotA = slotOf(a);
    const int slotB = slotOf(b);
    if (slotA < 0 || slotB < 0)
        return compareValues(value(a, field), value(b, field), m_def.fields[static_cast<size_t>(field)].type);
    return m_store.compare(slotA, slotB, field);
}

const QString* Table::text(RowId id, int field) const
{
    const int slot = slotOf(id);
    if (slot < 0 || field < 0 || field >= m_def.fieldCount())
        return nullptr;
    return m_store.text(slot, field);
}

void Table::clearRows()
{
    m_store.clear();
    m_sequence.clear();
    m_holes = 0;
    m_rowCount = 0;
    m_rows.clear();
    m_allRowsMade = false;
    m_keyIndex.clear();
}

void Table::sequenceAppend(RowId id, int slot)
{
    ++m_rowCount;
    // New rows get a row id above every other, so the sequence stays in id order; should a file
    // hand out an id otherwise, it is put in its place.
    if (m_sequence.empty() || m_sequence.back().first < id) {
        m_sequence.emplace_back(id, slot);
        return;
    }
    const auto it = std::lower_bound(m_sequence.begin(), m_sequence.end(), id,
                                     [](const auto& entry, RowId value) { return entry.first < value; });
    if (it != m_sequence.end() && it->first == id) {
        if (it->second < 0)
            --m_holes;
        it->second = slot;
        return;
    }
    m_sequence.insert(it, {id, slot});
}

void Table::sequenceRemove(RowId id)
{
    auto it = std::lower_bound(m_sequence.begin(), m_sequence.end(), id,
                               [](const auto& entry, RowId value) { return entry.first < value; });
    if (it == m_sequence.end() || it->first != id || it->second < 0)
        return;
    it->second = -1;
    ++m_holes;
    --m_rowCount;
    // Holes at the end go at once, so that a row id handed out again lands after every other.
    while (!m_sequence.empty() && m_sequence.back().second < 0) {
        m_sequence.pop_back();
        --m_holes;
    }
    if (m_holes > 64 && m_holes * 4 > m_sequence.size()) {
        std::erase_if(m_sequence, [](const auto& entry) { return entry.second < 0; });
        m_holes = 0;
    }
}

QString Table::keyText(RowId id) const
{
    const int slot = slotOf(id);
    if (slot < 0)
        return {};
    if (m_keyFields.empty())
        return QString::number(id);
    QString key;
    for (const int i : m_keyFields) {
        if (!key.isEmpty())
            key += QChar(0x1f);
        key += m_store.value(slot, i).toString();
    }
    return key;
}

} // namespace store
