#pragma once

#include <memory>

namespace platform {
class Clock;
}
namespace entry {
class EntryEditors;
class ErgebnisseTab;
class ImportPresenter;
class LookupDialogs;
class MasterDatabases;
class MasterFileTab;
class ProtocolRules;
class StammTab;
class StartTimeDialog;
class WfProtokollTab;
} // namespace entry
namespace scoring {
class BerechnungPane;
class FinaleTab;
class GruppenTab;
class WertungTab;
} // namespace scoring
namespace output {
class DruckenTab;
}
namespace output::print {
class PageOutput;
class PrintedReports;
class Publisher;
} // namespace output::print

namespace shell {

class MainPresenter;
class OptionsPresenter;

// Builds the presenter of every tab, wires them to each other and to the settings, and plugs them
// into the workspace of the shell, without a widget: the window program and the tests build the
// same set. What only the window has (the pages, the windows a presenter opens) the window adds
// on top. The set unplugs its tabs when it goes; pages on its presenters must go before it.
class PresenterSet {
public:
    // The ports only a window has: where the printed pages are shown and printed, and the look-up
    // windows of the Segler tab (none: the look-ups are not offered). Both must outlive the set.
    PresenterSet(MainPresenter& shell, OptionsPresenter& options, const platform::Clock& clock,
                 output::print::PageOutput& pages, entry::LookupDialogs* lookups = nullptr);
    ~PresenterSet();

    PresenterSet(const PresenterSet&) = delete;
    PresenterSet& operator=(const PresenterSet&) = delete;

    entry::EntryEditors& entryEditors() { return *m_entry; }
    entry::ErgebnisseTab& ergebnisse() { return *m_ergebnisse; }
    entry::StartTimeDialog& startTimes() { return *m_startTimes; }
    entry::WfProtokollTab& protocol() { return *m_protocol; }
    entry::MasterDatabases& masters() { return *m_masters; }
    entry::MasterFileTab& clubs() { return *m_clubs; }
    entry::MasterFileTab& boote() { return *m_boote; }
    entry::StammTab& stamm() { return *m_stamm; }
    entry::ImportPresenter& entryImport() { return *m_import; }
    scoring::WertungTab& wertung() { return *m_wertung; }
    scoring::BerechnungPane& berechnung() { return *m_berechnung; }
    scoring::GruppenTab& gruppen() { return *m_gruppen; }
    scoring::FinaleTab& finale() { return *m_finale; }
    output::DruckenTab& drucken() { return *m_drucken; }
    output::print::PrintedReports& printedReports() { return *m_printedReports; }

private:
    void buildWertung();
    void buildGruppen();
    void buildEntryEditors(entry::LookupDialogs* lookups);
    void buildMasterTabs();
    void buildStamm();
    void buildErgebnisse();
    void buildProtocol();
    void buildDrucken(output::print::PageOutput& pages);
    void buildFinale(const platform::Clock& clock);
    void buildImport(output::print::PageOutput& pages);
    void plugIntoWorkspace();

    MainPresenter& m_shell;
    OptionsPresenter& m_options;
    std::unique_ptr<scoring::WertungTab> m_wertung;
    std::unique_ptr<scoring::BerechnungPane> m_berechnung;
    std::unique_ptr<scoring::GruppenTab> m_gruppen;
    std::unique_ptr<entry::EntryEditors> m_entry;
    std::unique_ptr<entry::MasterDatabases> m_masters;
    std::unique_ptr<entry::MasterFileTab> m_clubs;
    std::unique_ptr<entry::MasterFileTab> m_boote;
    std::unique_ptr<entry::StammTab> m_stamm;
    std::unique_ptr<entry::ErgebnisseTab> m_ergebnisse;
    std::unique_ptr<entry::StartTimeDialog> m_startTimes;
    std::unique_ptr<entry::ProtocolRules> m_protocolRules;
    std::unique_ptr<entry::WfProtokollTab> m_protocol;
    std::unique_ptr<output::DruckenTab> m_drucken;
    std::unique_ptr<output::print::PrintedReports> m_printedReports;
    std::unique_ptr<output::print::Publisher> m_publisher;
    std::unique_ptr<scoring::FinaleTab> m_finale;
    std::unique_ptr<entry::ImportPresenter> m_import;
};

} // namespace shell
