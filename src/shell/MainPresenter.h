#pragma once

#include "ActionCatalog.h"
#include "ChangeLogPresenter.h"
#include "MainSettings.h"
#include "RemarkPresenter.h"
#include "SettingsLocator.h"
#include "Workspace.h"
#include "platform/ErrorReport.h"
#include "platform/Progress.h"
#include "store/CsvExchange.h"
#include "store/DataModule.h"
#include "store/FileGroup.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Prompter;
class FileDialogs;
class Launcher;
} // namespace platform

namespace shell {

class SettingsStorage;

// The ports the shell works through.
struct ShellPorts {
    platform::Prompter& prompter;
    platform::FileDialogs& dialogs;
    platform::Launcher& launcher;
    SettingsStorage& storage;
};

// Where the program is.
struct ProgramInfo {
    QString folder;   // the executable's folder (help file, sample data)
    QString fileName; // the executable's file name
    QString home;     // the program's folder, or the user's configuration folder where that is not writable
};

// What the main window shows: which commands and menus are enabled, the title, and what the
// commands do. Widget-free; the main window maps it onto its actions and forwards the user's
// commands to trigger().
//
// Later parts of the program add to it without changing it: a command by setCommand(), a tab by
// Workspace::setTab() (the tab then hears of the group's life cycle), and what else must happen
// around the group's life cycle through extensions().
class MainPresenter : public QObject, public store::GroupHooks {
    Q_OBJECT
public:
    static const QString kCaption; // "Luvora Version 4.6a"
    // The user guide: one page per chapter in the data folder's "Hilfe".
    static const QString kHelpFile; // "Hilfe/index.html"

    // The work of other parts around the group and the program's end.
    // The tabs hear of the group's life cycle through the workspace (WorkspaceTab); these are the
    // parts that are no tab.
    struct Extensions {
        // The window's part of finishing pending work (typing not yet handed over), run before the tabs'.
        std::function<void()> finishPendingWork;
        std::vector<std::function<void()>> resetGroupState;
        std::function<void()> reopenMasters;
        std::function<void()> closeMasters;
        std::function<void()> hideFinishOrderWindow;
        std::function<void(bool)> waitCursor;
        // The print selection of the Drucken tab, started by "Drucken" once the tab is shown.
        std::function<void()> startPrintSelection;
        // Each writes what it keeps into the settings before they are saved at quit.
        std::vector<std::function<void(MainSettings&)>> atQuit;
    };

    MainPresenter(ShellPorts ports, ProgramInfo program);
    ~MainPresenter() override;

    // Finds the settings folder and reads the settings (the start-up of the workspace).
    void start();
    // Once the main window shows: untitled work a crash left behind is offered for recovery.
    void offerUntitledWork();

    store::DataModule& dataModule() { return m_dm; }
    store::FileGroup& fileGroup() { return *m_group; }
    Workspace& workspace() { return m_workspace; }
    MainSettings& settings() { return m_settings; }
    SettingsLocation& location() { return m_location; }
    const ProgramInfo& program() const { return m_program; }
    // The folder of the shipped sample data and user guide: the program's folder unless set.
    const QString& dataFolder() const { return m_dataFolder; }
    void setDataFolder(const QString& folder);
    RemarkPresenter& remark() { return m_remark; }
    ChangeLogPresenter& changeLog() { return m_changeLog; }
    store::CsvExchange& csvExchange() { return m_csv; }
    platform::ErrorReport& errorReport() { return m_report; }
    platform::Prompter& prompter() { return m_ports.prompter; }
    platform::FileDialogs& dialogs() { return m_ports.dialogs; }
    platform::Launcher& launcher() { return m_ports.launcher; }
    SettingsStorage& storage() { return m_ports.storage; }
    Extensions& extensions() { return m_ext; }
    // Where long work (CSV exchange, entry import, lists of many classes) shows how far it has come;
    // nowhere until the window gives its progress box.
    platform::Progress& progress() { return *m_progress; }
    void setProgress(platform::Progress& progress);

    // Enabled state of a command; nullopt for commands of a tab that has its own presenter,
    // which keeps them itself.
    std::optional<bool> actionEnabled(const QString& name);
    // Items of "Bearbeiten" are visible on their own tab only.
    bool actionVisible(const QString& name) const;
    bool menuEnabled(Menu menu) const;
    QString windowTitle() const;

    // Runs a command by its action name. A command nobody provides yet says so.
    void trigger(const QString& name);
    void setCommand(const QString& name, std::function<void()> command);
    bool hasCommand(const QString& name) const { return m_commands.contains(name); }

    // Opens the user guide at the chapter of the tab that is shown.
    void showHelp();
    // The guide's page of a tab ("regattatag.html" for Ergebnisse, ...); "index.html" without a group.
    QString helpPage() const;
    // Opens the group named on the command line as "Öffnen..." opens the chosen file (locking it,
    // offering to recover it); a file that is no regatta file group is refused with a message.
    bool openGroupFile(const QString& path);
    // The quit sequence; true when the program may end.
    bool requestQuit();
    // Writes the folders and what the extensions keep into the settings file.
    void saveSettingsAtQuit();

    // store::GroupHooks
    void finishPendingWork() override;
    void resetGroupState() override;
    void reopenMasters() override;
    void groupOpened() override;
    void groupClosed() override;
    void rememberSelections() override;
    void restoreSelections() override;
    void hideFinishOrderWindow() override;
    void setWaitCursor(bool on) override;

signals:
    // Something that the enabled states or the title depend on has changed.
    void stateChanged();

private:
    void registerFileCommands();
    void print();
    void importCsv();
    void fillNewRegatta(store::View& header);
    std::optional<bool> tabDefault(const ActionSpec& spec);

    ShellPorts m_ports;
    ProgramInfo m_program;
    QString m_dataFolder;
    store::DataModule m_dm;
    platform::ErrorReport m_report;
    std::unique_ptr<store::FileGroup> m_group;
    Workspace m_workspace;
    SettingsLocation m_location;
    MainSettings m_settings;
    RemarkPresenter m_remark;
    ChangeLogPresenter m_changeLog;
    store::CsvExchange m_csv;
    Extensions m_ext;
    QHash<QString, std::function<void()>> m_commands;
    platform::NoProgress m_quiet;
    platform::Progress* m_progress = &m_quiet;
};

} // namespace shell
