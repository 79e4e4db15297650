#pragma once

#include "ViewTableModel.h"
#include "platform/ErrorReport.h"
#include "results/BulkResults.h"
#include "results/FinishOrder.h"
#include "results/RaceLoader.h"
#include "results/ResultChecks.h"
#include "results/ResultLayout.h"
#include "results/ResultRules.h"
#include "results/ResultSession.h"
#include "results/SailNumberSearch.h"
#include "workspace/MultiClassPresenter.h"
#include "workspace/WorkspaceTab.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
}

namespace entry {

// The Ergebnisse tab: choosing one class or several ("M") and a race, the result grid with its
// order, the entry panel of the current entry, the sail-number search, the DNC/DNA fills, deleting
// results and the input in finishing order. The checks, rank moves, loading and finish order are
// parts of their own; this class coordinates them and keeps what the page shows.
class ErgebnisseTab : public QObject, public workspace::WorkspaceTab {
    Q_OBJECT
public:
    using Panel = ResultPanel;
    using Match = SailNumberSearch::Match;

    ErgebnisseTab(store::DataModule& dm, platform::Prompter& prompter);
    ~ErgebnisseTab() override;

    // workspace::WorkspaceTab
    QString caption() const override { return QStringLiteral("Ergebnisse"); }
    bool leave() override;
    void enter() override;
    void groupOpened() override;
    void groupClosed() override;

    // Class and race.
    const QString& classText() const { return m_classText; }
    const QString& className() const { return m_className; }
    const QString& raceText() const { return m_raceText; }
    bool raceEnabled() const { return m_raceEnabled; }
    bool isReady() const { return m_session.ready; }
    int race() const { return m_session.race; }
    bool isMixed() const { return m_session.mixed; }
    bool groupMode() const { return m_session.groupMode; }
    void EdEKlNrChange(const QString& text);
    void EdEKlNrExit();
    // The class pick list of the class field ("M" and the defined primary classes); choosing a
    // row chooses its class as if it had been typed.
    QStringList classPickList() const;
    void pickClass(const QString& row);
    // "M": the page shows this dialog and calls multiClassAccepted() after OK.
    workspace::MultiClassPresenter& multiClassDialog() { return m_multi; }
    void multiClassAccepted();
    void EdEWfNrChange(const QString& text);
    void EdEWfNrExit();

    // The grid of the chosen classes' entries and the list of the finish-order window.
    ViewTableModel& gridModel() { return *m_grid; }
    ViewTableModel& waitingModel() { return *m_waiting; }
    void selectRow(int gridRow);
    // A click on a column header: the sail number toggles the sail-number order, the result
    // columns the order of the results.
    void sortByColumn(const QString& field);

    // Entry panel.
    const Panel& panel() const { return m_panel; }
    void EdERangChange(const QString& text);
    void EdEDNFChange(const QString& text);
    void EdEDNFExit();
    void EdEWiedGutChange(const QString& text);
    void SpinEdEAnzZFPChange(int count);
    void EdEGestZtChange(const QString& text);
    void EdEIndStartZtChange(const QString& text);
    // Stores the current entry (Enter); false when a check refused it, the input stays.
    bool postResult();
    void cancelResult();
    // The code pick list; choosing a row stores its code.
    static const QStringList& codePickList() { return ResultChecks::codePickList(); }
    void chooseCode(int index);

    // Sail-number search.
    const QString& searchText() const { return m_searchText; }
    void EdESNrChange(const QString& text);
    // Runs the search typed so far (entering a result field, or Enter in the search field).
    // True when an entry was found or taken; with several matches the pick list is to be shown.
    bool searchSailNumber();
    // Enter in the search field: the search runs and the focus moves on to the first result field
    // of the entry found (the place, else the finish time, else the code), as Tab does.
    void EdESNrEnter();
    const std::vector<Match>& searchMatches() const { return m_matches; }
    void chooseSearchMatch(int index);

    // Commands and buttons.
    void BtnDNCClick() { fillCode(QStringLiteral("DNC")); }
    void BtnDNAClick() { fillCode(QStringLiteral("DNA")); }
    void ActErgAllDeleteExecute();
    void ActErgLeDeleteExecute();
    void ActErgZEExecute();
    void ActErgListeExecute();
    bool commandEnabled(const QString& name) const;
    static const QStringList& commandNames();
    void runCommand(const QString& name);
    // The start time dialog of a race (set by the main window).
    void setStartTimeDialog(std::function<void(int race)> dialog) { m_startTimeDialog = std::move(dialog); }
    // After the start time dialog stored new start values and sailed times of the open race.
    void startValuesChanged();

    // Finish-order input.
    bool finishOrderMode() const { return m_session.finishOrder; }
    bool finishOrderWindowVisible() const { return m_session.finishOrder && m_session.ready; }
    void finishOrderClick(int waitingRow);

    // Saving closes and reopens the tables: the open race is remembered and opened again, without
    // the questions of a first opening.
    void rememberRace();
    void restoreRace();
    void rememberSelection() override { rememberRace(); }
    void restoreSelection() override { restoreRace(); }

    // Scores a race again in the group split it was sailed in (set by the main window): called
    // with the race and the chosen group classes while the boats sail in that split.
    void setGroupRaceRescore(std::function<void(int race, const std::vector<int>& classes)> rescore)
    {
        m_groupRaceRescore = std::move(rescore);
    }
    // Before a file command: a race open in an earlier split is scored there when a result
    // changed, the boats return to their current classes and the grid closes (a save opens the
    // race again).
    void finishPendingWork() override;

    // For the batch tool and tests: the parts.
    ResultSession& session() { return m_session; }
    ResultChecks& checks() { return m_checks; }
    ResultRules& rules() { return m_rules; }

signals:
    void changed();
    void focusRequested(const QString& control);
    // The multiple-class dialog is to be shown.
    void multiClassRequested();
    // The search found several entries: show searchMatches().
    void searchPickListRequested();
    void beep();

private:
    bool chooseSingleClass(int number);
    bool openRace(int race, bool reopen);
    void finishGroupMode();
    void loadRace();
    void showGrid();
    // The grid lists no entry (no race open).
    void showNothing();
    // The order keys built again after results changed, the current entry kept.
    void reorder();
    void closeResultEntry();
    void refreshPanel();
    // After a refused store: the panel again, and the focus to the refused field.
    void storeRefused();
    void setField(const QString& field, const QVariant& value);
    void fillCode(const QString& code);
    void setUpColumns();
    void focusAfterStore();
    bool recordWithCode(const QString& sailNumber, const QString& code);
    bool storeFinishCode(store::RowId entry, const QString& code);
    QString firstResultControl() const;

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    platform::ErrorReport m_report;
    ResultSession m_session;
    ResultRules m_rules;
    ResultChecks m_checks;
    RaceLoader m_loader;
    FinishOrder m_finish;
    BulkResults m_bulk;
    SailNumberSearch m_search;
    workspace::MultiClassPresenter m_multi;
    std::unique_ptr<ViewTableModel> m_grid;
    std::unique_ptr<ViewTableModel> m_waiting;
    std::function<void(int)> m_startTimeDialog;
    std::function<void(int, const std::vector<int>&)> m_groupRaceRescore;
    bool m_keepRemembered = false;
    Panel m_panel;
    QString m_classText;
    QString m_className;
    QString m_raceText;
    bool m_raceEnabled = false;
    bool m_classModified = false;
    bool m_raceModified = false;
    QString m_searchText;
    bool m_foundBySearch = false;
    bool m_moveOnAfterChoice = false; // Enter in the search field opened the pick list
    QString m_pendingCode;            // the code typed after a sail number that opened the pick list
    std::vector<Match> m_matches;
    RaceLoader::Order m_order = RaceLoader::Order::Results;
    bool m_descending = false;
    struct Remembered {
        QString classText;
        QString className;
        bool mixed = false;
        bool finishOrder = false;
        int race = 0;
    };
    Remembered m_remembered;
};

} // namespace entry
