#pragma once

#include "shell/MainPresenter.h"
#include "shell/OptionsPresenter.h"
#include "shell/PresenterSet.h"
#include "shell/TabId.h"
#include "shell/UserPathPresenter.h"

#include <QMainWindow>
#include <memory>
#include <vector>

class QPrinter;

namespace workspace {
class WorkspaceTab;
}

namespace entry::ui {
class QtImportView;
class QtLookupDialogs;
} // namespace entry::ui
namespace output::ui {
class QtPageOutput;
}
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

    // Puts a page into its tab (the presenter is plugged into the workspace by the presenter set).
    // The page finds the commands it serves by their names (findChild<QAction*>) and keeps their
    // enabled state itself.
    void installPage(TabId id, QWidget* page);
    // Puts a presenter of the caller's own with its page into a tab, in place of the set's (a test
    // plugs in a tab that refuses to be left). The form keeps both.
    void installTab(TabId id, std::unique_ptr<workspace::WorkspaceTab> presenter, QWidget* page);

    MainPresenter& presenter() { return m_presenter; }
    OptionsPresenter& options() { return m_options; }
    ActionSet& actions() { return *m_actions; }
    WorkspaceView& workspaceView() { return *m_workspace; }
    OptionsDialog& optionsDialog();
    QPrinter& printer();
    // The presenters of the tabs, as the window program wires them.
    PresenterSet& presenters() { return *m_presenters; }
    scoring::WertungTab& wertung() { return m_presenters->wertung(); }
    scoring::BerechnungPane& berechnung() { return m_presenters->berechnung(); }
    scoring::GruppenTab& gruppen() { return m_presenters->gruppen(); }
    scoring::FinaleTab& finale() { return m_presenters->finale(); }
    entry::EntryEditors& entryEditors() { return m_presenters->entryEditors(); }
    entry::ImportPresenter& entryImport() { return m_presenters->entryImport(); }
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
    void showPreviewsHere();
    void installScoringPages();
    void installEntryPages();
    void installMasterPages();
    void installErgebnissePage();
    void installImportView();
    void openKangarooStart();
    void openOptions(std::optional<OptionsPresenter::Page> page);
    // Runs a command of a page while the page is there.
    template <class Page> void forwardCommands(Page* page, const QStringList& names);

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
    std::unique_ptr<output::ui::QtPageOutput> m_pageOutput;
    std::unique_ptr<entry::ui::QtLookupDialogs> m_lookups;
    std::unique_ptr<PresenterSet> m_presenters;
    std::unique_ptr<entry::ui::QtImportView> m_importView;
    std::vector<std::unique_ptr<workspace::WorkspaceTab>> m_ownTabs;
};

} // namespace shell::ui
