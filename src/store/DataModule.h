#pragma once

#include "ClassSettings.h"
#include "GroupMarks.h"
#include "Journal.h"
#include "Table.h"
#include "View.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace store {

enum class TableId { Regatta, Klassen, Segler, Ergeb, Wf, Crew, Stamm, Clubs, Boote };

// Owns the tables, every named view over them, the class settings table and the modified state
// of the open group. The record rules hang on the views' events.
class DataModule : public QObject {
    Q_OBJECT
public:
    DataModule();
    ~DataModule() override;

    Table& table(TableId id) { return *m_tables[static_cast<size_t>(id)]; }
    // The six tables of a regatta file group, in file order (R, K, S, E, W, C).
    static const std::array<TableId, 6>& groupTables();
    static QString groupSuffixLetter(TableId id); // "R", "K", ...

    // Views by name ("Segler", "SegZE", ...); throws StoreError for an unknown name.
    View& view(const QString& name);
    const std::vector<View*>& views() const { return m_viewList; }
    std::vector<View*> viewsOf(TableId id) const;

    // The regatta header, one row (event, officials, options, group settings)
    View& Regatta() { return *m_regatta; }
    // The class grid of the Klassen tab
    View& Klassen() { return *m_klassen; }
    // Every class, read by code: the class settings, the start times, the batch tool
    View& Klass() { return *m_klass; }
    // The classes offered on the Drucken tab
    View& KlassDr() { return *m_klassDr; }
    // The entry grid of the Segler tab
    View& Segler() { return *m_segler; }
    // The result grid of the Ergebnisse tab: the entries of the loaded race with its result fields
    View& Seg() { return *m_seg; }
    // The finish list of the Ergebnisse tab: boats of the loaded race still without a finish
    View& SegZE() { return *m_segZE; }
    // The entries of the loaded race that rank moves and bulk results walk through
    View& SegDr() { return *m_segDr; }
    // The entry grid of the Gruppen tab (group scoring)
    View& SeGr() { return *m_seGr; }
    // The entries of a championship final; the Finale tab reads the table itself
    View& SeMei() { return *m_seMei; }
    // The entries beside the sailor master file on the Stammdaten tab
    View& SeSta() { return *m_seSta; }
    // Every result row of the group
    View& Ergeb() { return *m_ergeb; }
    // Result rows for the lists; no code reads it today
    View& ErgDr() { return *m_ergDr; }
    // The race protocols of the Wf-Protokoll tab
    View& Wf() { return *m_wf; }
    // Race protocols for the lists; no code reads it today
    View& WfDr() { return *m_wfDr; }
    // Crew members four and on of the entries (the Segler tab's crew window)
    View& Crew() { return *m_crew; }
    // The sailor master file of the Stammdaten tab
    View& Stamm() { return *m_stamm; }
    // The club master file on its master-file tab
    View& Clubs() { return *m_clubs; }
    // Clubs looked up while an entry is edited
    View& Cl() { return *m_cl; }
    // The boat-type master file on its master-file tab
    View& Boote() { return *m_boote; }
    // Boat types looked up while an entry is edited (yardstick)
    View& Bo() { return *m_bo; }

    ClassSettings& classSettings() { return m_classSettings; }
    // The change journal of the open group's tables.
    Journal& journal() { return *m_journal; }
    // The table of a group table's name ("Segler"); nullptr for any other name.
    Table* groupTable(const QString& name);
    GroupMarks& marks() { return m_marks; }

    // Modified state of the open group (the enabled state of the Save action).
    bool isModified() const { return m_modified; }
    void setModified(bool modified);
    void markModified() { setModified(true); }

    // Opens or closes every view of a table.
    void openViews(TableId id);
    void closeViews(TableId id);

    // Shared operations.
    void filterEntriesByClass(View& view, int classNumber);
    void filterEntriesByClassRange(int from, int to);
    void filterEntriesByWorkMark(int from, int to);
    void filterFinishOrder(int from, int to);
    void filterResultsByRace(int race);
    void filterProtocolsByClass(int classNumber);
    void filterClubs(const QString& abbreviation);
    void filterBoats(const QString& name);
    bool classHasEntries(int classNumber);
    // Counts the entries of every class (primary and secondary) and stores the counts in
    // Anz_Segler and the class settings table. Skipped when Seg is closed or nothing changed.
    void recountEntries();
    // Crew row maintenance: new key only inserts an empty row, both keys move the row, old key only deletes it.
    void moveCrewRow(const QString& newKey, const QString& oldKey);
    bool crewRowsEmpty();
    // Gives every entry without a crew row an empty one.
    void fillCrewTable();
    // Posts every view of the group that is being edited, recounting entries on the way. False
    // when a record rule refused a post; that row stays in its edit state.
    bool postAll();

signals:
    void modifiedChanged(bool modified);

private:
    View* addView(const QString& name, TableId table, Qt::CaseSensitivity filterCase);

    std::array<std::unique_ptr<Table>, 9> m_tables;
    std::vector<std::unique_ptr<View>> m_ownedViews;
    std::vector<View*> m_viewList;
    std::vector<TableId> m_viewTables;
    View* m_regatta = nullptr;
    View* m_klassen = nullptr;
    View* m_klass = nullptr;
    View* m_klassDr = nullptr;
    View* m_segler = nullptr;
    View* m_seg = nullptr;
    View* m_segZE = nullptr;
    View* m_segDr = nullptr;
    View* m_seGr = nullptr;
    View* m_seMei = nullptr;
    View* m_seSta = nullptr;
    View* m_ergeb = nullptr;
    View* m_ergDr = nullptr;
    View* m_wf = nullptr;
    View* m_wfDr = nullptr;
    View* m_crew = nullptr;
    View* m_stamm = nullptr;
    View* m_clubs = nullptr;
    View* m_cl = nullptr;
    View* m_boote = nullptr;
    View* m_bo = nullptr;
    ClassSettings m_classSettings;
    std::unique_ptr<Journal> m_journal;
    GroupMarks m_marks;
    bool m_modified = false;
};

} // namespace store
