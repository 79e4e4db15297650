#include "EntryEditors.h"

#include "store/DataModule.h"

namespace entry {

EntryEditors::EntryEditors(store::DataModule& dm, platform::Prompter& prompter, LookupDialogs* dialogs)
    : m_classRules(dm, prompter)
    , m_entryRules(dm, prompter)
    , m_klassen(dm, prompter, m_classRules)
    , m_segler(dm, prompter, m_entryRules, dialogs)
{
    // The entry panel follows the classes whenever they are reloaded.
    QObject::connect(&m_klassen, &KlassenTab::classesReloaded, &m_segler, &SeglerTab::relayout);
}

EntryEditors::~EntryEditors() = default;

} // namespace entry
