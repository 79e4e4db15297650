/*
 * Carries out what leaving a tab requires of the store when no editor handles that tab. leave()
 * switches on the tab id: it posts the open edits of the tab's views, reloads the class settings
 * or recounts the entries, or clears the index name of the Clubs or Boote table. Its result tells
 * whether the tab may be left.
 */
#include "BuiltInTab.h"

#include "platform/ErrorReport.h"
#include "platform/ErrorSteps.h"
#include "store/DataModule.h"

namespace shell {

BuiltInTab::BuiltInTab(TabId id, store::DataModule& dm, platform::ErrorReport& report)
    : m_id(id)
    , m_dm(dm)
    , m_report(report)
{}

bool BuiltInTab::post(const char* viewName)
{
    store::View& view = m_dm.view(QString::fromLatin1(viewName));
    // A view that is not editing has nothing to post and counts as stored. Otherwise stored
    // becomes true only when view.post() runs under the guard and returns true.
    if (!view.isEditing())
        return true;
    bool stored = false;
    m_report.guard(platform::errorstep::kPostEdits, [&] { stored = view.post(); });
    return stored;
}

bool BuiltInTab::leave()
{
    switch (m_id) {
    case TabId::Klassen: {
        if (!post("Klassen"))
            return false;
        // The class settings are read from Klass only after the Klassen edits are posted, so they
        // see the stored rows; the Regatta view is posted last and decides the result.
        m_dm.classSettings().load(m_dm.Klass());
        return post("Regatta");
    }
    case TabId::Segler:
        if (!post("Segler"))
            return false;
        m_report.guard(platform::errorstep::kPostEdits, [&] { m_dm.recountEntries(); });
        return true;
    case TabId::Ergebnisse:
        return post("Seg");
    case TabId::Gruppen:
        m_report.guard(platform::errorstep::kPostEdits, [&] { m_dm.recountEntries(); });
        return true;
    case TabId::Clubs:
        if (m_dm.Clubs().isActive())
            m_dm.Clubs().setIndexName(QString());
        return true;
    case TabId::Boote:
        if (m_dm.Boote().isActive())
            m_dm.Boote().setIndexName(QString());
        return true;
    default:
        return true;
    }
}

} // namespace shell
