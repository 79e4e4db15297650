#pragma once

#include "store/Table.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace store {
class DataModule;
}

namespace entry {

class EntryRules;
struct EntrySession;

// Multiple selection of the entry grid: the marked entries, the values typed for all of them, and
// the runs that change or delete many entries at once.
class BulkEntries {
public:
    // What a run over many entries tells the tab: it starts (the window shows the wait cursor) and
    // it has ended (the grid, panel and commands are shown again, once). The tab's own signals are
    // held back meanwhile.
    struct RunNotices {
        QObject* quiet = nullptr;
        std::function<void()> started;
        std::function<void()> finished;
    };

    BulkEntries(store::DataModule& dm, EntryRules& rules, EntrySession& session, RunNotices notices)
        : m_dm(dm)
        , m_rules(rules)
        , m_session(session)
        , m_notices(std::move(notices))
    {}

    // Marks the entries at the grid positions (as the grid shows them, in its order).
    void setMarked(const QList<int>& positions);
    // The controls that take a value for all marked entries; the primary class only while all
    // classes are shown.
    bool controlEnabled(const QString& control) const;
    bool commandsEnabled() const;
    bool pending() const;
    // Writes the values typed for all marked entries into each of them; false when an entry
    // refused (those stored before it keep their new values). Marks and values are cleared.
    bool post();
    // Deletes the entries with their results and crew rows, then renumbers.
    void remove(const QList<store::RowId>& entries);
    // Deletes every shown entry, from the last row up.
    void removeAll();
    // The keys (SSNr) of the entries, read through the table: the grid stays where it is.
    QStringList keysOf(const QList<store::RowId>& entries) const;
    void clear();

private:
    class Run;

    store::DataModule& m_dm;
    EntryRules& m_rules;
    EntrySession& m_session;
    RunNotices m_notices;
};

} // namespace entry
