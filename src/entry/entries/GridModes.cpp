/*
 * Answers which parts of the Segler tab are usable, from the state of the Segler view and the
 * shared EntrySession: the mode's fixed properties, the panel, the tab's commands and the
 * navigator buttons. None of these methods changes any state.
 */
#include "GridModes.h"

#include "EntrySession.h"
#include "store/DataModule.h"

namespace entry {

using store::View;

// Values follow the field order of GridModeProperties. MultiSelection takes the default branch,
// which allows several rows and the panel but no grid editing and no insert or delete buttons.
GridModeProperties gridModeProperties(GridMode mode)
{
    switch (mode) {
    case GridMode::Search:
        return {false, false, true, true, true, false, false, true};
    case GridMode::Edit:
        return {true, true, false, true, false, false, true, true};
    case GridMode::SingleSelection:
        return {false, true, false, false, false, false, true, true};
    default:
        return {false, false, false, false, false, true, true, false};
    }
}

bool GridModes::panelEnabled() const
{
    if (!m_session.classChosenEnabled)
        return false;
    // In multiple selection the marks decide, not the panelEnabled value of the mode table.
    if (m_session.multiSelection())
        return !m_session.marked.isEmpty();
    return gridModeProperties(m_session.mode).panelEnabled;
}

bool GridModes::commandEnabled(SegCommand command) const
{
    const View& s = m_dm.Segler();
    if (!s.isActive())
        return false;
    if (!m_session.classChosenEnabled || s.isEmpty())
        return command == SegCommand::SingleSelection;
    switch (command) {
    case SegCommand::Receipts:
    case SegCommand::DeleteMarked:
        // A new entry being typed is dropped with "Abbrechen", not deleted as the marked one.
        return m_session.multiSelection() ? !m_session.marked.isEmpty()
                                          : s.hasCurrent() && s.state() != View::State::Insert;
    default:
        return true;
    }
}

bool GridModes::navigatorEnabled(SegNavButton button) const
{
    const View& s = m_dm.Segler();
    if (!s.isActive() || !m_session.classChosenEnabled)
        return false;
    const bool multi = m_session.multiSelection();
    switch (button) {
    case SegNavButton::Insert:
        return m_session.mode != GridMode::Search;
    case SegNavButton::Delete:
        return s.hasCurrent() || s.isEditing();
    case SegNavButton::Post:
        return multi ? !m_session.bulk.isEmpty() || !m_session.marked.isEmpty() : s.isEditing();
    case SegNavButton::Cancel:
        return multi ? !m_session.bulk.isEmpty() : s.isEditing();
    }
    // Reached only for a value outside the four buttons.
    return false;
}

bool GridModes::mustFollowEmptyGrid() const
{
    const View& s = m_dm.Segler();
    const int chosen = m_session.chosenClass;
    // The guard keeps -1 and 0 from indexing the class settings; a chosen class of kind S never
    // forces the mode.
    const bool secondary = chosen >= 1 && m_dm.classSettings()[chosen].kind == QLatin1Char('S');
    return s.isActive() && m_session.classChosenEnabled && s.isEmpty() && m_session.mode != GridMode::SingleSelection &&
           !secondary;
}

} // namespace entry
