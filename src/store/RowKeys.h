#pragma once

#include "RowStore.h"
#include "TableDef.h"

#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <QVariant>
#include <charconv>
#include <cstddef>
#include <optional>
#include <vector>

namespace store {

using RowId = long long;

// A key text built on the stack: findKey runs for every result row of a scoring run.
class KeyText {
public:
    void append(QStringView text) { m_text.append(text.utf16(), text.size()); }
    void append(QChar c) { m_text.append(c.unicode()); }
    void appendNumber(long long number)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        for (const char* p = digits; p != end; ++p)
            m_text.append(static_cast<char16_t>(*p));
    }
    // As appendKeyPart does for a key text held in a QString.
    void appendPart(const QVariant& value)
    {
        if (value.typeId() == QMetaType::Int)
            appendNumber(value.toInt());
        else if (value.typeId() == QMetaType::QString)
            append(*static_cast<const QString*>(value.constData()));
        else
            append(value.toString());
        append(QChar(0x1f));
    }
    QStringView view() const { return QStringView(m_text.constData(), m_text.size()); }

private:
    QVarLengthArray<char16_t, 64> m_text;
};

// The key text of a table's rows: the values of its primary-key fields, each followed by the unit
// separator (U+001F), read from the rows held in a RowStore.
class RowKeys {
public:
    RowKeys(const TableDef& def, std::vector<int> fields, const RowStore& store)
        : m_def(def)
        , m_fields(std::move(fields))
        , m_store(store)
    {}
    QString ofRow(const Row& row) const;
    QString ofSlot(int slot) const;
    void appendSlot(KeyText& key, int slot) const;
    // Whether the row in slot has this key text, compared part by part without building it.
    bool slotHas(int slot, QStringView key) const;
    // The key text of the values of the key fields (as findKey takes them), as ofRow builds it
    // from a stored row: the usual values (a text for a text field, a number for a number field)
    // are taken as they are, anything else is normalised first.
    void appendValues(KeyText& key, const Row& keyValues) const;

private:
    const TableDef& m_def;
    std::vector<int> m_fields;
    const RowStore& m_store;
};

// Rows by the hash of their key text, held in one open-addressed array, so that a lookup mostly
// touches one place of memory. Rows may share a hash: the caller confirms a hit against the row.
class RowKeyIndex {
public:
    void clear();
    void reserve(size_t rows);
    void add(size_t hash, RowId id);
    void remove(size_t hash, RowId id);
    // The first row of this hash for which matches(id) holds.
    template <class Matches> std::optional<RowId> find(size_t hash, Matches&& matches) const
    {
        if (m_slots.empty())
            return std::nullopt;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.id == kNever)
                return std::nullopt;
            if (slot.hash == hash && slot.id != kRemoved && matches(slot.id))
                return slot.id;
        }
    }

private:
    static constexpr RowId kNever = -1;   // never used
    static constexpr RowId kRemoved = -2; // free again
    struct Slot {
        size_t hash = 0;
        RowId id = kNever;
    };
    void rebuild(size_t capacity);
    std::vector<Slot> m_slots; // a power of two in size
    size_t m_used = 0;         // slots holding a row or marked removed
};

} // namespace store
