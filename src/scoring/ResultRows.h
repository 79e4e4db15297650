#pragma once

#include "store/Table.h"

#include <QHash>
#include <QString>
#include <cstdint>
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
    const store::Row* row = nullptr;
    std::uint32_t entry = 0; // index of the entry whose key the row carries
    int raceKey = 0;         // Wfx, 1 to 15
};

// The result rows (`Ergeb`) of the given entries with a race key (`Wfx`) of 1 to 15, in stored
// order: the order a walk through the whole table meets them. A class that holds a small part of
// the entries has its rows looked up by their key; a large one walks the table once.
std::vector<ResultRow> resultRowsOf(const store::Table& ergeb, const QHash<QString, size_t>& entryOf);

} // namespace scoring
