/*
 * Ties the Gruppen tab's grid, splitter and wizard together: the buttons start the wizard for a
 * purpose or call the splitter directly. After each action the grid is reloaded and update()
 * re-reads whether a group is open, the stored settings and whether races were sailed, then emits
 * changed(). Column visibility, editability and button enablement all follow from those three
 * cached values.
 */
#include "scoring/groups/GruppenTab.h"

#include "platform/ErrorReport.h"
#include "store/DataModule.h"

#include <chrono>

namespace scoring {

namespace {
constexpr int kRecountStep = 173;
}

GruppenTab::GruppenTab(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
                       QObject* parent)
    : QObject(parent)
    , m_dm(dm)
    , m_report(report)
    , m_splitter(dm, prompter, report)
    , m_grid(dm)
    , m_wizard(m_splitter, [this] { return m_grid.rows(); })
    , m_seed([] { return static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()); })
{
    m_grid.setEditable([this](int column) { return columnEditable(column); });
    m_grid.setEditor([this](store::RowId row, int column, const QString& text) { editCell(row, column, text); });
}

bool GruppenTab::columnVisible(int column) const
{
    switch (column) {
    case GroupGridModel::Quali:
        // Exactly one of Quali and Rang is shown: Quali before races are sailed, Rang afterwards.
        return !m_sailed;
    case GroupGridModel::Rang:
        return m_sailed;
    case GroupGridModel::Gruppe:
        return m_settings.fixedGroups();
    default:
        return column >= 0 && column < GroupGridModel::ColumnCount;
    }
}

bool GruppenTab::columnEditable(int column) const
{
    // Nothing is editable while no group is open, whatever the column.
    if (!m_open)
        return false;
    switch (column) {
    case GroupGridModel::Quali:
        return !m_sailed;
    case GroupGridModel::Gruppe:
        return m_settings.fixedGroups();
    case GroupGridModel::PKl:
        // P-Kl is editable only for these three kinds.
        return m_settings.kind == groupkind::Changing || m_settings.kind == groupkind::Final ||
               m_settings.kind == groupkind::ChangingManual;
    default:
        return false;
    }
}

void GruppenTab::update()
{
    m_open = m_dm.SeGr().isActive();
    m_settings = m_splitter.settings();
    // Sailed races count only while a group is open, so a closed group enables none of the
    // buttons.
    m_sailed = m_open && m_splitter.racesSailed();
    emit changed();
}

bool GruppenTab::leave()
{
    // Leaving is never blocked: true is returned whatever the guarded recount does.
    m_report.guard(kRecountStep, [&] { m_dm.recountEntries(); });
    return true;
}

void GruppenTab::enter()
{
    // The filter is switched off so the grid shows every entry.
    m_dm.SeGr().setFiltered(false);
    m_grid.reload();
    update();
}

void GruppenTab::clear()
{
    m_grid.reload();
    update();
}

void GruppenTab::runWizard(GroupWizard::Purpose purpose)
{
    // The wizard is shown only when start()'s checks pass and a runner is set; the grid is
    // reloaded either way, since a finished wizard may have moved boats.
    if (m_wizard.start(purpose) && m_runWizard)
        m_runWizard(m_wizard);
    m_grid.reload();
    update();
}

void GruppenTab::BtnAnfangClick()
{
    runWizard(GroupWizard::Purpose::FirstSplit);
}

void GruppenTab::BtnGrNeuClick()
{
    runWizard(GroupWizard::Purpose::NewSplit);
}

void GruppenTab::BtnFinalClick()
{
    runWizard(GroupWizard::Purpose::FinalRuns);
}

void GruppenTab::BtnManualDoneClick()
{
    m_splitter.endManual(m_grid.rows());
    m_grid.reload();
    update();
}

void GruppenTab::BtnRandomizeQualiClick()
{
    // With no seed source the seed is 0, so the draw repeats.
    m_splitter.fillRandomQualification(m_grid.rows(), m_seed ? m_seed() : 0);
    m_grid.reload();
    update();
}

void GruppenTab::BtnResetClick()
{
    m_splitter.reset(m_grid.rows());
    m_grid.reload();
    update();
}

void GruppenTab::tvGridSeGrHeaderClick(int column)
{
    m_grid.sortBy(column);
}

void GruppenTab::editCell(store::RowId row, int column, const QString& text)
{
    switch (column) {
    case GroupGridModel::Quali:
        m_splitter.editQualification(row, text);
        break;
    case GroupGridModel::Gruppe:
        m_splitter.editGroupLetter(row, text);
        break;
    case GroupGridModel::PKl:
        m_splitter.editPrimaryClass(row, text);
        break;
    default:
        // Edits to other columns are dropped and do not trigger update().
        return;
    }
    // Only the tab state is read again here; the grid is not reloaded.
    update();
}

} // namespace scoring
