/*
 * Each request builds its window on the stack under the stored parent and blocks in exec until it
 * closes; the address window also receives the entries table definition.
 */
#include "QtLookupDialogs.h"

#include "AddressWindow.h"
#include "BoatSearchWindow.h"
#include "ClubSearchWindow.h"

namespace entry::ui {

void QtLookupDialogs::showClubSearch(ClubSearch& search)
{
    ClubSearchWindow window(search, m_parent);
    window.exec();
}

void QtLookupDialogs::showBoatSearch(BoatSearch& search)
{
    BoatSearchWindow window(search, m_parent);
    window.exec();
}

void QtLookupDialogs::showAddress(AddressDialog& dialog)
{
    AddressWindow window(dialog, m_entries, m_parent);
    window.exec();
}

} // namespace entry::ui
