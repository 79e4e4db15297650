#pragma once

namespace store {
class DataModule;
}

namespace entry {

struct EntrySession;

// The working modes of the entry grid.
enum class GridMode { Search, Edit, SingleSelection, MultiSelection };

struct GridModeProperties {
    bool gridEditing;
    bool insertingInGrid;
    bool incrementalSearch;
    bool cellSelection;
    bool invertedCellSelection;
    bool severalRows;
    bool panelEnabled;         // in multiple selection: once rows are marked
    bool navigatorEditButtons; // insert and delete besides post and cancel
};
GridModeProperties gridModeProperties(GridMode mode);

// The commands of the entry grid (menu items and tool buttons of the tab).
enum class SegCommand { Search, Edit, SingleSelection, MultiSelection, DeleteMarked, DeleteAll, Receipts };
// The buttons of the navigator under the grid.
enum class SegNavButton { Insert, Delete, Post, Cancel };

// What the grid's mode allows: the panel, the commands of the tab and the navigator's buttons,
// read from the open entries and the tab's working state.
class GridModes {
public:
    GridModes(store::DataModule& dm, const EntrySession& session)
        : m_dm(dm)
        , m_session(session)
    {}

    bool panelEnabled() const;
    // Closed entries: nothing. An empty grid (or no class chosen): single selection only. Otherwise
    // all modes and "delete all"; deleting the marked entries needs a current entry, or in multiple
    // selection a marked one.
    bool commandEnabled(SegCommand command) const;
    // With a class chosen: insert outside search mode, delete on a current or new entry; post and
    // cancel while an entry is edited, in multiple selection while values for the marked entries
    // wait (post also once entries are marked).
    bool navigatorEnabled(SegNavButton button) const;
    // An empty grid offers single selection only: true when the grid must go into that mode.
    bool mustFollowEmptyGrid() const;

private:
    store::DataModule& m_dm;
    const EntrySession& m_session;
};

} // namespace entry
