#pragma once

#include "ClassRules.h"
#include "EntryRules.h"
#include "KlassenTab.h"
#include "SeglerTab.h"

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
}

namespace entry {

class LookupDialogs;

// The editors of the Klassen and Segler tabs with the rules they share: the Segler tab follows
// the classes whenever the Klassen tab reloads them. The look-up windows come from the caller
// (the window program's, or none for the batch tool and the tests) and must outlive the editors.
class EntryEditors {
public:
    EntryEditors(store::DataModule& dm, platform::Prompter& prompter, LookupDialogs* dialogs = nullptr);
    ~EntryEditors();

    KlassenTab& klassen() { return m_klassen; }
    SeglerTab& segler() { return m_segler; }
    ClassRules& classRules() { return m_classRules; }
    EntryRules& entryRules() { return m_entryRules; }

private:
    ClassRules m_classRules;
    EntryRules m_entryRules;
    KlassenTab m_klassen;
    SeglerTab m_segler;
};

} // namespace entry
