#pragma once

#include "entry/WorkspaceTab.h"

namespace platform {
class ErrorReport;
}
namespace scoring {
class GruppenTab;
}
namespace store {
class DataModule;
}

namespace shell {

// The Gruppen tab's rules on the workspace: entering it sets the tab up afresh, leaving it
// recounts the entries per class (the split moved boats between classes).
class GruppenTabHooks : public entry::WorkspaceTab {
public:
    GruppenTabHooks(scoring::GruppenTab& tab, store::DataModule& dm, platform::ErrorReport& report)
        : m_tab(tab)
        , m_dm(dm)
        , m_report(report)
    {}

    QString caption() const override { return QStringLiteral("Gruppen"); }
    bool leave() override;
    void enter() override;
    void groupOpened() override;
    void groupClosed() override;

private:
    scoring::GruppenTab& m_tab;
    store::DataModule& m_dm;
    platform::ErrorReport& m_report;
};

} // namespace shell
