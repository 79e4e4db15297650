#pragma once

#include "TabId.h"
#include "workspace/WorkspaceTab.h"

namespace store {
class DataModule;
}
namespace platform {
class ErrorReport;
}

namespace shell {

// The store-side rules of a tab for as long as no editor is plugged in for it: what must be
// posted or recounted when the tab is left, so that the group stays consistent whatever is built.
class BuiltInTab : public workspace::WorkspaceTab {
public:
    BuiltInTab(TabId id, store::DataModule& dm, platform::ErrorReport& report);

    QString caption() const override { return tabCaption(m_id); }
    bool leave() override;

private:
    bool post(const char* viewName);

    TabId m_id;
    store::DataModule& m_dm;
    platform::ErrorReport& m_report;
};

} // namespace shell
