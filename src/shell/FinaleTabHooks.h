#pragma once

#include "entry/WorkspaceTab.h"

#include <functional>

namespace scoring {
class FinaleTab;
}

namespace shell {

// The Finale tab's rules on the workspace: entering it sets up the final-series controls, opening
// a group reads the settings of its final series, closing one resets the controls.
class FinaleTabHooks : public entry::WorkspaceTab {
public:
    // qualificationClass reads the qualification class of the settings file.
    FinaleTabHooks(scoring::FinaleTab& tab, std::function<int()> qualificationClass)
        : m_tab(tab)
        , m_qualificationClass(std::move(qualificationClass))
    {}

    QString caption() const override { return QStringLiteral("Finale"); }
    void enter() override;
    void groupOpened() override;
    void groupClosed() override;

private:
    scoring::FinaleTab& m_tab;
    std::function<int()> m_qualificationClass;
};

} // namespace shell
