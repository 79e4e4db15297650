#pragma once

#include "TableDef.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace store {

using Row = std::vector<QVariant>; // one value per field; an invalid QVariant is an empty field

// Order of two values of one field: an empty field first, text case-sensitive, numbers by value.
int compareValues(const QVariant& a, const QVariant& b, FieldType type);

// The values of a table's rows held by column: a whole number or a flag in four bytes, a real in
// eight, a text as the number of its entry in the column's list of distinct texts. A row is a
// slot, the same place in every column. Any value that does not have its field's usual type (a
// number given as text, an empty text that is not an empty field) is kept as it was given beside
// the columns, so that a row reads back exactly as it was stored.
class RowStore {
public:
    explicit RowStore(const TableDef& def);

    int fieldCount() const { return static_cast<int>(m_columns.size()); }

    // Forgets every row and text.
    void clear();
    // Makes room for this many slots at once (a file about to be read); add() takes them in turn.
    void prepare(size_t rows);

    // A new slot with every field empty; a released slot is taken again first.
    int add();
    void release(int slot);

    QVariant value(int slot, int field) const;
    void set(int slot, int field, const QVariant& value);
    Row row(int slot) const;

    bool isEmpty(int slot, int field) const;
    // The text of a text field held in the column's list, or nullptr (empty or not a plain text).
    const QString* text(int slot, int field) const;
    // The whole number of a number or flag field, when it holds a plain one.
    bool integer(int slot, int field, int& number) const;

    // Order of two stored values of one field, and of a stored value and a given one, exactly as
    // compareValues orders the values themselves.
    int compare(int slotA, int slotB, int field) const;
    int compareTo(int slot, int field, const QVariant& value) const;
    // The stored value differs from value (in order or in being empty).
    bool differs(int slot, int field, const QVariant& value) const;

    // Reading a file: a text given as UTF-8 bytes, taken into the column's list (equal texts share
    // one entry). Only for a text of at most the field's width.
    void setUtf8(int slot, int field, std::string_view utf8);
    void setInteger(int slot, int field, int number);
    void setReal(int slot, int field, double number);
    // Drops what only reading needed.
    void finishReading();

private:
    static constexpr std::int32_t kEmptyNumber = INT32_MIN;
    static constexpr std::int32_t kOtherNumber = INT32_MIN + 1;
    static constexpr std::uint32_t kEmptyText = 0;
    static constexpr std::uint32_t kOtherText = 0xffffffffu;
    enum RealState : std::uint8_t { RealValue, RealEmpty, RealOther };

    struct Column {
        FieldType type = FieldType::Text;
        std::vector<std::int32_t> numbers;    // number and flag fields
        std::vector<double> reals;            // real fields
        std::vector<std::uint8_t> realStates; // real fields
        std::vector<std::uint32_t> texts;     // text fields: entry in the list, 0 for empty
        std::vector<QString> list;            // the distinct texts; entry 0 is not used
        // The entries by their text, made when a text is first set after reading.
        QHash<QString, std::uint32_t> listed;
        size_t listedUpTo = 1; // the entries below are in listed
        // While a file is read: the entries by the hash of their UTF-8 bytes (open addressing,
        // a power of two in size, 0 for a free place), and the last one read.
        std::vector<std::pair<size_t, std::uint32_t>> byUtf8;
        size_t byUtf8Used = 0;
        std::string lastUtf8;
        std::uint32_t lastEntry = kEmptyText;
    };

    static std::uint64_t otherKey(int slot, int field)
    {
        return (static_cast<std::uint64_t>(slot) << 16) | static_cast<std::uint64_t>(field);
    }
    std::uint32_t listText(Column& column, const QString& text);
    std::uint32_t listUtf8(Column& column, std::string_view utf8);
    void setOther(int slot, int field, const QVariant& value);
    void clearOther(int slot, int field);
    bool isOther(int slot, int field) const;

    std::vector<Column> m_columns;
    std::unordered_map<std::uint64_t, QVariant> m_other;
    int m_slots = 0;
    int m_prepared = 0; // slots made but not handed out are those from m_slots on
    std::vector<int> m_free;
};

} // namespace store
