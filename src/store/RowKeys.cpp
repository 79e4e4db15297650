/*
 * Builds and compares the key texts of table rows, and keeps a hash index of rows by key. A key
 * text is each key field's value as text followed by U+001F. The same text comes from a Row
 * (ofRow), from a RowStore slot (ofSlot, appendSlot) or from search values (appendValues), and
 * slotHas compares a slot against a key without building one. RowKeyIndex is an open-addressed
 * table of hash and row id pairs with linear probing and a power-of-two size. Removed rows leave a
 * mark that keeps probe chains intact, and callers confirm each hit against the row.
 */
#include "RowKeys.h"

#include "FieldValue.h"

#include <algorithm>

namespace store {

namespace {

// One value of a key in the key text: its text, a whole number written directly rather than
// through the variant's conversion (the result lookups of a scoring run do this for every row).
void appendNumber(QString& key, long long number)
{
    // A long long needs at most 20 characters with its sign, so 24 always suffice and to_chars
    // cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    key += QLatin1StringView(digits, end - digits);
}

void appendKeyPart(QString& key, const QVariant& value)
{
    // Must give the same text as KeyText::appendPart and the slot paths below, or keys built from
    // a Row and from a slot would not match; to_chars writes an int in the same digits as
    // toString.
    if (value.typeId() == QMetaType::Int)
        appendNumber(key, value.toInt());
    else if (value.typeId() == QMetaType::QString)
        key += *static_cast<const QString*>(value.constData());
    else
        key += value.toString();
    // The separator ends every part, so ("ab","c") gives "ab\x1fc\x1f" and ("a","bc") gives
    // "a\x1fbc\x1f", two different keys.
    key += QChar(0x1f);
}

} // namespace

QString RowKeys::ofRow(const Row& row) const
{
    QString key;
    key.reserve(40);
    for (const int i : m_fields)
        appendKeyPart(key, row[i]);
    return key;
}

QString RowKeys::ofSlot(int slot) const
{
    KeyText key;
    appendSlot(key, slot);
    return key.view().toString();
}

void RowKeys::appendSlot(KeyText& key, int slot) const
{
    for (const int i : m_fields) {
        int number = 0;
        // A held text is appended from its list entry and an Int16 number directly. Anything else
        // goes through value() and appendPart, including empty fields, other-marked values and
        // Bool fields; an empty field yields an invalid QVariant, whose empty toString() leaves
        // just the separator.
        if (const QString* text = m_store.text(slot, i)) {
            key.append(*text);
            key.append(QChar(0x1f));
        } else if (m_def.fields[static_cast<size_t>(i)].type == FieldType::Int16 && m_store.integer(slot, i, number)) {
            key.appendNumber(number);
            key.append(QChar(0x1f));
        } else {
            key.appendPart(m_store.value(slot, i));
        }
    }
}

bool RowKeys::slotHas(int slot, QStringView key) const
{
    // A negative slot stands for no row and matches nothing.
    if (slot < 0)
        return false;
    qsizetype at = 0;
    const QChar separator(0x1f);
    for (const int i : m_fields) {
        int number = 0;
        if (const QString* text = m_store.text(slot, i)) {
            // Each test needs room for the part plus its separator, which also keeps the key[at]
            // read below within the key.
            if (key.size() < at + text->size() + 1 || key.mid(at, text->size()) != *text)
                return false;
            at += text->size();
        } else if (m_def.fields[static_cast<size_t>(i)].type == FieldType::Int16 && m_store.integer(slot, i, number)) {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
            const QLatin1StringView written(digits, end - digits);
            if (key.size() < at + written.size() + 1 || key.mid(at, written.size()) != written)
                return false;
            at += written.size();
        } else {
            const QVariant value = m_store.value(slot, i);
            // Mirrors appendPart's fallback, so a slot matches exactly the text appendSlot would
            // have built.
            const QString converted =
                value.typeId() == QMetaType::Int ? QString::number(value.toInt()) : value.toString();
            if (key.size() < at + converted.size() + 1 || key.mid(at, converted.size()) != converted)
                return false;
            at += converted.size();
        }
        if (key[at] != separator)
            return false;
        ++at;
    }
    // The whole key must be consumed: with key fields (7,"A"), the key "7\x1fA\x1fB\x1f" fails
    // here even though both parts matched.
    return at == key.size();
}

void RowKeys::appendValues(KeyText& key, const Row& keyValues) const
{
    // keyValues is indexed by position among the key fields, not by field number.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const FieldDef& field = m_def.fields[m_fields[i]];
        const QVariant& value = keyValues[i];
        if (field.type == FieldType::Text && value.typeId() == QMetaType::QString) {
            // A text is cut to the field's width. An int is taken directly only within the Int16
            // range (-32768 to 32767); anything else goes through normalizeValue.
            key.append(QStringView(*static_cast<const QString*>(value.constData())).left(field.width));
            key.append(QChar(0x1f));
        } else if (field.type == FieldType::Int16 && value.typeId() == QMetaType::Int &&
                   *static_cast<const int*>(value.constData()) >= -32768 &&
                   *static_cast<const int*>(value.constData()) <= 32767) {
            key.appendNumber(*static_cast<const int*>(value.constData()));
            key.append(QChar(0x1f));
        } else {
            key.appendPart(normalizeValue(field, value));
        }
    }
}

void RowKeyIndex::clear()
{
    m_slots.clear();
    m_used = 0;
}

void RowKeyIndex::reserve(size_t rows)
{
    // The smallest power of two, at least 16, that keeps the rows within half the slots: 100 rows
    // give 256. The table only grows here.
    size_t capacity = 16;
    while (capacity < 2 * rows)
        capacity *= 2;
    if (capacity > m_slots.size())
        rebuild(capacity);
}

void RowKeyIndex::rebuild(size_t capacity)
{
    // Only live rows are reinserted, so removed marks disappear and m_used counts rows again.
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(capacity, Slot{});
    m_used = 0;
    for (const Slot& slot : old)
        if (slot.id >= 0)
            add(slot.hash, slot.id);
}

void RowKeyIndex::add(size_t hash, RowId id)
{
    // At most half the slots in use, so that probes stay short; removed slots count until rebuilt.
    if (2 * (m_used + 1) > m_slots.size())
        rebuild(std::max<size_t>(16, m_slots.size() * 2));
    // The mask works because the size is a power of two. The probe ends because add keeps at most
    // half the slots used, so a free slot exists.
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.id < 0) {
            // A removed slot was already counted in m_used, so reusing it does not raise the
            // count.
            if (slot.id == kNever)
                ++m_used;
            slot = {hash, id};
            return;
        }
    }
}

void RowKeyIndex::remove(size_t hash, RowId id)
{
    if (m_slots.empty())
        return;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        // A never-used slot ends the probe chain, so the row is not held. A matching slot only
        // gets the removed mark, so rows stored past it stay reachable.
        if (slot.id == kNever)
            return;
        if (slot.hash == hash && slot.id == id) {
            slot.id = kRemoved;
            return;
        }
    }
}

} // namespace store
