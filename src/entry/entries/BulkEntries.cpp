#include "BulkEntries.h"

#include "EntrySession.h"
#include "entry/EntryPanel.h"
#include "entry/EntryRules.h"
#include "platform/Numbers.h"
#include "store/DataModule.h"

#include <QSignalBlocker>

namespace entry {

namespace {

const QStringList kBulkControls = {
    QStringLiteral("EdPKl"),         QStringLiteral("EdSK1"),         QStringLiteral("EdSK2"),
    QStringLiteral("EdSK3"),         QStringLiteral("EdSK4"),         QStringLiteral("EdSK5"),
    QStringLiteral("EdStGeld"),      QStringLiteral("ComboZA"),       QStringLiteral("CheckEditMelK"),
    QStringLiteral("CheckEditSAnw"), QStringLiteral("CheckEditChIn"), QStringLiteral("EdTeam")};

QVariant bulkValue(const EntryControl& c, const QString& text)
{
    switch (c.kind) {
    case ControlKind::Check:
        return text == QStringLiteral("1");
    case ControlKind::Fee: {
        const auto number = platform::numbers::parseDecimal(text);
        return number ? QVariant(*number) : QVariant();
    }
    default:
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
}

} // namespace

// A run over many entries: one transaction for the entries, their results and crew rows; the
// grid and the panel are told once, at the end, instead of after every row, and the results of
// deleted entries and the running numbers are settled once as well. Left by an exception, the
// writes are rolled back.
class BulkEntries::Run {
public:
    explicit Run(BulkEntries& bulk)
        : m_bulk(bulk)
    {
        store::DataModule& dm = bulk.m_dm;
        std::vector<store::Table*> tables;
        for (store::TableId id : {store::TableId::Segler, store::TableId::Ergeb, store::TableId::Crew})
            tables.push_back(&dm.table(id));
        m_tx.emplace(tables);
        if (bulk.m_notices.started)
            bulk.m_notices.started();
        m_blocker.emplace(bulk.m_notices.quiet);
        dm.Segler().disableControls();
        // The crew view need not follow every row the run passes.
        store::View& crew = dm.Crew();
        m_crewLinked = crew.masterLinkActive();
        crew.setMasterLinkActive(false);
        bulk.m_rules.beginBulkRun();
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    void finish()
    {
        m_bulk.m_rules.endBulkRun();
        m_tx->commit();
    }

    ~Run()
    {
        m_bulk.m_rules.endBulkRun(false);
        m_tx.reset();
        // Linked again, the crew view shows the crew row of the entry the run ended on.
        m_bulk.m_dm.Crew().setMasterLinkActive(m_crewLinked);
        m_bulk.m_dm.Segler().enableControls();
        m_blocker.reset();
        if (m_bulk.m_notices.finished)
            m_bulk.m_notices.finished();
    }

private:
    BulkEntries& m_bulk;
    std::optional<QSignalBlocker> m_blocker;
    std::optional<store::Transaction> m_tx;
    bool m_crewLinked = false;
};

void BulkEntries::setMarked(const QList<int>& positions)
{
    const std::vector<store::RowId>& ids = m_dm.Segler().rowIds();
    const int count = static_cast<int>(ids.size());
    m_session.marked.clear();
    for (int p : positions) {
        if (m_session.descending)
            p = count - 1 - p;
        if (p >= 0 && p < count)
            m_session.marked << ids[static_cast<size_t>(p)];
    }
}

bool BulkEntries::commandsEnabled() const
{
    return m_session.multiSelection() && !m_session.marked.isEmpty();
}

bool BulkEntries::controlEnabled(const QString& control) const
{
    if (!commandsEnabled() || !kBulkControls.contains(control))
        return false;
    return control != QStringLiteral("EdPKl") || m_session.chosenClass == 0;
}

bool BulkEntries::pending() const
{
    return !m_session.bulk.isEmpty();
}

bool BulkEntries::post()
{
    bool ok = true;
    if (!m_session.bulk.isEmpty()) {
        Run run(*this);
        store::View& s = m_dm.Segler();
        const QList<store::RowId> marked = m_session.marked;
        for (const store::RowId id : marked) {
            if (!s.gotoRow(id) || !s.edit()) {
                ok = false;
                break;
            }
            for (auto it = m_session.bulk.cbegin(); it != m_session.bulk.cend(); ++it) {
                const EntryControl* c = findControl(it.key());
                s.setValue(c->field, bulkValue(*c, it.value()));
                if (c->kind == ControlKind::PrimaryClass)
                    m_rules.setClassChanged(true);
            }
            if (!s.post()) {
                s.cancel();
                ok = false;
                break;
            }
        }
        // Rows stored before a refused one keep their new values.
        run.finish();
    }
    clear();
    return ok;
}

void BulkEntries::remove(const QList<store::RowId>& entries)
{
    store::View& s = m_dm.Segler();
    Run run(*this);
    for (const store::RowId id : entries)
        if (s.gotoRow(id))
            s.remove();
    clear();
    m_rules.renumber(0);
    run.finish();
}

void BulkEntries::removeAll()
{
    store::View& s = m_dm.Segler();
    Run run(*this);
    // From the last row up, so that renumbering after each delete has nothing to move.
    const std::vector<store::RowId> ids = s.rowIds();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        if (s.gotoRow(*it))
            s.remove();
    run.finish();
}

QStringList BulkEntries::keysOf(const QList<store::RowId>& entries) const
{
    const store::Table& table = m_dm.Segler().table();
    const int keyField = table.def().fieldIndex(QStringLiteral("SSNr"));
    QStringList keys;
    for (const store::RowId id : entries)
        if (const store::Row* row = table.row(id))
            keys << (*row)[static_cast<size_t>(keyField)].toString();
    return keys;
}

void BulkEntries::clear()
{
    m_session.marked.clear();
    m_session.bulk.clear();
    m_session.clearTyping();
}

} // namespace entry
