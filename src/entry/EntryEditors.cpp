#include "EntryEditors.h"

#include "KlassenPage.h"
#include "SeglerPage.h"
#include "store/DataModule.h"

namespace entry::ui {

namespace {

// Lets the workspace own its hooks while the presenter stays with the editors.
class ForwardingTab : public WorkspaceTab {
public:
    explicit ForwardingTab(WorkspaceTab& tab)
        : m_tab(tab)
    {}
    QString caption() const override { return m_tab.caption(); }
    bool leave() override { return m_tab.leave(); }
    void enter() override { m_tab.enter(); }
    void groupOpened() override { m_tab.groupOpened(); }
    void groupClosed() override { m_tab.groupClosed(); }
    void optionsChanged() override { m_tab.optionsChanged(); }

private:
    WorkspaceTab& m_tab;
};

} // namespace

EntryEditors::EntryEditors(store::DataModule& dm, platform::Prompter& prompter, QWidget* window)
    : m_dm(dm)
    , m_classRules(dm, prompter)
    , m_entryRules(dm, prompter)
    , m_dialogs(dm.Segler().def(), window)
    , m_klassen(dm, prompter, m_classRules)
    , m_segler(dm, prompter, m_entryRules, &m_dialogs)
{
    // The entry panel follows the classes whenever they are reloaded.
    QObject::connect(&m_klassen, &KlassenTab::classesReloaded, &m_segler, &SeglerTab::relayout);
}

EntryEditors::~EntryEditors() = default;

KlassenPage* EntryEditors::createKlassenPage(QWidget* parent)
{
    return new KlassenPage(m_klassen, m_dm, parent);
}

SeglerPage* EntryEditors::createSeglerPage(QWidget* parent)
{
    return new SeglerPage(m_segler, m_dm, parent);
}

std::unique_ptr<WorkspaceTab> EntryEditors::tabRules(WorkspaceTab& presenter)
{
    return std::make_unique<ForwardingTab>(presenter);
}

} // namespace entry::ui
