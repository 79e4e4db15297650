/*
 * Keeps the tab state of the workspace. Each tab has a built-in rule object and may have a plugged
 * presenter that replaces it, and tab() picks the one that answers. Switches, group events and
 * saves reach the tabs through tab(), and the signals tell the view what changed.
 */
#include "Workspace.h"

#include "store/DataModule.h"

namespace shell {

Workspace::Workspace(store::DataModule& dm, platform::ErrorReport& report)
    : m_dm(dm)
{
    for (const TabId id : kAllTabs) {
        // Every tab gets its built-in rules. Gruppen and Finale start hidden until
        // updateOptionalTabs() decides.
        m_builtIn[tabIndex(id)] = std::make_unique<BuiltInTab>(id, dm, report);
        m_visible[tabIndex(id)] = id != TabId::Gruppen && id != TabId::Finale;
    }
}

Workspace::~Workspace() = default;

void Workspace::setTab(TabId id, workspace::WorkspaceTab* presenter)
{
    m_plugged[tabIndex(id)] = presenter;
}

workspace::WorkspaceTab& Workspace::tab(TabId id)
{
    if (auto* plugged = m_plugged[tabIndex(id)])
        return *plugged;
    return *m_builtIn[tabIndex(id)];
}

void Workspace::setVisible(TabId id, bool visible)
{
    // Requests for any other tab are ignored, as is a request that changes nothing, which also
    // emits no signal.
    if (id != TabId::Gruppen && id != TabId::Finale)
        return;
    if (m_visible[tabIndex(id)] == visible)
        return;
    if (!visible && m_current == id) {
        // The tab goes away under the user: its rules still run, but it cannot refuse.
        tab(id).leave();
        m_current = TabId::Klassen;
        enter(TabId::Klassen);
    }
    m_visible[tabIndex(id)] = visible;
    emit visibilityChanged(id, visible);
}

void Workspace::updateOptionalTabs()
{
    const store::ClassSettings& classes = m_dm.classSettings();
    bool groups = false;
    bool final = false;
    // Class numbers run from 1 to kClasses and undefined classes are skipped. One defined class
    // with the flag is enough.
    for (int k = 1; k <= store::ClassSettings::kClasses; ++k) {
        if (!classes.isDefined(k))
            continue;
        groups = groups || classes[k].groupScoring;
        final = final || classes[k].championshipFinal;
    }
    store::View& header = m_dm.Regatta();
    // The final counts as scored only when the regatta view is active, has a current row and its
    // ResB4 field is true.
    const bool finalScored = header.isActive() && header.hasCurrent() && header.boolean(QStringLiteral("ResB4"));
    setVisible(TabId::Gruppen, groups && !finalScored);
    setVisible(TabId::Finale, final);
}

bool Workspace::switchTo(TabId id)
{
    if (!isVisible(id))
        return false;
    if (id == m_current)
        return true;
    // The flag is set before leave() so the field checks can see a switch under way. A refusal
    // clears it here, and a success clears it in enter().
    m_switching = true;
    if (!tab(m_current).leave()) {
        m_switching = false;
        emit switchRefused(m_current);
        return false;
    }
    m_current = id;
    enter(id);
    return true;
}

void Workspace::enter(TabId id)
{
    m_switching = false;
    emit currentChanged(id);
    tab(id).enter();
}

void Workspace::groupOpened()
{
    for (const TabId id : kAllTabs)
        tab(id).groupOpened();
    updateOptionalTabs();
    // The tabs are told and the optional tabs decided before the current tab is left. Klassen is
    // entered even when it was already current.
    if (m_current != TabId::Klassen) {
        if (!tab(m_current).leave()) {
            // A freshly opened group has nothing pending; should a tab still refuse, it stays.
            emit switchRefused(m_current);
            return;
        }
        m_current = TabId::Klassen;
    }
    enter(TabId::Klassen);
}

void Workspace::groupClosed()
{
    for (const TabId id : kAllTabs)
        tab(id).groupClosed();
    setVisible(TabId::Finale, false);
    setVisible(TabId::Gruppen, false);
}

void Workspace::optionsChanged()
{
    for (const TabId id : kAllTabs)
        tab(id).optionsChanged();
}

void Workspace::finishPendingWork()
{
    for (const TabId id : kAllTabs)
        tab(id).finishPendingWork();
}

void Workspace::rememberSelections()
{
    for (const TabId id : kAllTabs)
        tab(id).rememberSelection();
}

void Workspace::restoreSelections()
{
    for (const TabId id : kAllTabs)
        tab(id).restoreSelection();
}

} // namespace shell
