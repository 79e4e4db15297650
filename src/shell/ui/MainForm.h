#pragma once

#include "shell/MainPresenter.h"
#include "shell/OptionsPresenter.h"
#include "shell/TabId.h"
#include "shell/UserPathPresenter.h"

#include <QMainWindow>
#include <memory>
#include <vector>

class QPrinter;

namespace entry {
class WorkspaceTab;
class ProtocolRules;
class WfProtokollTab;
} // namespace entry
namespace scoring {
class FinaleTab;
class WertungTab;
class GruppenTab;
} // namespace scoring
namespace output {
class DruckenTab;
}
namespace output::print {
class PrintedReports;
}
namespace output::ui {
class QtPageOutput;
}
namespace entry {
class MasterDatabases;
class MasterFileTab;
class StammTab;
class ErgebnisseTab;
class ImportPresenter;
class StartTimeDialog;
} // namespace entry
namespace entry::ui {
class EntryEditors;
class QtImportView;
} // namespace entry::ui
namespace platform {
class Clock;
}

namespace shell::ui {

class ActionSet;
class OptionsDialog;
class StatusLine;
class UserPathDialog;
class WindowPlacements;
class WorkspaceView;

// `TMainForm`: the frame with menus, toolbar and status line around the workspace. It owns the
// shell's dialogs and maps the presenter onto them; the rules live in the presenters.
class MainForm : public QMainWindow {
    Q_OBJECT
public:
    MainForm(MainPresenter& presenter, const platform::Clock& clock, QWidget* parent = nullptr);
    ~MainForm() override;

    // Puts an editor into its tab: the presenter's rules run on every switch, the page shows in
    // the tab. The form keeps both. The page finds the commands it serves by their names
    // (findChild<QAction*>) and keeps their enabled state itself.
    void installTab(TabId id, std::unique_ptr<entry::WorkspaceTab> presenter, QWidget* page);

    MainPresenter& presenter() { return m_presenter; }
    OptionsPresenter& options() { return m_options; }
    ActionSet& actions() { return *m_actions; }
    WorkspaceView& workspaceView() { return *m_workspace; }
    OptionsDialog& optionsDialog();
    QPrinter& printer();
    scoring::WertungTab& wertung() { return *m_wertung; }
    scoring::GruppenTab& gruppen() { return *m_gruppen; }
    scoring::FinaleTab& finale() { return *m_finale; }
    entry::ui::EntryEditors& entryEditors() { return *m_entry; }
    entry::ImportPresenter& entryImport() { return *m_import; }
    entry::ui::QtImportView& entryImportView() { return *m_importView; }

    // Shows the resolution message on a screen of 640 pixels width.
    void checkScreen();
    // Puts the window where it was at the last quit (maximized the first time).
    void restorePlacement();
    // Applies the presenter's state: enabled actions, title, remark panel.
    void refresh();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void registerCommands();
    void installWertung();
    void installGruppen();
    void installDrucken();
    void openKangarooStart();
    void installFinale(const platform::Clock& clock);
    void installEntryEditors();
    void installMasterTabs();
    void installErgebnisse();
    void installProtocol();
    void installImport();
    void applyCurrentFactor(const QString& text);
    void openOptions(std::optional<OptionsPresenter::Page> page);

    MainPresenter& m_presenter;
    OptionsPresenter m_options;
    UserPathPresenter m_userPath;
    ActionSet* m_actions;
    WorkspaceView* m_workspace;
    StatusLine* m_status;
    WindowPlacements* m_placements;
    OptionsDialog* m_optionsDialog = nullptr;
    UserPathDialog* m_userPathDialog = nullptr;
    class ChangeLogWindow* m_changeLogWindow = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<scoring::WertungTab> m_wertung;
    std::unique_ptr<scoring::GruppenTab> m_gruppen;
    std::unique_ptr<scoring::FinaleTab> m_finale;
    std::unique_ptr<output::DruckenTab> m_drucken;
    std::unique_ptr<output::ui::QtPageOutput> m_pageOutput;
    std::unique_ptr<output::print::PrintedReports> m_printedReports;
    std::unique_ptr<entry::ui::EntryEditors> m_entry;
    std::unique_ptr<entry::MasterDatabases> m_masters;
    std::unique_ptr<entry::MasterFileTab> m_clubsTab;
    std::unique_ptr<entry::MasterFileTab> m_booteTab;
    std::unique_ptr<entry::StammTab> m_stammTab;
    std::unique_ptr<entry::ImportPresenter> m_import;
    std::unique_ptr<entry::ui::QtImportView> m_importView;
    std::unique_ptr<entry::ErgebnisseTab> m_ergebnisse;
    std::unique_ptr<entry::StartTimeDialog> m_startTimes;
    std::unique_ptr<entry::ProtocolRules> m_protocolRules;
    std::unique_ptr<entry::WfProtokollTab> m_protocol;
    std::vector<std::pair<TabId, std::unique_ptr<entry::WorkspaceTab>>> m_tabs;
};

} // namespace shell::ui
