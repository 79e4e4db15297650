#include "MainForm.h"

#include "AboutDialog.h"
#include "ActionSet.h"
#include "ChangeLogWindow.h"
#include "FinalePage.h"
#include "GroupWizardDialog.h"
#include "GruppenPage.h"
#include "OptionsDialog.h"
#include "RemarkPanel.h"
#include "StatusLine.h"
#include "UserPathDialog.h"
#include "WertungPage.h"
#include "WindowPlacements.h"
#include "WorkspaceView.h"
#include "entry/ErgebnisseTab.h"
#include "entry/ImportPresenter.h"
#include "entry/MasterDatabases.h"
#include "entry/MasterFileTab.h"
#include "entry/ProtocolRules.h"
#include "entry/StammTab.h"
#include "entry/StartTimeDialog.h"
#include "entry/WfProtokollTab.h"
#include "entry/WorkspaceTab.h"
#include "entry/ui/EntryEditors.h"
#include "entry/ui/ErgebnissePage.h"
#include "entry/ui/ImportWindows.h"
#include "entry/ui/KlassenPage.h"
#include "entry/ui/MasterFilePage.h"
#include "entry/ui/SeglerPage.h"
#include "entry/ui/StammPage.h"
#include "entry/ui/StartTimeWindow.h"
#include "entry/ui/WfProtokollPage.h"
#include "output/DruckenTab.h"
#include "output/KangarooDialog.h"
#include "output/print/ChangeLogReport.h"
#include "output/print/KangarooReport.h"
#include "output/print/PrintedReports.h"
#include "output/print/ProtocolReport.h"
#include "output/ui/DruckenPage.h"
#include "output/ui/KangarooWindow.h"
#include "output/ui/ReportPreview.h"
#include "platform/Clock.h"
#include "platform/ui/WaitCursor.h"
#include "scoring/FinaleTab.h"
#include "scoring/WertungTab.h"
#include "scoring/groups/GruppenTab.h"
#include "shell/FinaleTabHooks.h"
#include "shell/GridViewFile.h"
#include "shell/GruppenTabHooks.h"
#include "shell/ListSettings.h"
#include "shell/WertungTabHooks.h"
#include "store/rules/MasterRules.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>

namespace shell::ui {

MainForm::MainForm(MainPresenter& presenter, const platform::Clock& clock, QWidget* parent)
    : QMainWindow(parent)
    , m_presenter(presenter)
    , m_options(presenter.dataModule(), presenter.settings(), presenter.prompter(), presenter.dialogs(),
                presenter.errorReport())
    , m_userPath(presenter.storage(), presenter.prompter(), presenter.dialogs(), presenter.location())
    , m_actions(new ActionSet(*this, presenter))
    , m_workspace(new WorkspaceView(presenter.workspace(), presenter.remark(), this))
    , m_status(new StatusLine(*statusBar(), clock))
    , m_placements(new WindowPlacements(presenter.settings(), *this))
{
    setObjectName(QStringLiteral("TMainForm"));
    setCentralWidget(m_workspace);
    resize(1024, 768);
    registerCommands();
    installWertung();
    installGruppen();
    installEntryEditors();
    installErgebnisse();
    installProtocol();
    installDrucken();
    installFinale(clock);
    installImport();
    MainPresenter::Extensions& ext = presenter.extensions();
    ext.waitCursor = [](bool on) { platform::ui::WaitCursor::set(on); };
    ext.atQuit.push_back([this](MainSettings&) { m_placements->captureAll(); });
    ext.finishPendingWork = [previous = ext.finishPendingWork] {
        WorkspaceView::handOverTyping();
        if (previous)
            previous();
    };
    m_changeLogWindow = new ChangeLogWindow(presenter.changeLog(), this);
    presenter.changeLog().setPdfMaker(&output::print::changeLogPdf);
    qApp->installEventFilter(new UndoKeyFilter(this));
    connect(&presenter, &MainPresenter::stateChanged, this, &MainForm::refresh);
    connect(m_workspace->remarkPanel(), &RemarkPanel::closed, this, &MainForm::refresh);
    refresh();
}

MainForm::~MainForm()
{
    // The pages and the workspace's rules go before the presenters they show.
    delete takeCentralWidget();
    for (const auto& [id, tab] : m_tabs)
        m_presenter.workspace().setTab(id, nullptr);
}

void MainForm::registerCommands()
{
    MainPresenter& p = m_presenter;
    p.setCommand(QStringLiteral("AnwendungBeenden"), [this] { close(); });
    p.setCommand(QStringLiteral("HelpAbout"), [this] {
        AboutDialog about(this);
        about.exec();
    });
    p.setCommand(QStringLiteral("MnUserPath"), [this] {
        if (!m_userPathDialog)
            m_userPathDialog = new UserPathDialog(m_userPath, this);
        if (m_userPathDialog->run() == QDialog::Accepted)
            m_presenter.settings().setPath(m_presenter.location().mainFile);
    });
    p.setCommand(QStringLiteral("DateiSetPrinter"), [this] {
        QPageSetupDialog dialog(&printer(), this);
        dialog.setWindowTitle(QStringLiteral("Druckereinrichtung"));
        dialog.exec();
    });
    p.setCommand(QStringLiteral("ToolOptions"), [this] { openOptions(std::nullopt); });
    p.setCommand(QStringLiteral("OptVeranstalter"), [this] { openOptions(OptionsPresenter::PageClub); });
    p.setCommand(QStringLiteral("OptDaten"), [this] { openOptions(OptionsPresenter::PageData); });
    p.setCommand(QStringLiteral("OptListenDruck"), [this] { openOptions(OptionsPresenter::PagePrint); });
    p.setCommand(QStringLiteral("OptHtml"), [this] { openOptions(OptionsPresenter::PageHtml); });
    p.setCommand(QStringLiteral("ActChangeLog"), [this] {
        m_presenter.changeLog().show();
        m_changeLogWindow->raise();
        m_changeLogWindow->activateWindow();
    });
    p.setCommand(QStringLiteral("ActKlBemerk"), [this] {
        m_presenter.workspace().switchTo(TabId::Klassen);
        m_presenter.remark().show();
        refresh();
    });
}

void MainForm::installWertung()
{
    m_wertung = std::make_unique<scoring::WertungTab>(m_presenter.dataModule(), m_presenter.prompter(),
                                                      m_presenter.errorReport());
    installTab(TabId::Wertung, std::make_unique<WertungTabHooks>(*m_wertung), new WertungPage(*m_wertung));
    // Every run reads the current factor as the options keep it at that moment.
    m_wertung->run().setCurrentFactorSource([this] { return m_presenter.settings().currentFactor(); });
    m_wertung->run().setQualificationClassSource([this] { return m_presenter.settings().qualificationClass(); });
    m_options.effects().scoringGridCleared = [this] { m_wertung->WeAbbrechenClick(); };
    // A scored final race ends the group scoring: the Gruppen tab goes.
    connect(m_wertung.get(), &scoring::WertungTab::changed, this,
            [this] { m_presenter.workspace().updateOptionalTabs(); });
}

void MainForm::installGruppen()
{
    MainPresenter& p = m_presenter;
    m_gruppen = std::make_unique<scoring::GruppenTab>(p.dataModule(), p.prompter(), p.errorReport());
    // A new split scores the overall class as the Wertung tab would.
    m_gruppen->splitter().run().setCurrentFactorSource([this] { return m_presenter.settings().currentFactor(); });
    // "Diese Warnung nicht mehr zeigen." is a program setting.
    m_gruppen->wizard().setWarningSetting(
        [this] {
            return m_presenter.settings().ini().boolean(QStringLiteral("Gruppen"), QStringLiteral("KeineWarnung"));
        },
        [this](bool hide) {
            m_presenter.settings().ini().setBoolean(QStringLiteral("Gruppen"), QStringLiteral("KeineWarnung"), hide);
            m_presenter.settings().save();
        });
    m_gruppen->setWizardRunner([this](scoring::GroupWizard& wizard) {
        GroupWizardDialog dialog(wizard, this);
        dialog.run();
    });
    installTab(TabId::Gruppen, std::make_unique<GruppenTabHooks>(*m_gruppen, p.dataModule(), p.errorReport()),
               new GruppenPage(*m_gruppen));
}

void MainForm::installFinale(const platform::Clock& clock)
{
    MainPresenter& p = m_presenter;
    m_finale = std::make_unique<scoring::FinaleTab>(p.dataModule(), p.prompter());
    // The qualification class lives in the settings file, where every scoring run reads it.
    m_finale->planner().setQualificationClassStore([this](int classNumber) {
        m_presenter.settings().setQualificationClass(classNumber);
        m_presenter.settings().save();
    });
    // The state after the qualification is kept beside the group before the boats are moved.
    m_finale->planner().setBackupCopy([this, &clock] {
        return m_presenter.fileGroup().storeCopyBeside(QStringLiteral("_Quali_") +
                                                       clock.now().toString(QStringLiteral("yyyyMMdd-HHmm")));
    });
    // The class editor rebuilds the class settings with the roles of the stored final series.
    m_entry->klassen().setFinalRoleSource([this](int classNumber) {
        store::ClassSettings roles = m_presenter.dataModule().classSettings();
        roles.assignFinalRoles(m_finale->planner().stored());
        return roles[classNumber].finalRole;
    });
    // A run that scores the final race locks the parameters and takes the Gruppen tab away.
    const auto finalScored = [this] {
        m_presenter.workspace().updateOptionalTabs();
        m_finale->setUp();
    };
    m_wertung->run().setFinalScoredHook(finalScored);
    m_drucken->producer().seriesRun().setFinalScoredHook(finalScored);
    installTab(
        TabId::Finale,
        std::make_unique<FinaleTabHooks>(*m_finale, [this] { return m_presenter.settings().qualificationClass(); }),
        new FinalePage(*m_finale));
}

void MainForm::installImport()
{
    MainPresenter& p = m_presenter;
    m_import = std::make_unique<entry::ImportPresenter>(p.dataModule(), p.prompter(), p.errorReport(), p.dialogs(),
                                                        p.launcher());
    m_importView = std::make_unique<entry::ui::QtImportView>(*m_import, this);
    m_import->setView(m_importView.get());
    // The shipped mapping of the online entry service goes into the settings folder where it is missing.
    if (!p.location().settingsFolder.isEmpty())
        entry::ImportMapping::installDefaults(p.location().settingsFolder);
    m_import->setCsvFolder(p.settings().folder(QStringLiteral("MeldeCSVDatei")));
    p.extensions().atQuit.push_back(
        [this](MainSettings& settings) { settings.setFolder(QStringLiteral("MeldeCSVDatei"), m_import->csvFolder()); });
    const auto command = [this](void (entry::ImportPresenter::*start)()) {
        return [this, start] {
            m_presenter.finishPendingWork();
            m_import->setSettingsFolder(m_presenter.location().settingsFolder);
            ((*m_import).*start)();
        };
    };
    // "Drucken..." of the protocol window: the printed protocol in the preview of the printed lists,
    // which prints it and saves it as PDF.
    m_import->setProtocolPrinter(
        [this](const QString& title, const QString& subtitle, const QStringList& captions, const QStringList& lines) {
            if (m_pageOutput)
                m_pageOutput->preview(output::print::protocolPages(title, subtitle, captions, lines),
                                      QStringLiteral("Fehlerprotokoll.pdf"));
        });
    p.setCommand(QStringLiteral("ActMeldeImport"), command(&entry::ImportPresenter::startGeneral));
    p.setCommand(QStringLiteral("ActNennwerkImport"), command(&entry::ImportPresenter::startService));
    p.setCommand(QStringLiteral("MeldeDatenIniDatei"), command(&entry::ImportPresenter::editMapping));
}

void MainForm::installDrucken()
{
    m_drucken = std::make_unique<output::DruckenTab>(m_presenter.dataModule(), m_presenter.prompter(),
                                                     m_presenter.errorReport(), m_presenter.dialogs());
    output::ListProducer& producer = m_drucken->producer();
    useProgramSettings(producer, [this] { return &m_presenter.settings(); });
    // "&Vorschau" and "D&rucken": the preview window and the printer of "Drucker einrichten".
    m_pageOutput = std::make_unique<output::ui::QtPageOutput>(this, [this]() -> QPrinter& { return printer(); });
    m_printedReports = std::make_unique<output::print::PrintedReports>(
        producer, m_presenter.dataModule(), m_presenter.prompter(), m_presenter.errorReport(), m_presenter.dialogs(),
        *m_pageOutput);
    m_pageOutput->setSavePdf([this](const output::report::PageModel& pages, const QString& name) {
        m_printedReports->savePdf(pages, name);
    });
    m_pageOutput->setZoomMemory([this] { return m_presenter.settings().previewZoom(); },
                                [this](int zoom) { m_presenter.settings().setPreviewZoom(zoom); });
    m_drucken->setReports(m_printedReports.get());
    // "&Quittung drucken" of the Segler tab: the receipts of the marked entries in the preview, from
    // where they are printed or saved as PDF.
    m_entry->segler().setReceiptPrinter([this](const QStringList& keys) {
        output::ReportJob job;
        job.request.listType = 15;
        job.request.receiptEntries = keys;
        m_printedReports->preview(job);
    });
    // The team discards are kept in the settings from one start of the program to the next.
    m_drucken->setTeamDiscards(std::max(0, m_presenter.settings().teamDiscards()));
    m_presenter.setCommand(QStringLiteral("KaenguruhStart"), [this] { openKangarooStart(); });
    m_presenter.extensions().atQuit.push_back(
        [this](MainSettings& settings) { settings.setTeamDiscards(m_drucken->teamDiscards()); });
    // The save dialogs of text, HTML and PDF files start where the last file of their kind went.
    MainSettings& settings = m_presenter.settings();
    m_drucken->folders() = {settings.folder(QStringLiteral("TextDatei")), settings.folder(QStringLiteral("HtmlDatei"))};
    m_printedReports->setPdfFolder(settings.folder(QStringLiteral("PdfDatei")));
    m_presenter.extensions().atQuit.push_back([this](MainSettings& s) {
        s.setFolder(QStringLiteral("TextDatei"), m_drucken->folders().text);
        s.setFolder(QStringLiteral("HtmlDatei"), m_drucken->folders().html);
        s.setFolder(QStringLiteral("PdfDatei"), m_printedReports->pdfFolder());
    });
    installTab(TabId::Drucken, m_drucken->createTabRules(), new output::ui::DruckenPage(*m_drucken));
}

// "Känguruh-Startliste erstellen...": the dialog keeps its duration and race in the settings; its
// preview and printing are those of the Drucken tab.
void MainForm::openKangarooStart()
{
    output::print::KangarooPrinter printer(*m_pageOutput, [this] { return m_drucken->producer().pageSettings(); });
    output::KangarooDialog dialog(m_presenter.dataModule(), m_presenter.prompter(), m_presenter.errorReport(), printer);
    MainSettings& settings = m_presenter.settings();
    if (!dialog.open({settings.kangarooDuration(), settings.kangarooRace(), settings.kangarooDurationUnit()}))
        return;
    output::ui::KangarooWindow window(dialog, this);
    window.exec();
    const output::KangarooSettings kept = dialog.close();
    settings.setKangaroo(kept.duration, kept.race, kept.durationValid);
}

void MainForm::installEntryEditors()
{
    using entry::ui::EntryEditors;
    m_entry = std::make_unique<EntryEditors>(m_presenter.dataModule(), m_presenter.prompter(), this);
    m_entry->klassen().setEnsureCrewTable([this] { m_presenter.fileGroup().ensureCrewTable(); });
    connect(&m_entry->klassen(), &entry::KlassenTab::tabsVisibilityChanged, this,
            [this] { m_presenter.workspace().updateOptionalTabs(); });
    installTab(TabId::Klassen, EntryEditors::tabRules(m_entry->klassen()), m_entry->createKlassenPage());
    QPointer<entry::ui::SeglerPage> segler = m_entry->createSeglerPage();
    installTab(TabId::Segler, EntryEditors::tabRules(m_entry->segler()), segler);
    for (const QString& name : entry::ui::SeglerPage::commandNames())
        m_presenter.setCommand(name, [segler, name] {
            if (segler)
                segler->runCommand(name);
        });

    // The clubs and boat-types databases of the look-ups open with every group; the shipped ones
    // go into the settings folder where there are none yet.
    m_masters = std::make_unique<entry::MasterDatabases>(m_presenter.dataModule(), m_presenter.prompter(),
                                                         m_presenter.errorReport());
    if (!m_presenter.location().settingsFolder.isEmpty())
        entry::MasterDatabases::installDefaults(m_presenter.location().settingsFolder);
    MainPresenter::Extensions& ext = m_presenter.extensions();
    ext.reopenMasters = [this] {
        m_masters->setClubsFile(m_presenter.settings().folder(QStringLiteral("ClubLesen")));
        m_masters->setBoatsFile(m_presenter.settings().folder(QStringLiteral("BootLesen")));
        m_masters->autoOpen();
        m_entry->segler().setAlwaysYardstick(m_presenter.settings().alwaysYardstick());
    };
    ext.closeMasters = [this] { m_masters->closeAll(); };
    // "OK" in the options reaches the open tab at once, not only when it is entered again.
    m_options.effects().relayout = [this] {
        m_entry->segler().setAlwaysYardstick(m_presenter.settings().alwaysYardstick());
        m_presenter.workspace().optionsChanged();
    };
    // A table that a save must open again (its working file replaced) keeps the Segler tab's class.
    ext.rememberSelections = [this, previous = ext.rememberSelections] {
        if (previous)
            previous();
        m_entry->segler().rememberClass();
    };
    ext.restoreSelections = [this, previous = ext.restoreSelections] {
        if (previous)
            previous();
        m_entry->segler().restoreClass();
    };
    installMasterTabs();
}

void MainForm::installMasterTabs()
{
    using entry::MasterFileTab;
    store::installMasterRules(m_presenter.dataModule(), m_presenter.prompter(), m_presenter.errorReport());
    // The files in use are the settings' ClubLesen and BootLesen; the dialogs start in their folders.
    const auto make = [this](MasterFileTab::Kind kind, const QString& key) {
        auto tab = std::make_unique<MasterFileTab>(kind, m_presenter.dataModule(), m_presenter.prompter(),
                                                   m_presenter.dialogs(), m_presenter.errorReport(), *m_masters);
        const QString file = m_presenter.settings().folder(key);
        if (kind == MasterFileTab::Kind::Clubs)
            m_masters->setClubsFile(file);
        else
            m_masters->setBoatsFile(file);
        if (!file.isEmpty())
            tab->setFolder(QFileInfo(file).absolutePath());
        tab->setCurrentFileStore([this, key](const QString& path) { m_presenter.settings().setFolder(key, path); });
        QPointer<entry::ui::MasterFilePage> page = new entry::ui::MasterFilePage(*tab);
        installTab(kind == MasterFileTab::Kind::Clubs ? TabId::Clubs : TabId::Boote,
                   entry::ui::EntryEditors::tabRules(*tab), page);
        for (const QString& name : MasterFileTab::commandNames(kind))
            m_presenter.setCommand(name, [page, name] {
                if (page)
                    page->runCommand(name);
            });
        return tab;
    };
    m_clubsTab = make(MasterFileTab::Kind::Clubs, QStringLiteral("ClubLesen"));
    m_booteTab = make(MasterFileTab::Kind::Boote, QStringLiteral("BootLesen"));

    // The sailors master: its dialogs start in the folders of the settings and give them back.
    m_stammTab = std::make_unique<entry::StammTab>(m_presenter.dataModule(), m_presenter.prompter(),
                                                   m_presenter.dialogs(), m_presenter.errorReport());
    entry::StammTab& stamm = *m_stammTab;
    stamm.setSettingsFolder(m_presenter.location().settingsFolder);
    MainSettings& settings = m_presenter.settings();
    stamm.folders() = {settings.folder(QStringLiteral("StammLesen")), settings.folder(QStringLiteral("StammSpeichern")),
                       settings.folder(QStringLiteral("StammLoeschen")),
                       settings.folder(QStringLiteral("StammExport"))};
    m_presenter.extensions().atQuit.push_back([this](MainSettings& s) {
        const entry::StammTab::Folders& f = m_stammTab->folders();
        s.setFolder(QStringLiteral("StammLesen"), f.open);
        s.setFolder(QStringLiteral("StammSpeichern"), f.save);
        s.setFolder(QStringLiteral("StammLoeschen"), f.remove);
        s.setFolder(QStringLiteral("StammExport"), f.exports);
    });
    stamm.setRenameEntry(
        [this](const QString& from, const QString& to) { m_entry->entryRules().renameEntry(from, to); });
    QPointer<entry::ui::StammPage> page = new entry::ui::StammPage(stamm, m_presenter.dataModule());
    installTab(TabId::Stammdaten, entry::ui::EntryEditors::tabRules(stamm), page);
    // The column layouts of both grids live in "GridView.ini" of the settings folder: shown at
    // start, stored at quit.
    page->setLayoutStore(
        {[this](const QString& name) {
             return GridViewFile::read(m_presenter.storage(), m_presenter.location().settingsFolder, name);
         },
         [this](const QString& name, const QString& line) {
             GridViewFile::write(m_presenter.storage(), m_presenter.location().settingsFolder, name, line);
         }});
    m_presenter.extensions().atQuit.push_back([page](MainSettings&) {
        if (page)
            page->storeLayouts();
    });
    for (const QString& name : entry::StammTab::commandNames() + entry::ui::StammPage::layoutCommands())
        m_presenter.setCommand(name, [page, name] {
            if (page)
                page->runCommand(name);
        });
}

void MainForm::installErgebnisse()
{
    m_ergebnisse = std::make_unique<entry::ErgebnisseTab>(m_presenter.dataModule(), m_presenter.prompter());
    QPointer<entry::ui::ErgebnissePage> page = new entry::ui::ErgebnissePage(*m_ergebnisse);
    installTab(TabId::Ergebnisse, entry::ui::EntryEditors::tabRules(*m_ergebnisse), page);
    for (const QString& name : entry::ui::ErgebnissePage::commandNames()) {
        m_presenter.setCommand(name, [page, name] {
            if (page)
                page->runCommand(name);
        });
    }
    // The start time dialog of the open race; OK recomputes the sailed times shown on the tab.
    m_startTimes = std::make_unique<entry::StartTimeDialog>(m_presenter.dataModule(), m_presenter.prompter());
    m_ergebnisse->setStartTimeDialog([this, page](int race) {
        if (entry::ui::editStartTimes(*m_startTimes, race, m_ergebnisse->isReady(), page))
            m_ergebnisse->startValuesChanged();
    });
    MainPresenter::Extensions& ext = m_presenter.extensions();
    ext.rememberSelections = [this, previous = ext.rememberSelections] {
        if (previous)
            previous();
        m_ergebnisse->rememberRace();
    };
    ext.restoreSelections = [this, previous = ext.restoreSelections] {
        if (previous)
            previous();
        m_ergebnisse->restoreRace();
    };
    // A race corrected in the group split it was sailed in is scored there by the series run.
    m_ergebnisse->setGroupRaceRescore(
        [this](int race, const std::vector<int>& classes) { m_wertung->run().rescoreRaceInSplit(race, classes); });
    ext.finishPendingWork = [this, previous = ext.finishPendingWork] {
        if (previous)
            previous();
        m_ergebnisse->finishPendingWork();
    };
}

void MainForm::installProtocol()
{
    store::DataModule& dm = m_presenter.dataModule();
    m_protocolRules = std::make_unique<entry::ProtocolRules>(dm, m_presenter.prompter());
    m_protocol = std::make_unique<entry::WfProtokollTab>(dm, m_presenter.prompter(), *m_protocolRules);
    // The current factor is a program setting: the tab stores it at once (the scoring run reads it
    // from there), the options dialog and every opened group hand it to the tab.
    m_protocol->setCurrentFactorStore([this](const QString& text) {
        m_presenter.settings().setCurrentFactor(text);
        m_presenter.settings().save();
    });
    // "OK" in the options stores the factor in the settings; the tab shows it at once.
    m_options.effects().relayout = [this, previous = m_options.effects().relayout] {
        applyCurrentFactor(m_presenter.settings().currentFactor());
        if (previous)
            previous();
    };
    MainPresenter::Extensions& ext = m_presenter.extensions();
    ext.rememberSelections = [this, previous = ext.rememberSelections] {
        if (previous)
            previous();
        m_protocol->rememberClass();
    };
    ext.restoreSelections = [this, previous = ext.restoreSelections] {
        if (previous)
            previous();
        m_protocol->restoreClass();
    };
    ext.groupOpened.push_back([this] { applyCurrentFactor(m_presenter.settings().currentFactor()); });
    applyCurrentFactor(m_presenter.settings().currentFactor());
    installTab(TabId::WfProtokoll, entry::ui::EntryEditors::tabRules(*m_protocol),
               new entry::ui::WfProtokollPage(*m_protocol, dm));
}

void MainForm::applyCurrentFactor(const QString& text)
{
    // An empty setting is the preset of the options, which the scoring run uses too.
    m_protocol->setCurrentFactor(text.trimmed().isEmpty() ? QStringLiteral("1,00") : text);
}

void MainForm::installTab(TabId id, std::unique_ptr<entry::WorkspaceTab> presenter, QWidget* page)
{
    m_presenter.workspace().setTab(id, presenter.get());
    if (page)
        m_workspace->setPage(id, page);
    m_tabs.emplace_back(id, std::move(presenter));
    refresh();
}

OptionsDialog& MainForm::optionsDialog()
{
    if (!m_optionsDialog)
        m_optionsDialog = new OptionsDialog(m_options, this);
    return *m_optionsDialog;
}

QPrinter& MainForm::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void MainForm::openOptions(std::optional<OptionsPresenter::Page> page)
{
    if (!m_presenter.fileGroup().isOpen())
        return;
    optionsDialog().run(page);
}

void MainForm::checkScreen()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen && screen->geometry().width() == 640)
        m_presenter.prompter().error(
            QStringLiteral("Die eingestellte Bildschirmauflösung beträgt 640 x 480 !\rLuvora benötigt mindestens eine "
                           "Auflösung von 800 x 600 !\rEine Auflösung von 1024 x 768 ist aber sehr wünschenswert und "
                           "erleichtert die Arbeit."));
}

void MainForm::restorePlacement()
{
    m_placements->restoreMainWindow();
}

void MainForm::refresh()
{
    setWindowTitle(m_presenter.windowTitle());
    m_actions->refresh();
    m_workspace->refreshRemark();
}

void MainForm::closeEvent(QCloseEvent* event)
{
    if (m_presenter.requestQuit())
        event->accept();
    else
        event->ignore();
}

} // namespace shell::ui
