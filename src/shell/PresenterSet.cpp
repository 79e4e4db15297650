#include "PresenterSet.h"

#include "ListSettings.h"
#include "MainPresenter.h"
#include "OptionsPresenter.h"
#include "entry/EntryEditors.h"
#include "entry/ErgebnisseTab.h"
#include "entry/ImportMapping.h"
#include "entry/ImportPresenter.h"
#include "entry/MasterDatabases.h"
#include "entry/MasterFileTab.h"
#include "entry/ProtocolRules.h"
#include "entry/StammTab.h"
#include "entry/StartTimeDialog.h"
#include "entry/WfProtokollTab.h"
#include "output/DruckenTab.h"
#include "output/print/PrintedReports.h"
#include "output/print/ProtocolReport.h"
#include "output/print/Publisher.h"
#include "platform/Clock.h"
#include "scoring/BerechnungPane.h"
#include "scoring/FinaleTab.h"
#include "scoring/WertungTab.h"
#include "scoring/groups/GruppenTab.h"
#include "store/rules/MasterRules.h"

#include <QFileInfo>

namespace shell {

PresenterSet::PresenterSet(MainPresenter& shell, OptionsPresenter& options, const platform::Clock& clock,
                           output::print::PageOutput& pages, entry::LookupDialogs* lookups)
    : m_shell(shell)
    , m_options(options)
{
    buildWertung();
    buildGruppen();
    buildEntryEditors(lookups);
    buildMasterTabs();
    buildStamm();
    buildErgebnisse();
    buildProtocol();
    buildDrucken(pages);
    buildFinale(clock);
    buildImport(pages);
    plugIntoWorkspace();
}

PresenterSet::~PresenterSet()
{
    for (const TabId id : kAllTabs)
        m_shell.workspace().setTab(id, nullptr);
}

void PresenterSet::plugIntoWorkspace()
{
    Workspace& w = m_shell.workspace();
    w.setTab(TabId::Klassen, &m_entry->klassen());
    w.setTab(TabId::Segler, &m_entry->segler());
    w.setTab(TabId::Gruppen, m_gruppen.get());
    w.setTab(TabId::Finale, m_finale.get());
    w.setTab(TabId::Ergebnisse, m_ergebnisse.get());
    w.setTab(TabId::Wertung, m_wertung.get());
    w.setTab(TabId::WfProtokoll, m_protocol.get());
    w.setTab(TabId::Drucken, m_drucken.get());
    w.setTab(TabId::Stammdaten, m_stamm.get());
    w.setTab(TabId::Clubs, m_clubs.get());
    w.setTab(TabId::Boote, m_boote.get());
}

void PresenterSet::buildWertung()
{
    MainPresenter& p = m_shell;
    m_wertung = std::make_unique<scoring::WertungTab>(p.dataModule(), p.prompter(), p.errorReport());
    // The Berechnung box explains a boat of the class last scored.
    m_berechnung = std::make_unique<scoring::BerechnungPane>(*m_wertung);
    // Every run reads the current factor and the qualification class as the settings keep them then.
    m_wertung->run().setCurrentFactorSource([&p] { return p.settings().currentFactor(); });
    m_wertung->run().setQualificationClassSource([&p] { return p.settings().qualificationClass(); });
    m_options.effects().scoringGridCleared = [this] { m_wertung->WeAbbrechenClick(); };
    // A scored final race ends the group scoring: the Gruppen tab goes.
    QObject::connect(m_wertung.get(), &scoring::WertungTab::changed, &p.workspace(),
                     [&p] { p.workspace().updateOptionalTabs(); });
}

void PresenterSet::buildGruppen()
{
    MainPresenter& p = m_shell;
    m_gruppen = std::make_unique<scoring::GruppenTab>(p.dataModule(), p.prompter(), p.errorReport());
    // A new split scores the overall class as the Wertung tab would.
    m_gruppen->splitter().run().setCurrentFactorSource([&p] { return p.settings().currentFactor(); });
    // "Diese Warnung nicht mehr zeigen." is a program setting.
    m_gruppen->wizard().setWarningSetting(
        [&p] { return p.settings().ini().boolean(QStringLiteral("Gruppen"), QStringLiteral("KeineWarnung")); },
        [&p](bool hide) {
            p.settings().ini().setBoolean(QStringLiteral("Gruppen"), QStringLiteral("KeineWarnung"), hide);
            p.settings().save();
        });
}

void PresenterSet::buildEntryEditors(entry::LookupDialogs* lookups)
{
    MainPresenter& p = m_shell;
    m_entry = std::make_unique<entry::EntryEditors>(p.dataModule(), p.prompter(), lookups);
    m_entry->klassen().setEnsureCrewTable([&p] { p.fileGroup().ensureCrewTable(); });
    QObject::connect(&m_entry->klassen(), &entry::KlassenTab::tabsVisibilityChanged, &p.workspace(),
                     [&p] { p.workspace().updateOptionalTabs(); });

    // The clubs and boat-types databases of the look-ups open with every group; the shipped ones
    // go into the settings folder where there are none yet.
    m_masters = std::make_unique<entry::MasterDatabases>(p.dataModule(), p.prompter(), p.errorReport());
    if (!p.location().settingsFolder.isEmpty())
        entry::MasterDatabases::installDefaults(p.location().settingsFolder);
    MainPresenter::Extensions& ext = p.extensions();
    ext.reopenMasters = [this, &p] {
        m_masters->setClubsFile(p.settings().folder(QStringLiteral("ClubLesen")));
        m_masters->setBoatsFile(p.settings().folder(QStringLiteral("BootLesen")));
        m_masters->autoOpen();
        m_entry->segler().setAlwaysYardstick(p.settings().alwaysYardstick());
    };
    ext.closeMasters = [this] { m_masters->closeAll(); };
    // "OK" in the options reaches the open tab at once, not only when it is entered again.
    m_options.effects().relayout = [this, &p] {
        m_entry->segler().setAlwaysYardstick(p.settings().alwaysYardstick());
        p.workspace().optionsChanged();
    };
}

void PresenterSet::buildMasterTabs()
{
    using entry::MasterFileTab;
    MainPresenter& p = m_shell;
    store::installMasterRules(p.dataModule(), p.prompter(), p.errorReport());
    // The files in use are the settings' ClubLesen and BootLesen; the dialogs start in their folders.
    const auto make = [this, &p](MasterFileTab::Kind kind, const QString& key) {
        auto tab = std::make_unique<MasterFileTab>(kind, p.dataModule(), p.prompter(), p.dialogs(), p.errorReport(),
                                                   *m_masters);
        const QString file = p.settings().folder(key);
        if (kind == MasterFileTab::Kind::Clubs)
            m_masters->setClubsFile(file);
        else
            m_masters->setBoatsFile(file);
        if (!file.isEmpty())
            tab->setFolder(QFileInfo(file).absolutePath());
        tab->setCurrentFileStore([&p, key](const QString& path) { p.settings().setFolder(key, path); });
        return tab;
    };
    m_clubs = make(MasterFileTab::Kind::Clubs, QStringLiteral("ClubLesen"));
    m_boote = make(MasterFileTab::Kind::Boote, QStringLiteral("BootLesen"));
}

void PresenterSet::buildStamm()
{
    MainPresenter& p = m_shell;
    // The sailors master: its dialogs start in the folders of the settings and give them back.
    m_stamm = std::make_unique<entry::StammTab>(p.dataModule(), p.prompter(), p.dialogs(), p.errorReport());
    m_stamm->setSettingsFolder(p.location().settingsFolder);
    MainSettings& settings = p.settings();
    m_stamm->folders() = {
        settings.folder(QStringLiteral("StammLesen")), settings.folder(QStringLiteral("StammSpeichern")),
        settings.folder(QStringLiteral("StammLoeschen")), settings.folder(QStringLiteral("StammExport"))};
    p.extensions().atQuit.push_back([this](MainSettings& s) {
        const entry::StammTab::Folders& f = m_stamm->folders();
        s.setFolder(QStringLiteral("StammLesen"), f.open);
        s.setFolder(QStringLiteral("StammSpeichern"), f.save);
        s.setFolder(QStringLiteral("StammLoeschen"), f.remove);
        s.setFolder(QStringLiteral("StammExport"), f.exports);
    });
    m_stamm->setRenameEntry(
        [this](const QString& from, const QString& to) { m_entry->entryRules().renameEntry(from, to); });
}

void PresenterSet::buildErgebnisse()
{
    MainPresenter& p = m_shell;
    m_ergebnisse = std::make_unique<entry::ErgebnisseTab>(p.dataModule(), p.prompter());
    m_startTimes = std::make_unique<entry::StartTimeDialog>(p.dataModule(), p.prompter());
    // A race corrected in the group split it was sailed in is scored there by the series run.
    m_ergebnisse->setGroupRaceRescore(
        [this](int race, const std::vector<int>& classes) { m_wertung->run().rescoreRaceInSplit(race, classes); });
}

void PresenterSet::buildProtocol()
{
    MainPresenter& p = m_shell;
    store::DataModule& dm = p.dataModule();
    m_protocolRules = std::make_unique<entry::ProtocolRules>(dm, p.prompter());
    m_protocol = std::make_unique<entry::WfProtokollTab>(dm, p.prompter(), *m_protocolRules);
    // The current factor is a program setting: the tab stores it at once (the scoring run reads it
    // from there) and reads it again with every opened group and every "OK" of the options.
    m_protocol->setCurrentFactorStore([&p](const QString& text) {
        p.settings().setCurrentFactor(text);
        p.settings().save();
    });
    const auto factor = [&p] {
        // An empty setting is the preset of the options, which the scoring run uses too.
        const QString text = p.settings().currentFactor();
        return text.trimmed().isEmpty() ? QStringLiteral("1,00") : text;
    };
    m_protocol->setCurrentFactorSource(factor);
    m_protocol->setCurrentFactor(factor());
}

void PresenterSet::buildDrucken(output::print::PageOutput& pages)
{
    MainPresenter& p = m_shell;
    m_drucken = std::make_unique<output::DruckenTab>(p.dataModule(), p.prompter(), p.errorReport(), p.dialogs());
    output::ListProducer& producer = m_drucken->producer();
    useProgramSettings(producer, [&p] { return &p.settings(); });
    producer.setProgress(p.progress());
    // "&Vorschau" and "D&rucken": the pages go to the window's preview and printer.
    m_printedReports = std::make_unique<output::print::PrintedReports>(producer, p.dataModule(), p.prompter(),
                                                                       p.errorReport(), p.dialogs(), pages);
    m_drucken->setReports(m_printedReports.get());
    // Publishing: the record beside the open group's tables, the pages, PDF and JSON into a folder.
    producer.setPublicationRecord([&p] {
        const store::FileGroup& group = p.fileGroup();
        return group.isOpen() ? store::FileGroup::publicationFile(group.base()) : QString();
    });
    m_publisher = std::make_unique<output::print::Publisher>(producer, p.dataModule());
    m_drucken->setPublisher(m_publisher.get());
    // "&Quittung drucken" of the Segler tab: the receipts of the marked entries in the preview, from
    // where they are printed or saved as PDF.
    m_entry->segler().setReceiptPrinter([this](const QStringList& keys) {
        output::ReportJob job;
        job.request.listType = 15;
        job.request.receiptEntries = keys;
        m_printedReports->preview(job);
    });
    // The team discards are kept in the settings from one start of the program to the next.
    m_drucken->setTeamDiscards(std::max(0, p.settings().teamDiscards()));
    p.extensions().atQuit.push_back(
        [this](MainSettings& settings) { settings.setTeamDiscards(m_drucken->teamDiscards()); });
    // The save dialogs of text, HTML and PDF files start where the last file of their kind went.
    MainSettings& settings = p.settings();
    m_drucken->folders() = {settings.folder(QStringLiteral("TextDatei")), settings.folder(QStringLiteral("HtmlDatei"))};
    m_printedReports->setPdfFolder(settings.folder(QStringLiteral("PdfDatei")));
    m_drucken->publishFolder() = settings.folder(QStringLiteral("WebOrdner"));
    p.extensions().atQuit.push_back([this](MainSettings& s) {
        s.setFolder(QStringLiteral("TextDatei"), m_drucken->folders().text);
        s.setFolder(QStringLiteral("HtmlDatei"), m_drucken->folders().html);
        s.setFolder(QStringLiteral("PdfDatei"), m_printedReports->pdfFolder());
        s.setFolder(QStringLiteral("WebOrdner"), m_drucken->publishFolder());
    });
}

void PresenterSet::buildFinale(const platform::Clock& clock)
{
    MainPresenter& p = m_shell;
    m_finale = std::make_unique<scoring::FinaleTab>(p.dataModule(), p.prompter());
    // The qualification class lives in the settings file, where every scoring run reads it and an
    // opened group takes it from.
    m_finale->setQualificationClassSource([&p] { return p.settings().qualificationClass(); });
    m_finale->planner().setQualificationClassStore([&p](int classNumber) {
        p.settings().setQualificationClass(classNumber);
        p.settings().save();
    });
    // The state after the qualification is kept beside the group before the boats are moved.
    m_finale->planner().setBackupCopy([&p, &clock] {
        return p.fileGroup().storeCopyBeside(QStringLiteral("_Quali_") +
                                             clock.now().toString(QStringLiteral("yyyyMMdd-HHmm")));
    });
    // The class editor rebuilds the class settings with the roles of the stored final series.
    m_entry->klassen().setFinalRoleSource([this, &p](int classNumber) {
        store::ClassSettings roles = p.dataModule().classSettings();
        roles.assignFinalRoles(m_finale->planner().stored());
        return roles[classNumber].finalRole;
    });
    // A run that scores the final race locks the parameters and takes the Gruppen tab away.
    const auto finalScored = [this, &p] {
        p.workspace().updateOptionalTabs();
        m_finale->setUp();
    };
    m_wertung->run().setFinalScoredHook(finalScored);
    m_drucken->producer().seriesRun().setFinalScoredHook(finalScored);
}

void PresenterSet::buildImport(output::print::PageOutput& pages)
{
    MainPresenter& p = m_shell;
    m_import = std::make_unique<entry::ImportPresenter>(p.dataModule(), p.prompter(), p.errorReport(), p.dialogs(),
                                                        p.launcher());
    m_import->setProgress(p.progress());
    // The shipped mapping of the online entry service goes into the settings folder where it is missing.
    if (!p.location().settingsFolder.isEmpty())
        entry::ImportMapping::installDefaults(p.location().settingsFolder);
    m_import->setCsvFolder(p.settings().folder(QStringLiteral("MeldeCSVDatei")));
    p.extensions().atQuit.push_back(
        [this](MainSettings& settings) { settings.setFolder(QStringLiteral("MeldeCSVDatei"), m_import->csvFolder()); });
    const auto command = [this, &p](void (entry::ImportPresenter::*start)()) {
        return [this, &p, start] {
            p.finishPendingWork();
            m_import->setSettingsFolder(p.location().settingsFolder);
            ((*m_import).*start)();
        };
    };
    // "Drucken..." of the protocol window: the printed protocol in the preview of the printed lists,
    // which prints it and saves it as PDF.
    m_import->setProtocolPrinter(
        [&pages](const QString& title, const QString& subtitle, const QStringList& captions, const QStringList& lines) {
            pages.preview(output::print::protocolPages(title, subtitle, captions, lines),
                          QStringLiteral("Fehlerprotokoll.pdf"));
        });
    p.setCommand(QStringLiteral("ActMeldeImport"), command(&entry::ImportPresenter::startGeneral));
    p.setCommand(QStringLiteral("ActNennwerkImport"), command(&entry::ImportPresenter::startService));
    p.setCommand(QStringLiteral("MeldeDatenIniDatei"), command(&entry::ImportPresenter::editMapping));
}

} // namespace shell
