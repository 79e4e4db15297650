/*
 * Runs the Finale tab as a small state machine over three flags (planned, take-over pending, fleet
 * final not held), with storage and checks handled by a FinalSeriesPlanner and the entry list by a
 * FinaleGridModel. Parameter edits are open only while planning is checked, a Regatta row exists
 * and no final has been scored. Most handlers end by emitting changed so that the widget re-reads
 * the enabled and checked states. Opening a group loads the stored settings, setUp reconciles them
 * with the controls on entering the tab, and closing a group restores the defaults.
 */
#include "scoring/FinaleTab.h"

#include "store/DataModule.h"

#include <cmath>

namespace scoring {

FinaleTab::FinaleTab(store::DataModule& dm, platform::Prompter& prompter, QObject* parent)
    : QObject(parent)
    , m_dm(dm)
    , m_planner(dm, prompter)
    , m_grid(dm)
{}

bool FinaleTab::planEnabled() const
{
    const store::Table& header = m_dm.table(store::TableId::Regatta);
    return header.isOpen() && !header.rows().empty();
}

bool FinaleTab::finalScored() const
{
    return m_planner.stored().finalScored;
}

bool FinaleTab::editEnabled(FinalEdit edit) const
{
    if (!parametersOpen())
        return false;
    // With one fleet group, the second-group and overall edits stay disabled; with three, Fleet3
    // is enabled too.
    const int groups = m_planner.parameters().fleetGroups;
    switch (edit) {
    case FinalEdit::Fleet2:
    case FinalEdit::FleetOverall:
        return groups >= 2;
    case FinalEdit::Fleet3:
        return groups >= 3;
    default:
        return true;
    }
}

void FinaleTab::CbFinalParamClick(bool checked)
{
    // A click that doesn't change the state, or that comes with no Regatta row, still emits
    // changed so the widget puts the box back to m_planChecked.
    if (checked == m_planChecked || !planEnabled()) {
        emit changed();
        return;
    }
    if (checked) {
        m_grid.sort(FinaleGridModel::Rang, Qt::AscendingOrder);
        // The flags change only when the planner reports success; if the plan or cancel is
        // refused, the box stays as it was.
        if (m_planner.plan()) {
            m_planChecked = true;
            m_takeOverEnabled = true;
        }
    } else if (m_planner.cancel()) {
        m_planChecked = false;
        m_takeOverEnabled = false;
        m_fleetNotHeld = false;
        m_grid.refresh();
    }
    emit changed();
}

void FinaleTab::editChange(FinalEdit edit, double value)
{
    FinalParameters& p = m_planner.parameters();
    // Integer edits are rounded first (7.6 becomes 8) and then clamped to the range of their kind.
    const int whole = static_cast<int>(std::lround(value));
    const FinalParameters before = p;
    switch (edit) {
    case FinalEdit::Race:
        p.finalRace = std::clamp(whole, 0, 15);
        break;
    case FinalEdit::Boats:
        p.finalBoats = std::clamp(whole, 2, 99);
        break;
    case FinalEdit::Multiplier:
        // Steps of 0.5 from 1.0 to 2.0.
        p.multiplier = static_cast<float>(std::clamp(std::round(value * 2.0) / 2.0, 1.0, 2.0));
        break;
    case FinalEdit::Groups:
        p.fleetGroups = std::clamp(whole, 1, 3);
        break;
    default:
        p.setClass(edit, std::max(whole, 0));
        break;
    }
    // Take-over is re-enabled only by a real change while planned; entering the same value again
    // leaves it as it was.
    if (m_planChecked && !(p == before))
        m_takeOverEnabled = true;
    emit changed();
}

void FinaleTab::editExit(FinalEdit edit)
{
    if (!editEnabled(edit))
        return;
    if (edit == FinalEdit::Boats) {
        m_planner.checkBoatsEdit();
        return;
    }
    if (m_planner.parameters().classOf(edit) == 0)
        return;
    // A refused class sends the focus back to that edit by its object name.
    if (!m_planner.checkClassEdit(edit)) {
        emit changed();
        emit focusEdit(finalEditName(edit));
    }
}

void FinaleTab::BtnFinalUebernehmenClick()
{
    if (!takeOverEnabled())
        return;
    const auto missing = m_planner.takeOver();
    // No value means nothing changes besides changed. An empty list means success, so the grid is
    // put in rank order and read again. Otherwise the first missing edit gets the focus.
    if (missing && missing->empty()) {
        m_takeOverEnabled = false;
        m_grid.sort(FinaleGridModel::Rang, Qt::AscendingOrder);
        m_grid.refresh();
    } else if (missing) {
        emit focusEdit(finalEditName(missing->front()));
    }
    emit changed();
}

void FinaleTab::BtnFinalAbbrClick()
{
    if (!resetEnabled())
        return;
    // Take-over is cleared first, then the uncheck path cancels the planning through the planner
    // and reads the grid again if that succeeds.
    m_takeOverEnabled = false;
    CbFinalParamClick(false);
}

void FinaleTab::BtnFinalHilfeClick()
{
    m_planner.showHelp();
}

void FinaleTab::ChBoxFinalFlotteClick(bool checked)
{
    if (!fleetBoxEnabled() || checked == m_fleetNotHeld) {
        emit changed();
        return;
    }
    m_fleetNotHeld = checked;
    m_planner.setFleetFinalNotHeld(checked);
    emit changed();
}

void FinaleTab::loadFromStore()
{
    const store::FinalSeriesSettings fs = m_planner.stored();
    // A scored final counts as planned even without the planned flag, so its parameters load and
    // the edits lock.
    m_planChecked = fs.planned || fs.finalScored;
    if (m_planChecked)
        m_planner.loadStored();
    else
        m_planner.parameters() = FinalSeriesPlanner::defaults();
    m_fleetNotHeld = fs.fleetFinalNotHeld;
    m_takeOverEnabled = false;
}

void FinaleTab::setUp()
{
    const store::FinalSeriesSettings fs = m_planner.stored();
    // A final scored meanwhile, or a planning taken over or undone elsewhere, wins over the edits;
    // edits in progress stay as the user left them.
    if (fs.finalScored || fs.planned != m_planChecked)
        loadFromStore();
    // The fleet box always follows the store, even when the edits are kept.
    m_fleetNotHeld = fs.fleetFinalNotHeld;
    m_grid.refresh();
    emit changed();
}

void FinaleTab::groupOpened()
{
    // Without a source, the qualification class is 0. It is set before loadFromStore reads the
    // stored settings.
    m_planner.setQualificationClass(m_qualificationClass ? m_qualificationClass() : 0);
    loadFromStore();
    m_grid.sort(FinaleGridModel::Rang, Qt::AscendingOrder);
    m_grid.refresh();
    emit changed();
}

void FinaleTab::groupClosed()
{
    m_planChecked = false;
    m_takeOverEnabled = false;
    m_fleetNotHeld = false;
    m_planner.parameters() = FinalSeriesPlanner::defaults();
    m_grid.clear();
    emit changed();
}

} // namespace scoring
