/*
 * Builds the nine tables and the named views over them, links the crew view to the entries, and
 * hands the six group tables to a change journal. The rest is shared filtering, class counting and
 * crew-row upkeep that the tabs call. Views are made once in the constructor and kept in three
 * lists that stay in step: owned pointers, plain pointers, and each view's table. viewsOf and
 * view(name) walk these lists. The filters set a view's filter text and its index together,
 * because a view's order follows the index that is set. postAll posts the entry views before
 * recountEntries and the class views after it.
 */
#include "DataModule.h"

#include "RecordRules.h"
#include "Schema.h"
#include "StoreError.h"

namespace store {

namespace {

const QString kSSNr = QStringLiteral("SSNr");

// Matches the primary class PKl or any of the five fields SK1 to SK5; for n = 3 it gives "PKl = 3
// or SK1 = 3 or ... or SK5 = 3".
QString classFilter(int n)
{
    QString text = QStringLiteral("PKl = %1").arg(n);
    for (int i = 1; i <= 5; ++i)
        text += QStringLiteral(" or SK%1 = %2").arg(i).arg(n);
    return text;
}

// Doubles each single quote and then wraps the text in single quotes, so O'Neil becomes 'O''Neil'
// and the quote cannot end the literal inside a filter text.
QString quotedLiteral(const QString& value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

} // namespace

DataModule::DataModule()
{
    // Each slot must hold the table whose TableId has that number, because table(id) indexes
    // m_tables by the enum's value.
    m_tables[0] = std::make_unique<Table>(schema::regatta());
    m_tables[1] = std::make_unique<Table>(schema::klassen());
    m_tables[2] = std::make_unique<Table>(schema::segler());
    m_tables[3] = std::make_unique<Table>(schema::ergeb());
    m_tables[4] = std::make_unique<Table>(schema::wf());
    m_tables[5] = std::make_unique<Table>(schema::crew());
    m_tables[6] = std::make_unique<Table>(schema::stamm());
    m_tables[7] = std::make_unique<Table>(schema::clubs());
    m_tables[8] = std::make_unique<Table>(schema::boote());

    // The case rule is fixed for each view when it is created and is passed to that view for its
    // filter comparisons.
    const auto exact = Qt::CaseSensitive;
    const auto anyCase = Qt::CaseInsensitive;
    m_regatta = addView(QStringLiteral("Regatta"), TableId::Regatta, exact);
    m_klassen = addView(QStringLiteral("Klassen"), TableId::Klassen, exact);
    m_klass = addView(QStringLiteral("Klass"), TableId::Klassen, exact);
    m_klassDr = addView(QStringLiteral("KlassDr"), TableId::Klassen, exact);
    m_segler = addView(QStringLiteral("Segler"), TableId::Segler, exact);
    m_seg = addView(QStringLiteral("Seg"), TableId::Segler, anyCase);
    m_segZE = addView(QStringLiteral("SegZE"), TableId::Segler, anyCase);
    m_segDr = addView(QStringLiteral("SegDr"), TableId::Segler, exact);
    m_seGr = addView(QStringLiteral("SeGr"), TableId::Segler, exact);
    m_seMei = addView(QStringLiteral("SeMei"), TableId::Segler, exact);
    m_seSta = addView(QStringLiteral("SeSta"), TableId::Segler, exact);
    m_ergeb = addView(QStringLiteral("Ergeb"), TableId::Ergeb, anyCase);
    m_ergDr = addView(QStringLiteral("ErgDr"), TableId::Ergeb, exact);
    m_wf = addView(QStringLiteral("Wf"), TableId::Wf, exact);
    m_wfDr = addView(QStringLiteral("WfDr"), TableId::Wf, anyCase);
    m_crew = addView(QStringLiteral("Crew"), TableId::Crew, exact);
    m_stamm = addView(QStringLiteral("Stamm"), TableId::Stamm, exact);
    m_clubs = addView(QStringLiteral("Clubs"), TableId::Clubs, anyCase);
    m_cl = addView(QStringLiteral("Cl"), TableId::Clubs, anyCase);
    m_boote = addView(QStringLiteral("Boote"), TableId::Boote, anyCase);
    m_bo = addView(QStringLiteral("Bo"), TableId::Boote, anyCase);
    // Crew rows carry an entry's SSNr as their key (see fillCrewTable); moveCrewRow switches this
    // link off while it edits crew rows by key.
    m_crew->setMaster(m_segler, kSSNr);
    // Runs only after every view exists, because the rules attach to the views' events.
    installModifiedRules(*this);
    std::vector<Table*> group;
    for (const TableId id : groupTables())
        group.push_back(&table(id));
    // The journal covers only the six group tables; Stamm, Clubs and Boote stay outside it.
    m_journal = std::make_unique<Journal>(std::move(group));
}

DataModule::~DataModule()
{
    // The journal lets go of the tables before they go.
    m_journal.reset();
}

// Compares without case, so "segler" finds the Segler table; only the six group tables are
// searched.
Table* DataModule::groupTable(const QString& name)
{
    for (const TableId id : groupTables())
        if (table(id).name().compare(name, Qt::CaseInsensitive) == 0)
            return &table(id);
    return nullptr;
}

// Pushing to all three lists keeps index i aligned, so m_viewTables[i] is the table of
// m_viewList[i], which viewsOf relies on.
View* DataModule::addView(const QString& name, TableId table, Qt::CaseSensitivity filterCase)
{
    m_ownedViews.push_back(std::make_unique<View>(name, this->table(table), filterCase));
    m_viewList.push_back(m_ownedViews.back().get());
    m_viewTables.push_back(table);
    return m_ownedViews.back().get();
}

const std::array<TableId, 6>& DataModule::groupTables()
{
    static const std::array<TableId, 6> ids = {TableId::Regatta, TableId::Klassen, TableId::Segler,
                                               TableId::Ergeb,   TableId::Wf,      TableId::Crew};
    return ids;
}

// Any table outside the group gives an empty string.
QString DataModule::groupSuffixLetter(TableId id)
{
    switch (id) {
    case TableId::Regatta:
        return QStringLiteral("R");
    case TableId::Klassen:
        return QStringLiteral("K");
    case TableId::Segler:
        return QStringLiteral("S");
    case TableId::Ergeb:
        return QStringLiteral("E");
    case TableId::Wf:
        return QStringLiteral("W");
    case TableId::Crew:
        return QStringLiteral("C");
    default:
        return {};
    }
}

// Names must match exactly, case included.
View& DataModule::view(const QString& name)
{
    for (View* v : m_viewList)
        if (v->name() == name)
            return *v;
    throw StoreError(QStringLiteral("Unbekannte Sicht %1").arg(name));
}

std::vector<View*> DataModule::viewsOf(TableId id) const
{
    std::vector<View*> out;
    for (size_t i = 0; i < m_viewList.size(); ++i)
        if (m_viewTables[i] == id)
            out.push_back(m_viewList[i]);
    return out;
}

// Emits modifiedChanged only on a real change, so repeated markModified calls give a single
// signal.
void DataModule::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void DataModule::openViews(TableId id)
{
    for (View* v : viewsOf(id))
        v->open();
}

void DataModule::closeViews(TableId id)
{
    for (View* v : viewsOf(id)) {
        v->close();
        // Dropping the keys puts every view back to key order.
        v->setIndexName(QString());
    }
}

// Class 0 means all classes: the filter goes off, and only Seg is put back in PKl order. Any other
// number clears the index before filtering. In both cases an open view then moves to its first
// row.
void DataModule::filterEntriesByClass(View& view, int classNumber)
{
    if (classNumber == 0) {
        view.setFiltered(false);
        if (&view == m_seg)
            view.setIndexName(QStringLiteral("PKl"));
    } else {
        view.setIndexName(QString());
        view.applyFilter(classFilter(classNumber));
    }
    if (view.isActive())
        view.first();
}

void DataModule::filterEntriesByClassRange(int from, int to)
{
    // Below 16, a range of primary classes is shown in PKl order. From 16 on, only the class given
    // in from is shown and to is ignored: (3, 7) gives PKl 3 to 7, while (20, 25) gives PKl = 20.
    if (from < 16) {
        m_seg->setIndexName(QStringLiteral("PKl"));
        m_seg->applyFilter(QStringLiteral("PKl >= %1 and PKl <= %2").arg(from).arg(to));
    } else {
        m_seg->setIndexName(QString());
        m_seg->applyFilter(QStringLiteral("PKl = %1").arg(from));
    }
}

void DataModule::filterEntriesByWorkMark(int from, int to)
{
    // (0, 0) turns the filter off; any other pair keeps Count from from up to but not including
    // to, ordered by the COUNT index.
    if (from == 0 && to == 0) {
        m_seg->setIndexName(QString());
        m_seg->setFiltered(false);
    } else {
        m_seg->setIndexName(QStringLiteral("COUNT"));
        m_seg->applyFilter(QStringLiteral("Count >= %1 and Count < %2").arg(from).arg(to));
    }
}

void DataModule::filterFinishOrder(int from, int to)
{
    // 3000 and 4000 are matched exactly and to is ignored; any other from gives the half-open
    // range from to to.
    if (from == 3000 || from == 4000)
        m_segZE->applyFilter(QStringLiteral("Count = %1").arg(from));
    else
        m_segZE->applyFilter(QStringLiteral("Count >= %1 and Count < %2").arg(from).arg(to));
}

void DataModule::filterResultsByRace(int race)
{
    // A race number below 1 shows every result row.
    if (race >= 1)
        m_ergeb->applyFilter(QStringLiteral("Wf = %1").arg(race));
    else
        m_ergeb->setFiltered(false);
    if (m_ergeb->isActive())
        m_ergeb->first();
}

void DataModule::filterProtocolsByClass(int classNumber)
{
    // Leaves the filter untouched while the view is closed; class 0 removes the filter.
    if (!m_wf->isActive())
        return;
    if (classNumber != 0)
        m_wf->applyFilter(QStringLiteral("KlNr = %1").arg(classNumber));
    else
        m_wf->setFiltered(false);
}

void DataModule::filterClubs(const QString& abbreviation)
{
    m_cl->setIndexName(QString());
    // The index is cleared first. A non-empty abbreviation is quoted, so a quote inside it stays
    // part of the value.
    m_cl->applyFilter(abbreviation.isEmpty() ? QString() : QStringLiteral("Club = ") + quotedLiteral(abbreviation));
}

void DataModule::filterBoats(const QString& name)
{
    m_bo->applyFilter(name.isEmpty() ? QString() : QStringLiteral("Boot = ") + quotedLiteral(name));
}

bool DataModule::classHasEntries(int classNumber)
{
    // A closed view answers false without any filter being applied.
    if (!m_seg->isActive())
        return false;
    View::Keeper keep(*m_seg);
    filterEntriesByClass(*m_seg, classNumber);
    return !m_seg->isEmpty();
}

void DataModule::recountEntries()
{
    // Nothing is counted unless the group is modified. A refused post of the entry grid stops the
    // count, so the count reads no row that is still being edited.
    if (!m_seg->isActive() || !m_modified)
        return;
    if (m_segler->isActive() && !m_segler->postIfEditing())
        return;
    // Bookkeeping of the program's own, recorded as such: undo steps over it.
    struct Upkeep {
        Journal& journal;
        explicit Upkeep(Journal& j)
            : journal(j)
        {
            journal.beginSpecialAction(QStringLiteral("Meldungen je Klasse gezählt"), ActionKind::Upkeep, 0, false);
        }
        ~Upkeep() { journal.endAction(); }
    } upkeep(*m_journal);
    // One counter for each class number from 0 to 15. Each entry adds one for every class it names
    // in PKl and SK1 to SK5: PKl = 2 with SK1 = 5 counts for both 2 and 5, and a class named twice
    // in one entry counts twice.
    std::array<int, 16> counts{};
    {
        View::Keeper keep(*m_seg);
        m_seg->disableControls();
        // Controls are turned back on when this scope ends, even if an exception leaves it early.
        struct Enable {
            View& v;
            ~Enable() { v.enableControls(); }
        } enable{*m_seg};
        m_seg->setFiltered(false);
        m_seg->setIndexName(QString());
        const int fields[] = {m_seg->fieldIndex(QStringLiteral("PKl")), m_seg->fieldIndex(QStringLiteral("SK1")),
                              m_seg->fieldIndex(QStringLiteral("SK2")), m_seg->fieldIndex(QStringLiteral("SK3")),
                              m_seg->fieldIndex(QStringLiteral("SK4")), m_seg->fieldIndex(QStringLiteral("SK5"))};
        const Table& segler = m_seg->table();
        // Walks the whole table rather than the view, so every entry counts whatever the view's
        // filter.
        segler.forEachId([&](RowId id) {
            for (const int f : fields) {
                bool ok = false;
                // Values are read as text and trimmed, so " 3" counts; blank, non-numeric or
                // out-of-range values such as 16 or -1 are skipped.
                const int n = segler.value(id, f).toString().trimmed().toInt(&ok);
                if (ok && n >= 0 && n <= 15)
                    ++counts[n];
            }
        });
    }
    // With Klass closed the counts are dropped, and the upkeep action still closes.
    if (!m_klass->isActive())
        return;
    Table& klassen = table(TableId::Klassen);
    const int nr = klassen.def().fieldIndex(QStringLiteral("KlNr"));
    const int count = klassen.def().fieldIndex(QStringLiteral("Anz_Segler"));
    // Every changed Anz_Segler goes into one transaction, committed after the loop.
    Transaction tx({&klassen});
    for (const auto& [id, row] : klassen.rows()) {
        const int n = row[nr].toInt();
        if (n < 0 || n > 15)
            continue;
        // Writes only where the stored count differs or is empty, so an unchanged class adds no
        // change. Class 0 is written too, but it is not copied into the class settings.
        if (row[count].toInt() != counts[n] || !row[count].isValid()) {
            Row changed = row;
            changed[count] = counts[n];
            klassen.update(id, changed);
        }
        if (n >= 1)
            m_classSettings[n].entryCount = counts[n];
    }
    tx.commit();
}

void DataModule::moveCrewRow(const QString& newKey, const QString& oldKey)
{
    if (!m_crew->isActive())
        return;
    Table& crew = table(TableId::Crew);
    // The link's earlier state is restored through Relink on every exit.
    const bool linked = m_crew->masterLinkActive();
    m_crew->setMasterLinkActive(false);
    struct Relink {
        View& v;
        bool on;
        ~Relink() { v.setMasterLinkActive(on); }
    } relink{*m_crew, linked};
    m_crew->postIfEditing();
    if (!newKey.isEmpty()) {
        // Any row already under newKey is removed first, so the inserted or renamed row never
        // meets a duplicate key.
        if (const auto existing = crew.findKey({newKey}))
            crew.remove(*existing);
        // Only a new key, e.g. a new entry: an empty row is inserted with newKey in the key field.
        if (oldKey.isEmpty()) {
            Row row(crew.def().fieldCount());
            row[0] = newKey;
            crew.insert(row);
        } else if (const auto old = crew.findKey({oldKey})) {
            Row row = *crew.row(*old);
            row[0] = newKey;
            crew.update(*old, row);
        }
    } else if (!oldKey.isEmpty()) {
        if (const auto old = crew.findKey({oldKey}))
            crew.remove(*old);
    }
}

// Field 0, the key, is ignored, so a crew table that holds only keys counts as empty; a closed
// table counts as empty too.
bool DataModule::crewRowsEmpty()
{
    Table& crew = table(TableId::Crew);
    if (!crew.isOpen())
        return true;
    for (const auto& [id, row] : crew.rows())
        for (size_t i = 1; i < row.size(); ++i)
            if (row[i].isValid() && !row[i].toString().isEmpty())
                return false;
    return true;
}

void DataModule::fillCrewTable()
{
    Table& crew = table(TableId::Crew);
    Table& segler = table(TableId::Segler);
    if (!crew.isOpen() || !segler.isOpen())
        return;
    const int key = segler.def().fieldIndex(kSSNr);
    Transaction tx({&crew});
    // Entries that already have a crew row under their SSNr are skipped, so a second call adds
    // nothing.
    for (const auto& [id, row] : segler.rows()) {
        if (crew.findKey({row[key]}))
            continue;
        Row empty(crew.def().fieldCount());
        empty[0] = row[key];
        crew.insert(empty);
    }
    tx.commit();
}

bool DataModule::postAll()
{
    // A refused post stops here: the row keeps the user's input, and whoever asked for the post
    // (save, close) stops too instead of going on without it.
    for (View* v : {m_regatta, m_segler, m_seg, m_seGr, m_seMei, m_seSta})
        if (v->isEditing() && !v->post())
            return false;
    // The count runs between the two groups, so it sees the entry edits just posted before the
    // class views are posted.
    recountEntries();
    for (View* v : {m_klassen, m_ergeb, m_wf, m_crew})
        if (v->isEditing() && !v->post())
            return false;
    return true;
}

} // namespace store
