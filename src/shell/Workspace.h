#pragma once

#include "BuiltInTab.h"
#include "TabId.h"

#include <QObject>
#include <array>
#include <memory>

namespace store {
class DataModule;
}
namespace platform {
class ErrorReport;
}

namespace shell {

// `TFormA` without its widgets: the eleven tabs in order, which of them are shown, the current one,
// and the rules that run when the user leaves a tab (which may refuse) and enters another.
//
// A tab's own rules come from the presenter plugged in with setTab(); until then the built-in rules
// keep the group consistent. The shell's own part of the rules (the highlight, the menus, the
// tab-switch mark) runs around the presenter's.
class Workspace : public QObject {
    Q_OBJECT
public:
    Workspace(store::DataModule& dm, platform::ErrorReport& report);
    ~Workspace() override;

    // Plugs in the presenter of a tab (not owned; it must outlive the workspace's use of it).
    // nullptr gives the tab its built-in rules back.
    void setTab(TabId id, workspace::WorkspaceTab* presenter);
    bool hasPresenter(TabId id) const { return m_plugged[tabIndex(id)] != nullptr; }
    workspace::WorkspaceTab& tab(TabId id);

    TabId current() const { return m_current; }
    bool isVisible(TabId id) const { return m_visible[tabIndex(id)]; }
    // Only "Gruppen" and "Finale" can be hidden. Hiding the current tab moves to "Klassen".
    void setVisible(TabId id, bool visible);
    // Shows "Gruppen" while some class has group scoring and no final race has been scored, and
    // "Finale" while some class has championship scoring with final. Run whenever the class
    // settings have been loaded.
    void updateOptionalTabs();

    // Leaves the current tab and enters the given one. False when the current tab refused (its
    // presenter has told the user why) or the tab is hidden; the current tab stays then.
    bool switchTo(TabId id);
    // Set while a switch is under way: the leave-field checks of the class number fields do
    // nothing then. Cleared first thing when the new tab is entered.
    bool tabSwitching() const { return m_switching; }

    // A group was opened or created: every tab hears of it, the optional tabs are decided and
    // "Klassen" becomes the current tab.
    void groupOpened();
    // The group was closed: every tab hears of it and "Finale" is hidden.
    void groupClosed();
    // The options of the open group were changed: every tab hears of it.
    void optionsChanged();
    // Before a save, a close or the opening of another group: every tab hands over what it holds back.
    void finishPendingWork();
    // Around the reopen of tables by a save: every tab keeps its class or race choice.
    void rememberSelections();
    void restoreSelections();

signals:
    void currentChanged(shell::TabId id);
    void visibilityChanged(shell::TabId id, bool visible);
    // A switch was refused; the view must show the tab that stays current.
    void switchRefused(shell::TabId current);

private:
    void enter(TabId id);

    store::DataModule& m_dm;
    std::array<std::unique_ptr<BuiltInTab>, kTabCount> m_builtIn;
    std::array<workspace::WorkspaceTab*, kTabCount> m_plugged{};
    std::array<bool, kTabCount> m_visible{};
    TabId m_current = TabId::Klassen;
    bool m_switching = false;
};

} // namespace shell
