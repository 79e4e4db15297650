#pragma once

#include "QtLookupDialogs.h"
#include "entry/ClassRules.h"
#include "entry/EntryRules.h"
#include "entry/KlassenTab.h"
#include "entry/SeglerTab.h"

#include <memory>

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
}

namespace entry::ui {

class KlassenPage;
class SeglerPage;

// The editors of the Klassen and Segler tabs with the rules and look-up windows they share. The
// main window puts the pages into its tabs and plugs the tab rules (tabRules()) into its
// workspace; this object must outlive both.
class EntryEditors {
public:
    EntryEditors(store::DataModule& dm, platform::Prompter& prompter, QWidget* window = nullptr);
    ~EntryEditors();

    KlassenTab& klassen() { return m_klassen; }
    SeglerTab& segler() { return m_segler; }
    ClassRules& classRules() { return m_classRules; }
    EntryRules& entryRules() { return m_entryRules; }

    // New pages on the presenters; the caller owns them.
    KlassenPage* createKlassenPage(QWidget* parent = nullptr);
    SeglerPage* createSeglerPage(QWidget* parent = nullptr);
    // The tab-switch rules of a presenter, to be owned by the workspace (they forward to it).
    static std::unique_ptr<WorkspaceTab> tabRules(WorkspaceTab& presenter);

private:
    store::DataModule& m_dm;
    ClassRules m_classRules;
    EntryRules m_entryRules;
    QtLookupDialogs m_dialogs;
    KlassenTab m_klassen;
    SeglerTab m_segler;
};

} // namespace entry::ui
