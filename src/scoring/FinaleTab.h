#pragma once

#include "scoring/FinalSeriesPlanner.h"
#include "scoring/FinaleGridModel.h"
#include "workspace/WorkspaceTab.h"

#include <QObject>
#include <functional>

namespace scoring {

// The Finale tab: the planning box CbFinalParam, the parameter edits, "Übernehmen",
// "Zurücksetzen", the fleet-final box, "Hilfe" and the grid of the entries. It keeps the tab's
// state (not planned, planned, taken over, final scored) and decides what is enabled; the widget
// shows it and forwards its events here.
class FinaleTab : public QObject, public workspace::WorkspaceTab {
    Q_OBJECT
public:
    FinaleTab(store::DataModule& dm, platform::Prompter& prompter, QObject* parent = nullptr);

    FinalSeriesPlanner& planner() { return m_planner; }
    FinaleGridModel& grid() { return m_grid; }
    const FinalParameters& parameters() const { return m_planner.parameters(); }

    // CbFinalParam.
    bool planChecked() const { return m_planChecked; }
    bool planEnabled() const;
    void CbFinalParamClick(bool checked);

    // The parameter edits: a change of the value, and leaving the edit.
    bool editEnabled(FinalEdit edit) const;
    void editChange(FinalEdit edit, double value);
    void editExit(FinalEdit edit);

    // BtnFinalUebernehmen, BtnFinalAbbr, BtnFinalHilfe.
    bool takeOverEnabled() const { return m_takeOverEnabled && parametersOpen(); }
    bool resetEnabled() const { return m_planChecked && planEnabled(); }
    void BtnFinalUebernehmenClick();
    void BtnFinalAbbrClick();
    void BtnFinalHilfeClick();

    // ChBoxFinalFlotte: editable once the final race has been scored.
    bool fleetBoxChecked() const { return m_fleetNotHeld; }
    bool fleetBoxEnabled() const { return finalScored(); }
    void ChBoxFinalFlotteClick(bool checked);

    bool finalScored() const;

    // Entering the tab: the controls follow the stored state (a final race scored meanwhile locks
    // the parameters); the grid is read again.
    void setUp();
    // Where an opened group's qualification class is read (the settings file); none gives 0.
    void setQualificationClassSource(std::function<int()> source) { m_qualificationClass = std::move(source); }

    // On the workspace: entering the tab sets the controls up, opening a group reads the settings of
    // its final series, closing one resets the controls.
    QString caption() const override { return QStringLiteral("Finale"); }
    void enter() override { setUp(); }
    void groupOpened() override;
    void groupClosed() override;

signals:
    void changed();
    // The edit with this object name should take the focus.
    void focusEdit(const QString& name);

private:
    bool parametersOpen() const { return m_planChecked && planEnabled() && !finalScored(); }
    void loadFromStore();

    store::DataModule& m_dm;
    FinalSeriesPlanner m_planner;
    FinaleGridModel m_grid;
    bool m_planChecked = false;
    bool m_takeOverEnabled = false;
    bool m_fleetNotHeld = false;
    std::function<int()> m_qualificationClass;
};

} // namespace scoring
