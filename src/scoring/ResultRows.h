#pragma once

#include "store/Table.h"

#include <QHash>
#include <QString>
#include <vector>

namespace scoring {

// A value's text: a text value as it is held, without a conversion; anything else converted.
inline QString textOfValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(value.constData());
    return value.toString();
}

// A value's whole number: a number value as it is held, anything else converted.
inline int integerOfValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::Int)
        return *static_cast<const int*>(value.constData());
    return value.toInt();
}

// One result row of an entry of the run.
struct ResultRow {
    store::RowId id = 0;
    const store::Row* row = nullptr;
    size_t entry = 0; // index of the entry whose key the row carries
};

// The result rows (`Ergeb`) of the given entries with a race key (`Wfx`) of 1 to 15, in stored
// order: the order a walk through the whole table meets them. A class that holds a small part of
// the entries has its rows looked up by their key; a large one walks the table once.
std::vector<ResultRow> resultRowsOf(const store::Table& ergeb, const QHash<QString, size_t>& entryOf);

} // namespace scoring
