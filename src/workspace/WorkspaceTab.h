#pragma once

#include <QString>

namespace workspace {

// What one tab of the workspace does at the moments the frame tells every tab of: the user leaves
// or enters it, a group opens, is saved or closes, the options change. Each tab's presenter
// implements it; the frame owns the tab order and the pages and calls nothing else on a tab, so a
// tab hears of these moments this one way only.
class WorkspaceTab {
public:
    virtual ~WorkspaceTab() = default;

    // Caption of the tab ("Klassen", "Segler", ...).
    virtual QString caption() const = 0;
    // Called before the user leaves the tab; false keeps the tab (the presenter has told the user why).
    virtual bool leave() { return true; }
    // Called after the tab became the current one.
    virtual void enter() {}
    // A group was opened or created, or the open group was closed. Every tab hears of it, shown or not.
    virtual void groupOpened() {}
    virtual void groupClosed() {}
    // Before the group is saved, closed or another one is opened: what the tab still holds back
    // goes into the tables now.
    virtual void finishPendingWork() {}
    // A save opens tables again: the tab keeps its choice (class, race) across it.
    virtual void rememberSelection() {}
    virtual void restoreSelection() {}
    // The options dialog stored new options of the regatta: what the tab shows of them is laid out
    // again at once, also on the tab that is open behind the dialog.
    virtual void optionsChanged() {}
};

} // namespace workspace
