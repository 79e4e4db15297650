#pragma once

#include <QString>
#include <functional>

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
class View;
} // namespace store

namespace entry {

class LookupDialogs;
struct EntryControl;

// The look-ups of the entry panel in the clubs and boat-types databases: the DSV number of a club
// and the club of a DSV number, the yardstick of a boat type, and the search windows that open
// where the databases give no single answer (double clicks open them directly), and the address
// window. Without look-up windows (the batch tool, tests) only the direct look-ups run.
class EntryLookups {
public:
    // storeEntry stores the current entry; ensureEditing puts the view of a control into edit.
    EntryLookups(store::DataModule& dm, platform::Prompter& prompter, LookupDialogs* dialogs,
                 std::function<bool()> storeEntry, std::function<bool(const EntryControl&)> ensureEditing);

    // "Yardstick immer einsteuern ?" of the program settings.
    void setAlwaysYardstick(bool on) { m_alwaysYardstick = on; }
    bool alwaysYardstick() const { return m_alwaysYardstick; }

    // Each look-up and window returns false when it did not run (nothing is edited, no windows):
    // the panel need not be shown again then.

    // The DSV number of the club typed for a person (1 helmsman, 2..6 crew); the entry (or crew
    // row) is stored afterwards when storeAfter is set.
    bool club(int person, bool storeAfter);
    // The club of a typed DSV number. Unlike the others, false only when the number is not in the
    // clubs file: the fields are emptied and the DSV field should take the focus.
    bool dsv(int person);
    // The yardstick of the typed boat type, for classes that sail on time (or always, by the setting).
    bool boat(bool storeAfter);

    bool openClubList(int person);
    bool openBoatList();
    bool openAddress();

    bool suppressDsv() const;

private:
    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    LookupDialogs* m_dialogs;
    std::function<bool()> m_storeEntry;
    std::function<bool(const EntryControl&)> m_ensureEditing;
    bool m_alwaysYardstick = false;
    bool m_autoActivateBoats = true;
};

// The view a control of the panel edits: the crew row for crew members 4 to 6, else the entry.
store::View& viewFor(store::DataModule& dm, const EntryControl& c);

} // namespace entry
