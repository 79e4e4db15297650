/*
 * Assembles the main window: the action set, workspace view, status line, window placements and
 * the set of presenters. It then installs one page widget per tab. Commands are registered with
 * the presenter by name: window-level ones here, and page ones through forwardCommands, which call
 * the page's runCommand. A triggered action reaches these lambdas through MainPresenter::trigger.
 * The presenter's stateChanged signal and the closing of the remark panel both call refresh, which
 * updates the title, the action states and the remark. The destructor tears down pages and views
 * before the presenters they show.
 */
#include "MainForm.h"

#include "AboutDialog.h"
#include "ActionSet.h"
#include "ChangeLogWindow.h"
#include "OptionsDialog.h"
#include "RemarkPanel.h"
#include "StatusLine.h"
#include "UserPathDialog.h"
#include "WindowPlacements.h"
#include "WorkspaceView.h"
#include "entry/EntryEditors.h"
#include "entry/ErgebnisseTab.h"
#include "entry/ImportPresenter.h"
#include "entry/MasterFileTab.h"
#include "entry/StammTab.h"
#include "entry/StartTimeDialog.h"
#include "entry/WfProtokollTab.h"
#include "entry/ui/ErgebnissePage.h"
#include "entry/ui/ImportWindows.h"
#include "entry/ui/KlassenPage.h"
#include "entry/ui/MasterFilePage.h"
#include "entry/ui/QtLookupDialogs.h"
#include "entry/ui/SeglerPage.h"
#include "entry/ui/StammPage.h"
#include "entry/ui/StartTimeWindow.h"
#include "entry/ui/WfProtokollPage.h"
#include "output/DruckenTab.h"
#include "output/KangarooDialog.h"
#include "output/print/ChangeLogReport.h"
#include "output/print/KangarooReport.h"
#include "output/print/PrintedReports.h"
#include "output/ui/DruckenPage.h"
#include "output/ui/KangarooWindow.h"
#include "output/ui/ReportPreview.h"
#include "platform/Clock.h"
#include "platform/ui/WaitCursor.h"
#include "scoring/FinaleTab.h"
#include "scoring/WertungTab.h"
#include "scoring/groups/GruppenTab.h"
#include "scoring/ui/BerechnungPanel.h"
#include "scoring/ui/FinalePage.h"
#include "scoring/ui/GroupWizardDialog.h"
#include "scoring/ui/GruppenPage.h"
#include "scoring/ui/WertungPage.h"
#include "shell/GridViewFile.h"
#include "workspace/WorkspaceTab.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>

namespace shell::ui {

// The page output gets the printer lazily through printer(), which creates it on first use.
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
    // "&Vorschau" and "D&rucken": the preview window and the printer of "Drucker einrichten".
    , m_pageOutput(std::make_unique<output::ui::QtPageOutput>(this, [this]() -> QPrinter& { return printer(); }))
    , m_lookups(std::make_unique<entry::ui::QtLookupDialogs>(presenter.dataModule().Segler().def(), this))
    , m_presenters(std::make_unique<PresenterSet>(presenter, m_options, clock, *m_pageOutput, m_lookups.get()))
{
    setObjectName(QStringLiteral("TMainForm"));
    setCentralWidget(m_workspace);
    resize(1024, 768);
    // Commands are registered before the pages are installed. Each installPage call also runs
    // refresh.
    registerCommands();
    showPreviewsHere();
    installScoringPages();
    installEntryPages();
    installMasterPages();
    installErgebnissePage();
    installPage(TabId::WfProtokoll, new entry::ui::WfProtokollPage(m_presenters->protocol(), m_presenter.dataModule()));
    installPage(TabId::Drucken, new output::ui::DruckenPage(m_presenters->drucken()));
    installImportView();
    MainPresenter::Extensions& ext = presenter.extensions();
    // These extension hooks let the presenter drive the wait cursor, run work at quit and finish
    // pending input.
    ext.waitCursor = [](bool on) { platform::ui::WaitCursor::set(on); };
    ext.atQuit.push_back([this](MainSettings&) { m_placements->captureAll(); });
    // The previous finishPendingWork hook is wrapped rather than replaced: pending typing is
    // handed over first, then the earlier hook runs, if one was set.
    ext.finishPendingWork = [previous = ext.finishPendingWork] {
        WorkspaceView::handOverTyping();
        if (previous)
            previous();
    };
    m_changeLogWindow = new ChangeLogWindow(presenter.changeLog(), this);
    presenter.changeLog().setPdfMaker(&output::print::changeLogPdf);
    // The filter is installed on the whole application, so the undo and redo keys behave the same
    // in fields of every window, the change log included.
    qApp->installEventFilter(new UndoKeyFilter(this));
    connect(&presenter, &MainPresenter::stateChanged, this, &MainForm::refresh);
    connect(m_workspace->remarkPanel(), &RemarkPanel::closed, this, &MainForm::refresh);
    refresh();
}

MainForm::~MainForm()
{
    // The pages and the windows go before the presenters they show.
    delete takeCentralWidget();
    // The import view is registered as the import presenter's view, so it goes before the
    // presenters.
    m_importView.reset();
    m_presenters.reset(); // unplugs every tab, the form's own too
}

// The QPointer makes a command that fires after the page is gone do nothing. Each lambda captures
// its own name so that the page knows which command ran.
template <class Page> void MainForm::forwardCommands(Page* page, const QStringList& names)
{
    QPointer<Page> target = page;
    for (const QString& name : names)
        m_presenter.setCommand(name, [target, name] {
            if (target)
                target->runCommand(name);
        });
}

void MainForm::registerCommands()
{
    MainPresenter& p = m_presenter;
    // close() goes through closeEvent, so quitting still asks the presenter first.
    p.setCommand(QStringLiteral("AnwendungBeenden"), [this] { close(); });
    p.setCommand(QStringLiteral("HelpAbout"), [this] {
        AboutDialog about(this);
        about.exec();
    });
    p.setCommand(QStringLiteral("MnUserPath"), [this] {
        // The dialog is created once and reused. When it is accepted, the settings record the main
        // file path.
        if (!m_userPathDialog)
            m_userPathDialog = new UserPathDialog(m_userPath, this);
        if (m_userPathDialog->run() == QDialog::Accepted)
            m_presenter.settings().setPath(m_presenter.location().mainFile);
    });
    p.setCommand(QStringLiteral("DateiSetPrinter"), [this] {
        // Page setup edits the shared printer that the preview and printing also use.
        QPageSetupDialog dialog(&printer(), this);
        dialog.setWindowTitle(QStringLiteral("Druckereinrichtung"));
        dialog.exec();
    });
    // nullopt opens the options at their default page; the other commands jump to one page.
    p.setCommand(QStringLiteral("ToolOptions"), [this] { openOptions(std::nullopt); });
    p.setCommand(QStringLiteral("OptVeranstalter"), [this] { openOptions(OptionsPresenter::PageClub); });
    p.setCommand(QStringLiteral("OptDaten"), [this] { openOptions(OptionsPresenter::PageData); });
    p.setCommand(QStringLiteral("OptListenDruck"), [this] { openOptions(OptionsPresenter::PagePrint); });
    p.setCommand(QStringLiteral("OptHtml"), [this] { openOptions(OptionsPresenter::PageHtml); });
    p.setCommand(QStringLiteral("ActChangeLog"), [this] {
        // Showing goes through the presenter, which controls the window's visibility through
        // refresh; raise and activate then bring the window to the front.
        m_presenter.changeLog().show();
        m_changeLogWindow->raise();
        m_changeLogWindow->activateWindow();
    });
    p.setCommand(QStringLiteral("ActKlBemerk"), [this] {
        m_presenter.workspace().switchTo(TabId::Klassen);
        m_presenter.remark().show();
        // refresh shows the remark panel that was just opened.
        refresh();
    });
    p.setCommand(QStringLiteral("KaenguruhStart"), [this] { openKangarooStart(); });
}

// The preview saves its PDF through the printed lists and keeps its zoom in the settings.
void MainForm::showPreviewsHere()
{
    // The preview reports progress through the presenter's progress object.
    m_pageOutput->setProgress(&m_presenter.progress());
    m_pageOutput->setSavePdf([this](const output::report::PageModel& pages, const QString& name) {
        m_presenters->printedReports().savePdf(pages, name);
    });
    m_pageOutput->setZoomMemory([this] { return m_presenter.settings().previewZoom(); },
                                [this](int zoom) { m_presenter.settings().setPreviewZoom(zoom); });
}

void MainForm::installScoringPages()
{
    // The Berechnung box below the result grid explains a boat of the class last scored.
    auto* wertung = new scoring::ui::WertungPage(m_presenters->wertung());
    wertung->layout()->addWidget(new scoring::ui::BerechnungPanel(m_presenters->berechnung(), wertung));
    installPage(TabId::Wertung, wertung);
    // The group wizard runs modally in a dialog that lives on the stack.
    m_presenters->gruppen().setWizardRunner([this](scoring::GroupWizard& wizard) {
        scoring::ui::GroupWizardDialog dialog(wizard, this);
        dialog.run();
    });
    installPage(TabId::Gruppen, new scoring::ui::GruppenPage(m_presenters->gruppen()));
    installPage(TabId::Finale, new scoring::ui::FinalePage(m_presenters->finale()));
}

// "Känguruh-Startliste erstellen...": the dialog keeps its duration and race in the settings; its
// preview and printing are those of the Drucken tab.
void MainForm::openKangarooStart()
{
    // The page settings are fetched from the Drucken tab at print time, not when the dialog opens.
    output::print::KangarooPrinter printer(*m_pageOutput,
                                           [this] { return m_presenters->drucken().producer().pageSettings(); });
    output::KangarooDialog dialog(m_presenter.dataModule(), m_presenter.prompter(), m_presenter.errorReport(), printer);
    MainSettings& settings = m_presenter.settings();
    // If open fails, nothing is shown and the settings are left unchanged.
    if (!dialog.open({settings.kangarooDuration(), settings.kangarooRace(), settings.kangarooDurationUnit()}))
        return;
    output::ui::KangarooWindow window(dialog, this);
    window.exec();
    const output::KangarooSettings kept = dialog.close();
    // The values that close returns are written back to the settings for the next start.
    settings.setKangaroo(kept.duration, kept.race, kept.durationValid);
}

void MainForm::installEntryPages()
{
    entry::EntryEditors& editors = m_presenters->entryEditors();
    store::DataModule& dm = m_presenter.dataModule();
    // Each installed page sits on top of its presenter from the presenter set, and the data module
    // is passed along.
    installPage(TabId::Klassen, new entry::ui::KlassenPage(editors.klassen(), dm));
    auto* segler = new entry::ui::SeglerPage(editors.segler(), dm);
    installPage(TabId::Segler, segler);
    forwardCommands(segler, entry::ui::SeglerPage::commandNames());
}

void MainForm::installMasterPages()
{
    using entry::MasterFileTab;
    // One page class serves both Clubs and Boote; the tab's kind chooses the tab id and the
    // command names.
    for (MasterFileTab* tab : {&m_presenters->clubs(), &m_presenters->boote()}) {
        auto* page = new entry::ui::MasterFilePage(*tab);
        installPage(tab->kind() == MasterFileTab::Kind::Clubs ? TabId::Clubs : TabId::Boote, page);
        forwardCommands(page, MasterFileTab::commandNames(tab->kind()));
    }

    auto* page = new entry::ui::StammPage(m_presenters->stamm(), m_presenter.dataModule());
    installPage(TabId::Stammdaten, page);
    // The column layouts of both grids live in "GridView.ini" of the settings folder: shown at
    // start, stored at quit.
    page->setLayoutStore(
        {[this](const QString& name) {
             return GridViewFile::read(m_presenter.storage(), m_presenter.location().settingsFolder, name);
         },
         [this](const QString& name, const QString& line) {
             GridViewFile::write(m_presenter.storage(), m_presenter.location().settingsFolder, name, line);
         }});
    // The page is held by QPointer, so a quit after the page is gone skips storing its layouts.
    m_presenter.extensions().atQuit.push_back([stamm = QPointer<entry::ui::StammPage>(page)](MainSettings&) {
        if (stamm)
            stamm->storeLayouts();
    });
    forwardCommands(page, entry::StammTab::commandNames() + entry::ui::StammPage::layoutCommands());
}

void MainForm::installErgebnissePage()
{
    entry::ErgebnisseTab& tab = m_presenters->ergebnisse();
    // The page is held by QPointer and captured by the start time lambda below, where it serves as
    // the dialog's parent. tab is captured by reference and lives in m_presenters.
    QPointer<entry::ui::ErgebnissePage> page = new entry::ui::ErgebnissePage(tab);
    installPage(TabId::Ergebnisse, page);
    forwardCommands(page.data(), entry::ui::ErgebnissePage::commandNames());
    // The start time dialog of the open race; OK recomputes the sailed times shown on the tab.
    tab.setStartTimeDialog([this, &tab, page](int race) {
        // Only when editStartTimes returns true, on OK, are the start values recomputed.
        if (entry::ui::editStartTimes(m_presenters->startTimes(), race, tab.isReady(), page))
            tab.startValuesChanged();
    });
}

void MainForm::installImportView()
{
    m_importView = std::make_unique<entry::ui::QtImportView>(m_presenters->entryImport(), this);
    // The form keeps ownership of the view; the presenter only receives a pointer to it.
    m_presenters->entryImport().setView(m_importView.get());
}

void MainForm::installPage(TabId id, QWidget* page)
{
    // After each page is added, refresh applies the current states, including those affecting the
    // new page.
    m_workspace->setPage(id, page);
    refresh();
}

void MainForm::installTab(TabId id, std::unique_ptr<workspace::WorkspaceTab> presenter, QWidget* page)
{
    // The workspace gets a raw pointer, while the form owns the tab presenter in m_ownTabs.
    m_presenter.workspace().setTab(id, presenter.get());
    m_ownTabs.push_back(std::move(presenter));
    installPage(id, page);
}

OptionsDialog& MainForm::optionsDialog()
{
    // The options dialog is created on first use and reused afterwards.
    if (!m_optionsDialog)
        m_optionsDialog = new OptionsDialog(m_options, this);
    return *m_optionsDialog;
}

QPrinter& MainForm::printer()
{
    // The high-resolution printer is created on first use and shared by every caller.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void MainForm::openOptions(std::optional<OptionsPresenter::Page> page)
{
    // Options open only while a file group is open; otherwise the command does nothing.
    if (!m_presenter.fileGroup().isOpen())
        return;
    optionsDialog().run(page);
}

void MainForm::checkScreen()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Only a screen exactly 640 pixels wide triggers the warning. Without any screen, no check is
    // made.
    if (screen && screen->geometry().width() == 640)
        m_presenter.prompter().error(
            QStringLiteral("Die eingestellte Bildschirmauflösung beträgt 640 x 480 !\rLuvora benötigt mindestens eine "
                           "Auflösung von 800 x 600 !\rEine Auflösung von 1024 x 768 ist aber sehr wünschenswert und "
                           "erleichtert die Arbeit."));
}

void MainForm::restorePlacement()
{
    // Placement is restored on request, not in the constructor, so the caller chooses when it
    // happens.
    m_placements->restoreMainWindow();
}

void MainForm::refresh()
{
    setWindowTitle(m_presenter.windowTitle());
    // The action states come from the presenter on every refresh, after the title.
    m_actions->refresh();
    m_workspace->refreshRemark();
}

void MainForm::closeEvent(QCloseEvent* event)
{
    // The window closes only if the presenter agrees to quit; otherwise the close is ignored and
    // the window stays.
    if (m_presenter.requestQuit())
        event->accept();
    else
        event->ignore();
}

} // namespace shell::ui
