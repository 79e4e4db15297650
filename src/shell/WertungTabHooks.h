#pragma once

#include "entry/WorkspaceTab.h"

namespace scoring {
class WertungTab;
}

namespace shell {

// The Wertung tab's rules on the workspace: leaving the tab, opening and closing a group reset it.
class WertungTabHooks : public entry::WorkspaceTab {
public:
    explicit WertungTabHooks(scoring::WertungTab& tab)
        : m_tab(tab)
    {}

    QString caption() const override { return QStringLiteral("Wertung"); }
    bool leave() override;
    void groupOpened() override;
    void groupClosed() override;

private:
    scoring::WertungTab& m_tab;
};

} // namespace shell
