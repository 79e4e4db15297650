#pragma once

#include "scoring/groups/GroupGridModel.h"
#include "scoring/groups/GroupSplitter.h"
#include "scoring/groups/GroupWizard.h"
#include "workspace/WorkspaceTab.h"

#include <QObject>
#include <cstdint>
#include <functional>

namespace scoring {

// The Gruppen tab (`TSheetGruppen`): the grid of all entries with their groups, the six buttons
// and the wizard they open. The widget shows what this exposes and forwards its events here.
class GruppenTab : public QObject, public workspace::WorkspaceTab {
    Q_OBJECT
public:
    // Shows the wizard (modal) until it is finished or closed.
    using WizardRunner = std::function<void(GroupWizard&)>;

    GruppenTab(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
               QObject* parent = nullptr);

    GroupSplitter& splitter() { return m_splitter; }
    GroupWizard& wizard() { return m_wizard; }
    GroupGridModel& grid() { return m_grid; }
    void setWizardRunner(WizardRunner runner) { m_runWizard = std::move(runner); }
    // Where the random generator of the qualification ranks takes its seed (the clock).
    void setSeedSource(std::function<std::uint32_t()> source) { m_seed = std::move(source); }

    const GroupSettings& settings() const { return m_settings; }
    bool racesSailed() const { return m_sailed; }
    bool columnVisible(int column) const;
    bool columnEditable(int column) const;

    bool anfangEnabled() const { return m_open && !m_sailed; }
    bool grNeuEnabled() const { return m_open && m_sailed; }
    bool finalEnabled() const { return m_open && m_sailed; }
    bool manualDoneEnabled() const { return m_open && m_settings.manual(); }
    bool randomizeQualiEnabled() const { return m_open && !m_sailed; }
    bool resetEnabled() const { return m_open && !m_sailed; }

    // On the workspace: entering the tab or opening a group reads the state of the group settings
    // and the entries afresh; leaving it recounts the entries per class (a split moved boats
    // between classes); closing the group empties the grid.
    QString caption() const override { return QStringLiteral("Gruppen"); }
    bool leave() override;
    void enter() override;
    void groupOpened() override { enter(); }
    void groupClosed() override { clear(); }
    void clear();

    void BtnAnfangClick();
    void BtnGrNeuClick();
    void BtnFinalClick();
    void BtnManualDoneClick();
    void BtnRandomizeQualiClick();
    void BtnResetClick();
    void tvGridSeGrHeaderClick(int column);

signals:
    // Anything shown on the tab changed.
    void changed();

private:
    void runWizard(GroupWizard::Purpose purpose);
    void editCell(store::RowId row, int column, const QString& text);
    void update();

    store::DataModule& m_dm;
    platform::ErrorReport& m_report;
    GroupSplitter m_splitter;
    GroupGridModel m_grid;
    GroupWizard m_wizard;
    WizardRunner m_runWizard;
    std::function<std::uint32_t()> m_seed;
    GroupSettings m_settings;
    bool m_open = false;
    bool m_sailed = false;
};

} // namespace scoring
