#pragma once

#include "Table.h"

#include <QString>
#include <memory>

namespace store {

// A record filter in the small expression language of the views:
//   PKl = 3 or SK1 = 3        Count >= 1000 and Count < 1999        Club = 'SCN'
// Comparisons (=, <>, <, <=, >, >=) of a field with a number or a quoted text ('' inside quotes
// is one quote), joined by "and", "or", "not" and parentheses. A text field compared with a
// number compares by value when the field holds a number, so "PKl <= 5" does not take in "10".
class Filter {
public:
    Filter();
    // Throws StoreError when the text is not a valid filter for the table.
    Filter(const QString& text, const TableDef& def, Qt::CaseSensitivity cs);
    ~Filter();
    Filter(Filter&&) noexcept;
    Filter& operator=(Filter&&) noexcept;

    bool isEmpty() const { return !m_root; }
    bool matches(const Row& row) const;
    // The same for a stored row, read value by value.
    bool matches(const Table& table, RowId id) const;
    // The fields the filter reads.
    std::vector<int> fields() const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};

} // namespace store
