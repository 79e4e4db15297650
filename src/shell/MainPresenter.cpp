/*
 * Drives the main window without widgets. It owns the data module, the file group, the workspace
 * of tabs, the settings and the remark, change log and CSV presenters, and it answers the window's
 * questions about enabled states, title and help page. Commands are named callbacks in a table
 * that trigger() runs. Group, data module, workspace and change log signals all lead to
 * stateChanged, which makes the window refresh. The file group calls back through the GroupHooks
 * overrides, which pass each step on to the workspace and to the extension callbacks that other
 * parts fill in.
 */
#include "MainPresenter.h"

#include "PathText.h"
#include "SettingsStorage.h"
#include "platform/ErrorSteps.h"
#include "platform/Launcher.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace shell {

const QString MainPresenter::kCaption = QStringLiteral("Luvora Version 4.6a");
const QString MainPresenter::kHelpFile = QStringLiteral("Hilfe/index.html");

// Members are built in their declaration order in the header, which puts the data module and the
// error report before the file group and the presenters that take them by reference. Reordering
// those declarations would hand these a not yet built object. The settings start without a path
// until start().
MainPresenter::MainPresenter(ShellPorts ports, ProgramInfo program)
    : m_ports(ports)
    , m_program(std::move(program))
    , m_report(ports.prompter)
    , m_group(std::make_unique<store::FileGroup>(m_dm, ports.prompter, ports.dialogs, m_report, this))
    , m_workspace(m_dm, m_report)
    , m_settings(ports.storage, QString())
    , m_remark(m_dm, ports.prompter)
    , m_changeLog(m_dm, ports.prompter, ports.dialogs)
    , m_csv(m_dm, ports.prompter, ports.dialogs, m_report)
{
    // Both folders are kept in folder form because showHelp appends the help file's relative path
    // straight to the data folder. An empty home falls back to the program folder.
    m_program.folder = pathtext::asFolder(m_program.folder);
    m_program.home = pathtext::asFolder(m_program.home.isEmpty() ? m_program.folder : m_program.home);
    m_dataFolder = m_program.folder;
    m_group->setNewRegattaDefaults([this](store::View& header) { fillNewRegatta(header); });
    connect(m_group.get(), &store::FileGroup::titleChanged, this, &MainPresenter::stateChanged);
    connect(m_group.get(), &store::FileGroup::openChanged, this, &MainPresenter::stateChanged);
    connect(&m_dm, &store::DataModule::modifiedChanged, this, &MainPresenter::stateChanged);
    connect(&m_workspace, &Workspace::currentChanged, this, &MainPresenter::stateChanged);
    registerFileCommands();
    // Undo, redo and restore: what is being typed is stored first; afterwards the tabs show the
    // tables as they are now, with the classes and races they had chosen.
    m_changeLog.setHooks(
        [this] {
            finishPendingWork();
            // posted stays false unless postAll is reached and reports success; it is the hook's
            // result, so the change log learns whether the pending edits were stored.
            bool posted = false;
            m_report.guard(173, [&] { posted = m_dm.postAll(); });
            return posted;
        },
        [this] {
            // Selections are noted before groupOpened rebuilds the tabs from the changed tables,
            // and put back after it, so the tabs keep their chosen class and race.
            rememberSelections();
            m_dm.classSettings().load(m_dm.Klass());
            groupOpened();
            restoreSelections();
        });
    connect(&m_changeLog, &ChangeLogPresenter::changed, this, &MainPresenter::stateChanged);
    connect(&m_changeLog, &ChangeLogPresenter::actionStored, this, &MainPresenter::stateChanged);
}

MainPresenter::~MainPresenter() = default;

void MainPresenter::setDataFolder(const QString& folder)
{
    // An empty folder resets to the program folder, again in folder form for showHelp's
    // concatenation.
    m_dataFolder = pathtext::asFolder(folder.isEmpty() ? m_program.folder : folder);
}

void MainPresenter::start()
{
    // The settings file is located and read before any folder is taken from it. Each folder read
    // here is written back by saveSettingsAtQuit under the same key.
    m_group->checkProgramFolder(m_program.folder);
    SettingsLocator locator(m_ports.storage, m_program.home, m_program.fileName);
    m_location = locator.locate();
    m_settings.setPath(m_location.mainFile);
    m_settings.load();
    m_group->setOpenDialogFolder(m_settings.folder(QStringLiteral("DatenLesen")));
    m_group->setSaveDialogFolder(m_settings.folder(QStringLiteral("DatenSpeichern")));
    m_group->setBackupSourceFolder(m_settings.folder(QStringLiteral("BackupInput")));
    m_group->setBackupTargetFolder(m_settings.folder(QStringLiteral("BackupOutput")));
    // Where untitled groups were begun, so that one a crash left behind is found at the next start.
    const QString recordFolder = m_location.settingsFolder.isEmpty() ? m_program.home : m_location.settingsFolder;
    // With neither a settings folder nor a home there is no record, so untitled work is not
    // tracked.
    if (!recordFolder.isEmpty())
        m_group->setUntitledRecord(QDir(recordFolder).filePath(QStringLiteral("Unbenannt-Ordner.txt")));
    m_csv.setImportFolder(m_settings.folder(QStringLiteral("CSVImportDatei")));
    m_csv.setExportFolder(m_settings.folder(QStringLiteral("CSVExportDatei")));
    emit stateChanged();
}

void MainPresenter::offerUntitledWork()
{
    // Only a recovered group changes what the window shows, so other outcomes send no signal.
    if (m_group->offerUntitledWork() == store::FileGroup::UntitledOffer::Recovered)
        emit stateChanged();
}

void MainPresenter::registerFileCommands()
{
    setCommand(QStringLiteral("ActFileNew"), [this] { m_group->newGroup(); });
    // Reading or writing a large group takes a moment: the wait cursor shows meanwhile (the
    // window's dialogs and messages show the normal pointer).
    const auto busy = [this](std::function<void()> command) {
        return [this, command = std::move(command)] {
            setWaitCursor(true);
            struct Off {
                MainPresenter& shell;
                ~Off() { shell.setWaitCursor(false); }
            } off{*this};
            command();
        };
    };
    setCommand(QStringLiteral("ActFileOpen"), busy([this] { m_group->open(); }));
    setCommand(QStringLiteral("ActFileClose"), busy([this] { m_group->close(); }));
    setCommand(QStringLiteral("ActFileSave"), busy([this] { m_group->save(); }));
    setCommand(QStringLiteral("ActFileSaveAs"), busy([this] { m_group->saveAs(); }));
    setCommand(QStringLiteral("DateiBackup"), [this] { m_group->copyGroup(); });
    setCommand(QStringLiteral("DateiDelete"), [this] { m_group->deleteGroup(); });
    setCommand(QStringLiteral("ActImportCSVFile"), busy([this] { importCsv(); }));
    // Export first hands over pending typing and posts open edits so the file holds what is on
    // screen. An untitled group passes an empty name.
    setCommand(QStringLiteral("ActExportCSVFile"), busy([this] {
                   finishPendingWork();
                   m_report.guard(platform::errorstep::kPostEdits, [this] { m_dm.postAll(); });
                   m_csv.exportGroup(m_group->isUntitled() ? QString() : m_group->fileName());
               }));
    setCommand(QStringLiteral("ActFilePrint"), [this] { print(); });
    setCommand(QStringLiteral("HelpContents"), [this] { showHelp(); });
    setCommand(QStringLiteral("ActEditUndo"), busy([this] { m_changeLog.undo(); }));
    setCommand(QStringLiteral("ActEditRedo"), busy([this] { m_changeLog.redo(); }));
    setCommand(QStringLiteral("ActChangeLog"), [this] { m_changeLog.show(); });
    setCommand(QStringLiteral("ActKlBemerk"), [this] {
        m_remark.show();
        emit stateChanged();
    });
}

void MainPresenter::importCsv()
{
    // Pending work is finished even without an open group; the import itself needs one.
    finishPendingWork();
    if (!m_group->isOpen())
        return;
    m_report.guard(platform::errorstep::kPostEdits, [this] { m_dm.postAll(); });
    m_csv.importGroup();
    // The imported classes set up the tabs as a freshly opened group would.
    m_dm.classSettings().load(m_dm.Klass());
    m_group->ensureCrewTable();
    groupOpened();
}

void MainPresenter::print()
{
    finishPendingWork();
    if (!m_group->isOpen())
        return;
    m_report.guard(platform::errorstep::kPostEdits, [this] { m_dm.postAll(); });
    // If switching to the Drucken tab fails, the print selection is not started.
    if (!m_workspace.switchTo(TabId::Drucken))
        return;
    if (m_ext.startPrintSelection)
        m_ext.startPrintSelection();
}

void MainPresenter::fillNewRegatta(store::View& header)
{
    // The saved regatta defaults go into the new header first; the banner, when present, is set on
    // top.
    RegattaOptions defaults = m_settings.regattaDefaults();
    defaults.defaultsToHeader(header);
    // A banner named in the settings that exists is the new regatta's banner.
    const QString banner = m_settings.bannerFile();
    if (!banner.isEmpty() && m_ports.storage.exists(banner)) {
        QString name = pathtext::fileNameOf(banner);
        // chop(4) drops the last four characters, so a banner file named Logo.bmp gives the
        // graphic name Logo.
        name.chop(4);
        header.setValue(QStringLiteral("GrafikName"), GraphicNames{QString(), name}.format());
    }
}

// Gives the default state for commands whose tab has no presenter of its own. Outside Bearbeiten a
// command is off, and edit menus 1 and 3 follow whether a group is open. The rest depend on the
// Segler entries view: off unless a group is open and the view is active. With no entries only
// ActSegSingleSel is on.
std::optional<bool> MainPresenter::tabDefault(const ActionSpec& spec)
{
    const bool open = m_group->isOpen();
    if (spec.menu != Menu::Bearbeiten)
        return false; // the master tabs enable their commands themselves, once they are built
    if (spec.editTab == 1)
        return open;
    if (spec.editTab == 3)
        return open;
    // Segler: by the entries view, in the single-selection mode the tab starts in.
    store::View& entries = m_dm.Segler();
    if (!open || !entries.isActive())
        return false;
    if (entries.isEmpty())
        return spec.name == QStringLiteral("ActSegSingleSel");
    return true;
}

std::optional<bool> MainPresenter::actionEnabled(const QString& name)
{
    const ActionSpec* spec = ActionCatalog::find(name);
    if (!spec)
        return std::nullopt;
    // Rules other than Tab decide at once: for example Undo with a group open and nothing to undo
    // gives false.
    switch (spec->rule) {
    case EnableRule::Always:
        return true;
    case EnableRule::Group:
        return m_group->isOpen();
    case EnableRule::Modified:
        return m_group->isOpen() && m_group->isModified();
    case EnableRule::Undo:
        return m_group->isOpen() && m_changeLog.canUndo();
    case EnableRule::Redo:
        return m_group->isOpen() && m_changeLog.canRedo();
    case EnableRule::Tab:
        break;
    }
    // Tab rules find the tab owning the command: by menu for the master menus, otherwise by edit
    // menu number, where 2 means Segler, 3 Ergebnisse and any other number Klassen.
    TabId owner = TabId::Klassen;
    switch (spec->menu) {
    case Menu::Stammdaten:
        owner = TabId::Stammdaten;
        break;
    case Menu::Clubs:
        owner = TabId::Clubs;
        break;
    case Menu::Boote:
        owner = TabId::Boote;
        break;
    default:
        owner = spec->editTab == 2 ? TabId::Segler : spec->editTab == 3 ? TabId::Ergebnisse : TabId::Klassen;
        break;
    }
    // The remark belongs to the shell, whatever editor the Klassen tab has.
    if (m_workspace.hasPresenter(owner) && spec->name != QStringLiteral("ActKlBemerk"))
        return std::nullopt;
    return tabDefault(*spec);
}

bool MainPresenter::actionVisible(const QString& name) const
{
    // A command missing from the catalogue, or one with edit menu 0, shows on every tab. The
    // others show only while the current tab's edit menu number equals theirs.
    const ActionSpec* spec = ActionCatalog::find(name);
    if (!spec || spec->editTab == 0)
        return true;
    return spec->editTab == editMenuNumber(m_workspace.current());
}

bool MainPresenter::menuEnabled(Menu menu) const
{
    const TabId tab = m_workspace.current();
    switch (menu) {
    case Menu::Bearbeiten:
        return m_group->isOpen() && editMenuNumber(tab) != 0;
    case Menu::Stammdaten:
        return tab == TabId::Stammdaten;
    case Menu::Clubs:
        return tab == TabId::Clubs;
    case Menu::Boote:
        return tab == TabId::Boote;
    case Menu::Optionen:
        return m_group->isOpen();
    case Menu::Datei:
    case Menu::Hilfe:
        return true;
    }
    // Reached only for a value outside the listed menus; such a menu stays enabled.
    return true;
}

QString MainPresenter::windowTitle() const
{
    const QString& title = m_group->title();
    // With a group titled Kiel the result is the caption followed by " - [Kiel]"; without a title
    // the caption stands alone.
    return title.isEmpty() ? kCaption : QStringLiteral("%1 - [%2]").arg(kCaption, title);
}

void MainPresenter::setCommand(const QString& name, std::function<void()> command)
{
    m_commands.insert(name, std::move(command));
}

void MainPresenter::trigger(const QString& name)
{
    // An unknown name shows a message naming the command by its catalogue caption, or by the name
    // itself when the catalogue lacks it. Ampersands are removed, so "&Drucken" reads "Drucken".
    // No state signal follows.
    const auto it = m_commands.constFind(name);
    if (it == m_commands.constEnd()) {
        const ActionSpec* spec = ActionCatalog::find(name);
        QString caption = spec ? spec->caption : name;
        caption.remove(QLatin1Char('&'));
        m_ports.prompter.information(
            QStringLiteral("Die Funktion  \"%1\"  steht in dieser Version noch nicht zur Verfügung.").arg(caption));
        return;
    }
    // A copy: the command may replace itself.
    const std::function<void()> command = it.value();
    command();
    // Every command run this way makes the window refresh its enabled states and title.
    emit stateChanged();
}

QString MainPresenter::helpPage() const
{
    const TabId tab = m_workspace.current();
    const bool masterTab = tab == TabId::Stammdaten || tab == TabId::Clubs || tab == TabId::Boote;
    // Without an open group only the master data tabs lead to their own chapter; every other tab
    // gives the contents.
    if (!m_group->isOpen() && !masterTab)
        return QStringLiteral("index.html");
    switch (tab) {
    case TabId::Klassen:
    case TabId::Segler:
        return QStringLiteral("klassen-meldungen.html");
    case TabId::Ergebnisse:
    case TabId::WfProtokoll:
        return QStringLiteral("regattatag.html");
    case TabId::Wertung:
        return QStringLiteral("wertung.html");
    case TabId::Gruppen:
    case TabId::Finale:
        return QStringLiteral("gruppen-finale.html");
    case TabId::Drucken:
        return QStringLiteral("listen.html");
    case TabId::Stammdaten:
    case TabId::Clubs:
    case TabId::Boote:
        return QStringLiteral("stammdaten.html");
    }
    return QStringLiteral("index.html");
}

void MainPresenter::showHelp()
{
    // The guide is looked for in the data folder, not the program folder, so a data folder set
    // elsewhere must hold the guide too.
    const QString index = m_dataFolder + kHelpFile;
    if (!m_ports.storage.exists(index)) {
        m_ports.prompter.warning(QStringLiteral("Die Online-Hilfe für Luvora \r\"%1\"\rwurde nicht gefunden!\rDies "
                                                "Programm wird im gleichen Verzeichnis wie %2 erwartet.")
                                     .arg(index, m_program.fileName));
        return;
    }
    // A chapter missing from an older guide opens its table of contents.
    QString path = pathtext::folderOf(index) + helpPage();
    if (!m_ports.storage.exists(path))
        path = index;
    // A failure is reported with the path that was tried, which may be the contents page after the
    // fallback.
    if (!m_ports.launcher.open(path))
        m_ports.prompter.warning(
            QStringLiteral("Die Online-Hilfe für Luvora \r\"%1\"\rkonnte nicht geöffnet werden!\rBitte prüfen Sie, "
                           "ob ein Programm zum Anzeigen dieser Datei eingerichtet ist.")
                .arg(path));
}

bool MainPresenter::openGroupFile(const QString& path)
{
    // The extension is compared without case, so both .R04 and .r04 pass.
    if (!path.endsWith(QStringLiteral(".r04"), Qt::CaseInsensitive)) {
        m_ports.prompter.warning(QStringLiteral("Die Datei  \"%1\"\rist keine Datei-Gruppe von Luvora (*.R04) und wird "
                                                "nicht geöffnet!")
                                     .arg(path));
        return false;
    }
    // The dialog offers existing files only; a name typed on the command line may name none (or
    // lie in a folder that does not exist, where the lock would be refused with a puzzling reason).
    if (!QFileInfo::exists(path)) {
        m_ports.prompter.warning(QStringLiteral("Die Datei  \"%1\"\rwurde nicht gefunden!").arg(path));
        return false;
    }
    const bool opened = m_group->openFile(path);
    emit stateChanged();
    return opened;
}

bool MainPresenter::requestQuit()
{
    // Both No and Cancel keep the program running.
    if (m_ports.prompter.confirm(QStringLiteral("Möchten Sie Luvora wirklich beenden?"),
                                 platform::Buttons::YesNoCancel) != platform::Answer::Yes)
        return false;
    m_group->close();
    // When close() leaves the group open or the Klassen view still active, quitting stops here.
    // Masters are closed and settings written only once the group is gone.
    if (m_group->isOpen() || m_dm.Klassen().isActive()) {
        emit stateChanged();
        return false;
    }
    if (m_ext.closeMasters)
        m_ext.closeMasters();
    saveSettingsAtQuit();
    return true;
}

void MainPresenter::saveSettingsAtQuit()
{
    // An empty path, as before start() has set it, means nothing is written.
    if (m_settings.path().isEmpty())
        return;
    m_settings.setFolder(QStringLiteral("DatenLesen"), m_group->openDialogFolder());
    m_settings.setFolder(QStringLiteral("DatenSpeichern"), m_group->saveDialogFolder());
    m_settings.setFolder(QStringLiteral("BackupInput"), m_group->backupSourceFolder());
    m_settings.setFolder(QStringLiteral("BackupOutput"), m_group->backupTargetFolder());
    m_settings.setFolder(QStringLiteral("CSVImportDatei"), m_csv.importFolder());
    m_settings.setFolder(QStringLiteral("CSVExportDatei"), m_csv.exportFolder());
    // Extensions write after the folders, so a key written by both keeps the extension's value.
    for (const auto& keep : m_ext.atQuit)
        keep(m_settings);
    if (!m_settings.save())
        m_ports.prompter.error(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden:\r%1\rBitte prüfen "
                                              "Sie, ob der Ordner für Ini-Dateien beschreibbar ist.")
                                   .arg(m_settings.path()));
}

void MainPresenter::finishPendingWork()
{
    if (m_ext.finishPendingWork)
        m_ext.finishPendingWork();
    m_workspace.finishPendingWork();
}

void MainPresenter::resetGroupState()
{
    for (const auto& reset : m_ext.resetGroupState)
        reset();
}

void MainPresenter::reopenMasters()
{
    if (m_ext.reopenMasters)
        m_ext.reopenMasters();
}

void MainPresenter::groupOpened()
{
    m_remark.loadFromHeader();
    m_workspace.groupOpened();
    emit stateChanged();
}

void MainPresenter::groupClosed()
{
    m_remark.clear();
    m_workspace.groupClosed();
    emit stateChanged();
}

void MainPresenter::rememberSelections()
{
    m_workspace.rememberSelections();
}

void MainPresenter::restoreSelections()
{
    m_workspace.restoreSelections();
}

void MainPresenter::hideFinishOrderWindow()
{
    if (m_ext.hideFinishOrderWindow)
        m_ext.hideFinishOrderWindow();
}

void MainPresenter::setProgress(platform::Progress& progress)
{
    // Only the address is kept, so the progress object must outlive its use here and by the CSV
    // exchange, which gets it too.
    m_progress = &progress;
    m_csv.setProgress(progress);
}

void MainPresenter::setWaitCursor(bool on)
{
    if (m_ext.waitCursor)
        m_ext.waitCursor(on);
}

} // namespace shell
