/*
 * Passes the workspace's tab events on to the FinaleTab.
 */
#include "FinaleTabHooks.h"

#include "scoring/FinaleTab.h"

namespace shell {

void FinaleTabHooks::enter()
{
    m_tab.setUp();
}

void FinaleTabHooks::groupOpened()
{
    // Without a qualification-class reader, the tab is given 0.
    m_tab.groupOpened(m_qualificationClass ? m_qualificationClass() : 0);
}

void FinaleTabHooks::groupClosed()
{
    m_tab.groupClosed();
}

} // namespace shell
