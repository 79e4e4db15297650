/*
 * Every hook calls the tab's WeAbbrechenClick(), and leave() never refuses.
 */
#include "WertungTabHooks.h"

#include "scoring/WertungTab.h"

namespace shell {

bool WertungTabHooks::leave()
{
    m_tab.WeAbbrechenClick();
    return true;
}

void WertungTabHooks::groupOpened()
{
    m_tab.WeAbbrechenClick();
}

void WertungTabHooks::groupClosed()
{
    m_tab.WeAbbrechenClick();
}

} // namespace shell
