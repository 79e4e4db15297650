#pragma once

#include <QString>

namespace entry {

// The rules of one tab of the workspace that the shell runs when the user switches tabs. The shell
// owns the tab order and the page widgets; each tab's presenter implements these hooks.
class WorkspaceTab {
public:
    virtual ~WorkspaceTab() = default;

    // Caption of the tab ("Klassen", "Segler", ...).
    virtual QString caption() const = 0;
    // Called before the user leaves the tab; false keeps the tab (the presenter has told the user why).
    virtual bool leave() { return true; }
    // Called after the tab became the current one.
    virtual void enter() {}
    // A group was opened or created, or the open group was closed.
    virtual void groupOpened() {}
    virtual void groupClosed() {}
    // The options dialog stored new options of the regatta: what the tab shows of them is laid out
    // again at once, also on the tab that is open behind the dialog.
    virtual void optionsChanged() {}
};

} // namespace entry
