#pragma once

#include <QString>

namespace store {
class DataModule;
}

namespace entry {

struct EntrySession;

// The order of the entry grid: by sail number (the view's own order) or by birth (a sort key
// written into every entry), each click on the same header turning the order round; and the
// mapping of the grid's row positions onto the view's rows in that order.
class EntrySorting {
public:
    EntrySorting(store::DataModule& dm, EntrySession& session)
        : m_dm(dm)
        , m_session(session)
    {}

    // The header clicks; the entry being edited must be stored before.
    void bySailNumber();
    // Writes the sort key of every entry that needs a new one (one walk through the table).
    void byBirth();
    // The index into the view's rows of a grid position (counted from the end when descending).
    int rowIndex(int position, int count) const;

    // Sort key of a birth value: the four-digit year (yy up to 30 is 20yy), with a full date
    // followed by month and day; empty when there is no usable value.
    static QString birthKey(const QString& year, const QString& date, bool longDates);

private:
    store::DataModule& m_dm;
    EntrySession& m_session;
};

} // namespace entry
