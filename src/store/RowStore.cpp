/*
 * Holds a table's rows column by column; a row is a slot index shared by all columns. A text field
 * keeps an index into its column's list of distinct texts. Int16 and Bool fields keep an int32
 * with one mark for empty and one for other, and Float fields keep a double beside a state byte. A
 * value a column cannot hold plainly is marked other and kept in m_other under its slot and field.
 * Slots are prepared in bulk, handed out by add() and recycled through release(). The reading path
 * (setUtf8, setInteger, setReal) interns texts through a UTF-8 hash table that finishReading()
 * frees. compare() and compareTo() work on the stored form where they can and fall back to
 * compareValues on QVariants.
 */
#include "RowStore.h"

#include <cmath>
#include <cstring>

namespace store {

namespace {

// A held text equals UTF-8 bytes; plain ASCII (the usual case) is compared without a conversion.
bool sameText(const QString& text, std::string_view utf8)
{
    // Every UTF-16 unit needs at least one UTF-8 byte, so a held text longer than the bytes can
    // never be equal.
    if (text.size() > static_cast<qsizetype>(utf8.size()))
        return false;
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.utf16());
    // At equal length, the bytes can match only if all are ASCII. The loop compares while both
    // agree and stop at the first non-ASCII byte, which falls through to the full conversion;
    // "Zürich" has 6 units but 7 bytes and is converted directly.
    if (text.size() == static_cast<qsizetype>(utf8.size())) {
        size_t i = 0;
        while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80 &&
               chars[i] == static_cast<char16_t>(utf8[i]))
            ++i;
        if (i == utf8.size())
            return true;
        if (static_cast<unsigned char>(utf8[i]) < 0x80)
            return false; // differs in an ASCII character
    }
    return text == QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The hash of a text's bytes; the short ones (ranks, points, nations) are taken as one number.
size_t hashOf(std::string_view utf8)
{
    // Up to eight bytes are copied into one integer. The length is mixed into the top bits, so "a"
    // and "a\0" hash differently.
    if (utf8.size() > sizeof(std::uint64_t))
        return std::hash<std::string_view>{}(utf8);
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, utf8.data(), utf8.size());
    bytes ^= static_cast<std::uint64_t>(utf8.size()) << 59;
    bytes *= 0x9e3779b97f4a7c15ULL;
    return static_cast<size_t>(bytes ^ (bytes >> 29));
}

} // namespace

RowStore::RowStore(const TableDef& def)
{
    m_columns.resize(def.fields.size());
    for (size_t i = 0; i < def.fields.size(); ++i)
        m_columns[i].type = def.fields[i].type;
    clear();
}

void RowStore::clear()
{
    // Each column keeps its type; its vectors, list and lookup tables are reset.
    for (Column& column : m_columns) {
        const FieldType type = column.type;
        column = Column{};
        column.type = type;
        if (type == FieldType::Text)
            column.list.emplace_back(); // entry 0 stands for an empty field
    }
    m_other.clear();
    m_slots = 0;
    m_prepared = 0;
    m_free.clear();
}

void RowStore::prepare(size_t rows)
{
    // Empty slots made at once, each column in one go; add() hands them out in turn.
    if (rows <= static_cast<size_t>(m_prepared))
        return;
    // Only the vectors that belong to each column's type grow.
    for (Column& column : m_columns) {
        switch (column.type) {
        case FieldType::Text:
            column.texts.resize(rows, kEmptyText);
            break;
        case FieldType::Int16:
        case FieldType::Bool:
            column.numbers.resize(rows, kEmptyNumber);
            break;
        case FieldType::Float:
            column.reals.resize(rows, 0);
            column.realStates.resize(rows, RealEmpty);
            break;
        }
    }
    m_prepared = static_cast<int>(rows);
}

int RowStore::add()
{
    // Released slots are reused first, last released first; then prepared slots; only then does
    // every column grow by one. After prepare(100), the first 100 adds return 0 to 99 without
    // growing any column.
    if (!m_free.empty()) {
        const int slot = m_free.back();
        m_free.pop_back();
        return slot;
    }
    if (m_slots < m_prepared)
        return m_slots++;
    for (Column& column : m_columns) {
        switch (column.type) {
        case FieldType::Text:
            column.texts.push_back(kEmptyText);
            break;
        case FieldType::Int16:
        case FieldType::Bool:
            column.numbers.push_back(kEmptyNumber);
            break;
        case FieldType::Float:
            column.reals.push_back(0);
            column.realStates.push_back(RealEmpty);
            break;
        }
    }
    return m_slots++;
}

void RowStore::release(int slot)
{
    // Setting each field empty also erases its m_other entry, so a reused slot starts empty.
    for (int f = 0; f < fieldCount(); ++f)
        set(slot, f, QVariant());
    m_free.push_back(slot);
}

bool RowStore::isOther(int slot, int field) const
{
    const Column& column = m_columns[static_cast<size_t>(field)];
    const auto s = static_cast<size_t>(slot);
    switch (column.type) {
    case FieldType::Text:
        return column.texts[s] == kOtherText;
    case FieldType::Int16:
    case FieldType::Bool:
        return column.numbers[s] == kOtherNumber;
    case FieldType::Float:
        return column.realStates[s] == RealOther;
    }
    return false;
}

QVariant RowStore::value(int slot, int field) const
{
    const Column& column = m_columns[static_cast<size_t>(field)];
    const auto s = static_cast<size_t>(slot);
    switch (column.type) {
    case FieldType::Text: {
        const std::uint32_t entry = column.texts[s];
        if (entry == kEmptyText)
            return {};
        if (entry != kOtherText)
            return QVariant(column.list[entry]);
        break;
    }
    case FieldType::Int16: {
        const std::int32_t n = column.numbers[s];
        if (n == kEmptyNumber)
            return {};
        if (n != kOtherNumber)
            return QVariant(static_cast<int>(n));
        break;
    }
    case FieldType::Bool: {
        const std::int32_t n = column.numbers[s];
        if (n == kEmptyNumber)
            return {};
        if (n != kOtherNumber)
            return QVariant(n != 0);
        break;
    }
    case FieldType::Float:
        if (column.realStates[s] == RealEmpty)
            return {};
        if (column.realStates[s] == RealValue)
            return QVariant(column.reals[s]);
        break;
    }
    // Reached only for an other-marked field; a missing entry reads as an invalid QVariant.
    const auto it = m_other.find(otherKey(slot, field));
    return it == m_other.end() ? QVariant() : it->second;
}

Row RowStore::row(int slot) const
{
    Row row;
    row.reserve(m_columns.size());
    for (int f = 0; f < fieldCount(); ++f)
        row.push_back(value(slot, f));
    return row;
}

bool RowStore::isEmpty(int slot, int field) const
{
    const Column& column = m_columns[static_cast<size_t>(field)];
    const auto s = static_cast<size_t>(slot);
    switch (column.type) {
    case FieldType::Text:
        return column.texts[s] == kEmptyText;
    case FieldType::Int16:
    case FieldType::Bool:
        return column.numbers[s] == kEmptyNumber;
    case FieldType::Float:
        return column.realStates[s] == RealEmpty;
    }
    return true;
}

const QString* RowStore::text(int slot, int field) const
{
    const Column& column = m_columns[static_cast<size_t>(field)];
    if (column.type != FieldType::Text)
        return nullptr;
    const std::uint32_t entry = column.texts[static_cast<size_t>(slot)];
    return entry == kEmptyText || entry == kOtherText ? nullptr : &column.list[entry];
}

bool RowStore::integer(int slot, int field, int& number) const
{
    const Column& column = m_columns[static_cast<size_t>(field)];
    if (column.type != FieldType::Int16 && column.type != FieldType::Bool)
        return false;
    const std::int32_t n = column.numbers[static_cast<size_t>(slot)];
    if (n == kEmptyNumber || n == kOtherNumber)
        return false;
    number = n;
    return true;
}

std::uint32_t RowStore::listText(Column& column, const QString& text)
{
    // Reading appends to the list without its index by text, which catches up when needed.
    for (auto i = static_cast<size_t>(column.listedUpTo); i < column.list.size(); ++i)
        column.listed.insert(column.list[i], static_cast<std::uint32_t>(i));
    column.listedUpTo = column.list.size();
    // The list is only appended to, so an index handed out keeps naming the same text.
    const auto found = column.listed.constFind(text);
    if (found != column.listed.constEnd())
        return *found;
    const auto entry = static_cast<std::uint32_t>(column.list.size());
    column.list.push_back(text);
    column.listed.insert(text, entry);
    column.listedUpTo = column.list.size();
    return entry;
}

std::uint32_t RowStore::listUtf8(Column& column, std::string_view utf8)
{
    auto& table = column.byUtf8;
    // The table is kept at most half full. When it would pass that, it doubles (at least 64 pairs)
    // and is refilled from the stored hashes without rehashing the texts.
    if (2 * (column.byUtf8Used + 1) > table.size()) {
        std::vector<std::pair<size_t, std::uint32_t>> old = std::move(table);
        table.assign(std::max<size_t>(64, old.size() * 2), {0, kEmptyText});
        const size_t mask = table.size() - 1;
        for (const auto& item : old) {
            if (item.second == kEmptyText)
                continue;
            size_t i = item.first & mask;
            while (table[i].second != kEmptyText)
                i = (i + 1) & mask;
            table[i] = item;
        }
    }
    const size_t hash = hashOf(utf8);
    const size_t mask = table.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        auto& item = table[i];
        // A free pair means the text is new, so it is appended to the list and recorded here.
        if (item.second == kEmptyText) {
            const auto entry = static_cast<std::uint32_t>(column.list.size());
            column.list.push_back(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
            item = {hash, entry};
            ++column.byUtf8Used;
            return entry;
        }
        // Equal hashes are confirmed with sameText before the entry is reused.
        if (item.first == hash && sameText(column.list[item.second], utf8))
            return item.second;
    }
}

void RowStore::setOther(int slot, int field, const QVariant& value)
{
    m_other[otherKey(slot, field)] = value;
}

void RowStore::clearOther(int slot, int field)
{
    if (!m_other.empty() && isOther(slot, field))
        m_other.erase(otherKey(slot, field));
}

void RowStore::set(int slot, int field, const QVariant& value)
{
    // A previous other value is erased first, whatever the new value is, so m_other never keeps an
    // entry for a field now held plainly.
    clearOther(slot, field);
    Column& column = m_columns[static_cast<size_t>(field)];
    const auto s = static_cast<size_t>(slot);
    const bool empty = !value.isValid();
    switch (column.type) {
    case FieldType::Text:
        if (empty) {
            column.texts[s] = kEmptyText;
        } else if (value.typeId() == QMetaType::QString && !value.isNull() &&
                   !static_cast<const QString*>(value.constData())->isEmpty()) {
            column.texts[s] = listText(column, *static_cast<const QString*>(value.constData()));
        } else {
            column.texts[s] = kOtherText;
            setOther(slot, field, value);
        }
        return;
    case FieldType::Int16:
    case FieldType::Bool: {
        const auto plain = column.type == FieldType::Int16 ? QMetaType::Int : QMetaType::Bool;
        if (empty) {
            column.numbers[s] = kEmptyNumber;
        } else if (value.typeId() == plain && !value.isNull() &&
                   (plain == QMetaType::Bool || (*static_cast<const int*>(value.constData()) != kEmptyNumber &&
                                                 *static_cast<const int*>(value.constData()) != kOtherNumber))) {
            column.numbers[s] = plain == QMetaType::Bool ? (*static_cast<const bool*>(value.constData()) ? 1 : 0)
                                                         : *static_cast<const int*>(value.constData());
        } else {
            column.numbers[s] = kOtherNumber;
            setOther(slot, field, value);
        }
        return;
    }
    case FieldType::Float:
        if (empty) {
            column.realStates[s] = RealEmpty;
        } else if (value.typeId() == QMetaType::Double && !value.isNull() &&
                   !std::isnan(*static_cast<const double*>(value.constData()))) {
            column.realStates[s] = RealValue;
            column.reals[s] = *static_cast<const double*>(value.constData());
        } else {
            column.realStates[s] = RealOther;
            setOther(slot, field, value);
        }
        return;
    }
}

void RowStore::setUtf8(int slot, int field, std::string_view utf8)
{
    Column& column = m_columns[static_cast<size_t>(field)];
    if (!m_other.empty())
        clearOther(slot, field);
    // Consecutive rows often repeat a value (the results of one entry follow each other).
    if (column.lastEntry == kEmptyText || utf8 != std::string_view(column.lastUtf8)) {
        column.lastEntry = listUtf8(column, utf8);
        column.lastUtf8.assign(utf8);
    }
    column.texts[static_cast<size_t>(slot)] = column.lastEntry;
}

void RowStore::setInteger(int slot, int field, int number)
{
    Column& column = m_columns[static_cast<size_t>(field)];
    clearOther(slot, field);
    // A Bool field stores any non-zero number as 1.
    column.numbers[static_cast<size_t>(slot)] = column.type == FieldType::Bool ? (number != 0 ? 1 : 0) : number;
}

void RowStore::setReal(int slot, int field, double number)
{
    Column& column = m_columns[static_cast<size_t>(field)];
    clearOther(slot, field);
    column.realStates[static_cast<size_t>(slot)] = RealValue;
    column.reals[static_cast<size_t>(slot)] = number;
}

void RowStore::finishReading()
{
    for (Column& column : m_columns) {
        // Swapping with an empty vector frees the table's memory, which clear() would keep. A
        // later setUtf8 builds a new table from scratch.
        decltype(column.byUtf8)().swap(column.byUtf8);
        column.byUtf8Used = 0;
        column.lastUtf8.clear();
        column.lastEntry = kEmptyText;
    }
}

int RowStore::compare(int slotA, int slotB, int field) const
{
    const Column& column = m_columns[static_cast<size_t>(field)];
    const auto a = static_cast<size_t>(slotA);
    const auto b = static_cast<size_t>(slotB);
    switch (column.type) {
    case FieldType::Text: {
        const std::uint32_t x = column.texts[a];
        const std::uint32_t y = column.texts[b];
        // An other-marked value is compared through compareValues after the switch.
        if (x == kOtherText || y == kOtherText)
            break;
        // The same entry is the same text, so this equality needs no string comparison.
        if (x == y)
            return 0;
        // An empty field sorts before any text.
        if (x == kEmptyText || y == kEmptyText)
            return x == kEmptyText ? -1 : 1;
        return QString::compare(column.list[x], column.list[y], Qt::CaseSensitive);
    }
    case FieldType::Int16:
    case FieldType::Bool: {
        const std::int32_t x = column.numbers[a];
        const std::int32_t y = column.numbers[b];
        if (x == kOtherNumber || y == kOtherNumber)
            break;
        // The empty mark is below every number, so empty fields come first.
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Float: {
        const std::uint8_t sx = column.realStates[a];
        const std::uint8_t sy = column.realStates[b];
        if (sx == RealOther || sy == RealOther)
            break;
        // An empty real sorts before any number; two empty reals are equal.
        if (sx == RealEmpty || sy == RealEmpty)
            return sx == sy ? 0 : (sx == RealEmpty ? -1 : 1);
        const double x = column.reals[a];
        const double y = column.reals[b];
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
    return compareValues(value(slotA, field), value(slotB, field), column.type);
}

int RowStore::compareTo(int slot, int field, const QVariant& other) const
{
    const Column& column = m_columns[static_cast<size_t>(field)];
    const auto s = static_cast<size_t>(slot);
    // A held text against a QString is compared directly. Empty and other-marked fields, and all
    // other types, go through compareValues.
    if (column.type == FieldType::Text && other.typeId() == QMetaType::QString) {
        const std::uint32_t x = column.texts[s];
        if (x != kOtherText && x != kEmptyText)
            return QString::compare(column.list[x], *static_cast<const QString*>(other.constData()), Qt::CaseSensitive);
    }
    return compareValues(value(slot, field), other, column.type);
}

bool RowStore::differs(int slot, int field, const QVariant& other) const
{
    // An empty field equals only an invalid value: empty against QVariant() gives false, and empty
    // against 0 gives true.
    if (isEmpty(slot, field))
        return other.isValid();
    if (!other.isValid())
        return true;
    return compareTo(slot, field, other) != 0;
}

} // namespace store
