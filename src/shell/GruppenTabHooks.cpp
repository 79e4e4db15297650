/*
 * Forwards workspace events to the GruppenTab and recounts the entries when the tab is left.
 */
#include "GruppenTabHooks.h"

#include "platform/ErrorReport.h"
#include "scoring/groups/GruppenTab.h"
#include "store/DataModule.h"

namespace shell {

namespace {
constexpr int kRecountStep = 173;
}

bool GruppenTabHooks::leave()
{
    // The recount runs under the error report's guard with this step number; leave then returns
    // true whatever the recount did.
    m_report.guard(kRecountStep, [&] { m_dm.recountEntries(); });
    return true;
}

void GruppenTabHooks::enter()
{
    m_tab.enter();
}

void GruppenTabHooks::groupOpened()
{
    // Opening a group sets the tab up the same way as entering it.
    m_tab.enter();
}

void GruppenTabHooks::groupClosed()
{
    m_tab.clear();
}

} // namespace shell
