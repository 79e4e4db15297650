#pragma once

#include <QString>
#include <functional>

namespace entry {

class ClubSearch;
class BoatSearch;
class AddressDialog;

// Where a club or boat-type choice goes: the fields of one person or the boat fields of the
// current entry, or two cells of the entry grid.
struct LookupTarget {
    std::function<void(const QString& name, const QString& number)> write;
    std::function<void()> store; // stores the entry (or crew row) after a choice
};

// Shows the modal selection and address windows. The window drives the presenter it is given and
// returns when it is closed.
class LookupDialogs {
public:
    virtual ~LookupDialogs() = default;
    virtual void showClubSearch(ClubSearch& search) = 0;
    virtual void showBoatSearch(BoatSearch& search) = 0;
    virtual void showAddress(AddressDialog& dialog) = 0;
};

} // namespace entry
