#pragma once

#include "store/Table.h"

#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace scoring {

// Whether a value is held (an empty field holds none). The type is read inline, without the call
// QVariant::isValid makes: the scoring asks this for fields of every result row.
inline bool holdsValue(const QVariant& value)
{
    return value.data_ptr().typeId() != QMetaType::UnknownType;
}

// The text a value holds, or nullptr when it holds something else. The type is read inline: the
// scoring asks this for every field of every result row.
inline const QString* heldText(const QVariant& value)
{
    if (value.data_ptr().typeId() != QMetaType::QString)
        return nullptr;
    return static_cast<const QString*>(value.constData());
}

// A value's text: a text value as it is held, without a conversion; anything else converted.
inline QString textOfValue(const QVariant& value)
{
    if (const QString* text = heldText(value))
        return *text;
    return value.toString();
}

// A value's whole number: a number value as it is held, an empty field 0, anything else converted.
inline int integerOfValue(const QVariant& value)
{
    const int type = value.data_ptr().typeId();
    if (type == QMetaType::Int)
        return *static_cast<const int*>(value.constData());
    if (type == QMetaType::UnknownType)
        return 0;
    return value.toInt();
}

// One result row of an entry of the run.
struct ResultRow {
    store::RowId id = 0;
    store::StoredRow row;
    std::uint32_t entry = 0; // index of the entry whose key the row carries
    int raceKey = 0;         // Wfx, 1 to 15
};

// The texts of the fields a run writes into a result row, copied while the loader reads the row:
// the write-back compares its new values with them instead of reading every row again. ASCII
// texts within the fields' widths are kept; a row holding anything else is not known and is read.
struct WrittenTexts {
    enum Field { ComputedRank, SailedTime, CorrectedTime, Points, ClassGroup, Count };

    // The positions of the fields in the result table, by Field.
    static std::array<int, Count> fields();
    void capture(const store::StoredRow& row, const std::array<int, Count>& fields);
    // Whether the field holds this ASCII text (an empty text: whether it holds no value).
    bool holds(Field field, std::string_view text) const
    {
        const auto f = static_cast<size_t>(field);
        if (text.empty())
            return length[f] < 0;
        return static_cast<size_t>(length[f]) == text.size() &&
               text.compare(0, text.size(), chars.data() + kOffsets[f], text.size()) == 0;
    }

    // The widths of the fields (BerechRang, GesegZeit, BerechZeit, WfPkt, PKlGr) and where each
    // field's text starts.
    static constexpr std::array<size_t, Count> kWidths{3, 8, 8, 9, 2};
    static constexpr std::array<size_t, Count> kOffsets{0, 3, 11, 19, 28};
    std::array<char, 30> chars{};
    std::array<std::int8_t, Count> length{}; // -1: no value
    bool known = false;
};

// The result rows (`Ergeb`) of the given entries with a race key (`Wfx`) of 1 to 15, in stored
// order: the order a walk through the whole table meets them. A class that holds a small part of
// the entries has its rows looked up by their key; a large one walks the table once.
std::vector<ResultRow> resultRowsOf(const store::Table& ergeb, const QHash<QString, size_t>& entryOf);

} // namespace scoring
