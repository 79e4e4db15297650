/*
 * Gives a cursor over one table: a current row id and its remembered position in a cached row
 * list. That list follows the chosen index, an optional filter and an optional master view, whose
 * current value of a linked field selects the visible detail rows. Editing and inserting work on a
 * buffer row, which post writes through the table's insert or update and cancel discards. Each
 * step runs the registered check and notify callbacks and emits changed unless controls are
 * disabled. Moves go through scrollTo, which posts a pending edit first and makes detail views
 * follow.
 */
#include "View.h"

#include "StoreError.h"

#include <algorithm>
#include <utility>

namespace store {

View::View(QString name, Table& table, Qt::CaseSensitivity filterCase)
    : m_name(std::move(name))
    , m_table(table)
    , m_filterCase(filterCase)
{}

void View::open()
{
    if (!m_table.isOpen())
        throw StoreError(QStringLiteral("Die Tabelle %1 ist nicht geöffnet").arg(m_table.name()));
    m_state = State::Browse;
    // Clearing the flag makes the row list rebuild from the table as it is now.
    m_rowsValid = false;
    m_current = -1;
    first();
    runNotify(m_events.afterOpen);
}

void View::close()
{
    if (m_state == State::Inactive)
        return;
    m_state = State::Browse;
    m_buffer.clear();
    m_state = State::Inactive;
    m_current = -1;
    m_eof = m_bof = true;
    m_rowsValid = false;
    runNotify(m_events.afterClose);
    notify();
}

void View::setIndexName(const QString& name)
{
    if (!m_table.hasIndex(name))
        throw StoreError(QStringLiteral("Die Tabelle %1 hat keinen Index %2").arg(m_table.name(), name));
    // Naming the same index again, in any letter case, keeps the cached rows.
    if (m_indexName.compare(name, Qt::CaseInsensitive) == 0)
        return;
    m_indexName = name;
    m_rowsValid = false;
    notify();
}

void View::setFilter(const QString& text)
{
    // The text is parsed into a temporary first, so if parsing throws, the old filter and its text
    // stay in place.
    Filter parsed(text, m_table.def(), m_filterCase);
    m_filter = std::move(parsed);
    m_filterText = text;
    m_rowsValid = false;
    // A new filter changes what is shown only while filtering is on; otherwise it waits for
    // setFiltered.
    if (m_filtered && isActive()) {
        if (!hasCurrent())
            first();
        notify();
    }
}

void View::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    m_rowsValid = false;
    if (isActive()) {
        if (!hasCurrent())
            first();
        notify();
    }
}

void View::applyFilter(const QString& text)
{
    setFilter(text);
    // Filtering is switched on only for a text with more than blanks, and the view then starts at
    // its first row.
    setFiltered(!text.trimmed().isEmpty());
    if (isActive())
        first();
}

void View::restore(const Settings& settings)
{
    setIndexName(settings.indexName);
    setFilter(settings.filter);
    setFiltered(settings.filtered);
}

void View::setMaster(View* master, const QString& field)
{
    // Unlinking from the previous master keeps that master's moves from reaching this view.
    if (m_master)
        std::erase(m_master->m_details, this);
    if (master)
        master->m_details.push_back(this);
    m_master = master;
    // The same field name is looked up in both tables; the master field is -1 without a master.
    m_detailField = m_table.def().fieldIndex(field);
    m_masterField = master ? master->def().fieldIndex(field) : -1;
    m_rowsValid = false;
}

void View::followMaster()
{
    // A view being edited keeps its row and buffer when the master moves.
    if (!isActive() || !masterLinkActive() || isEditing())
        return;
    // Following the master runs no scroll checks or callbacks; it only jumps to the first matching
    // row.
    const auto& r = rows();
    m_current = r.empty() ? -1 : r.front();
    m_pos = r.empty() ? -1 : 0;
    m_bof = true;
    m_eof = r.empty();
    notify();
}

void View::notifyDetails()
{
    for (View* detail : m_details)
        detail->followMaster();
}

void View::setMasterLinkActive(bool active)
{
    if (m_masterActive == active)
        return;
    m_masterActive = active;
    m_rowsValid = false;
    if (isActive() && !hasCurrent())
        first();
}

bool View::visible(RowId id) const
{
    if (masterLinkActive()) {
        if (!m_master->hasCurrent())
            return false;
        // Compares against the master value captured at the last rebuild, the same value rows()
        // stores before filtering.
        if (compareValues(m_table.value(id, m_detailField), m_rowsMasterValue,
                          m_table.def().fields[m_detailField].type) != 0)
            return false;
    }
    return !m_filtered || m_filter.matches(m_table, id);
}

const std::vector<RowId>& View::rows() const
{
    // The cached list depends on the order fields, the filter fields and the link field; the
    // table's version over these decides whether it is stale.
    std::vector<int> watched = m_table.orderFields(m_indexName);
    if (m_filtered) {
        const std::vector<int> filterFields = m_filter.fields();
        watched.insert(watched.end(), filterFields.begin(), filterFields.end());
    }
    QVariant masterValue;
    if (masterLinkActive()) {
        watched.push_back(m_detailField);
        // Without an active master row the value stays invalid, and visible() then hides every
        // row.
        if (m_master->isActive() && m_master->hasCurrent())
            masterValue = m_master->m_table.value(m_master->m_current, m_masterField);
    }
    const unsigned long long version = m_table.versionOf(watched);
    if (m_rowsValid && version == m_rowsVersion && masterValue == m_rowsMasterValue)
        return m_rows;
    m_rowsMasterValue = masterValue;
    m_rows.clear();
    if (m_table.isOpen()) {
        const std::vector<RowId>& order = m_table.order(m_indexName);
        // Without filter or master link, the table's order is copied whole.
        if (!m_filtered && !masterLinkActive()) {
            m_rows = order;
        } else {
            for (const RowId id : order)
                if (visible(id))
                    m_rows.push_back(id);
        }
    }
    m_rowsVersion = version;
    m_rowsValid = true;
    return m_rows;
}

int View::recordCount() const
{
    return isActive() ? static_cast<int>(rows().size()) : 0;
}

bool View::hasCurrent() const
{
    return position() >= 0;
}

int View::position() const
{
    if (!isActive() || m_current < 0)
        return -1;
    const auto& r = rows();
    // Walks move one row at a time, so the remembered position is nearly always still right.
    if (m_pos >= 0 && m_pos < static_cast<int>(r.size()) && r[m_pos] == m_current)
        return m_pos;
    // A failed search returns -1 and also stores it as the remembered position.
    m_pos = search(m_current);
    return m_pos;
}

int View::search(RowId id) const
{
    // Rows are sorted by the order fields and then by row id, so a binary search finds any row.
    if (!m_table.contains(id))
        return -1;
    const auto& r = rows();
    const std::vector<int> fields = m_table.orderFields(m_indexName);
    const auto less = [&](RowId a, RowId b) {
        for (const int f : fields) {
            const int c = m_table.compareField(a, b, f);
            if (c != 0)
                return c < 0;
        }
        // Ties fall back to row id, matching the stable sort over the id-ordered sequence, so the
        // list is strictly ordered by less.
        return a < b;
    };
    const auto it = std::lower_bound(r.begin(), r.end(), id, less);
    return it != r.end() && *it == id ? static_cast<int>(it - r.begin()) : -1;
}

bool View::scrollTo(int target)
{
    if (!isActive())
        return false;
    if (isEditing() && !post())
        return false;
    const auto& r = rows();
    if (r.empty()) {
        m_current = -1;
        m_eof = m_bof = true;
        notify();
        return false;
    }
    // Out-of-range targets stick to the ends: with 5 rows, 7 becomes 4 and -1 becomes 0.
    target = std::clamp(target, 0, static_cast<int>(r.size()) - 1);
    // Checks and scroll callbacks run only when the row actually changes, and beforeScroll can
    // veto the move.
    if (r[target] != m_current) {
        if (!runChecks(m_events.beforeScroll))
            return false;
        // rows() is asked again because a check may have changed what the view shows.
        m_current = rows()[target];
        m_pos = target;
        m_eof = m_bof = false;
        notifyDetails();
        runNotify(m_events.afterScroll);
    }
    m_eof = m_bof = false;
    notify();
    return true;
}

bool View::first()
{
    const bool moved = scrollTo(0);
    // scrollTo clears both flags, so first sets BOF afterwards, and also EOF when nothing is
    // shown.
    m_bof = true;
    m_eof = rows().empty();
    return moved;
}

bool View::last()
{
    const bool moved = scrollTo(static_cast<int>(rows().size()) - 1);
    m_eof = true;
    m_bof = rows().empty();
    return moved;
}

bool View::next()
{
    const int pos = position();
    const int count = recordCount();
    if (pos < 0) {
        // The current row left the view: the row now at its place is the next one.
        if (count == 0) {
            m_eof = true;
            return false;
        }
        return first();
    }
    // At the last row a pending edit is still posted, and EOF is set without moving.
    if (pos + 1 >= count) {
        if (isEditing() && !post())
            return false;
        m_eof = true;
        return false;
    }
    return scrollTo(pos + 1);
}

bool View::prior()
{
    const int pos = position();
    // Position -1, meaning no current row, is treated like the first row: only BOF is set.
    if (pos <= 0) {
        if (isEditing() && !post())
            return false;
        m_bof = true;
        return false;
    }
    return scrollTo(pos - 1);
}

bool View::moveTo(int position)
{
    return scrollTo(position);
}

bool View::gotoRow(RowId id)
{
    const auto& r = rows();
    // The remembered position is tried first to spare the binary search.
    if (m_pos >= 0 && m_pos < static_cast<int>(r.size()) && r[m_pos] == id)
        return scrollTo(m_pos);
    const int pos = search(id);
    return pos >= 0 && scrollTo(pos);
}

bool View::locate(const QString& field, const QVariant& value, Qt::CaseSensitivity cs)
{
    const int f = fieldIndex(field);
    const FieldDef& def = m_table.def().fields[f];
    // The sought value gets the same normalisation that setValue applies, so it compares with
    // stored values by the field's type.
    const QVariant wanted = normalizeValue(def, value);
    for (const RowId id : rows()) {
        const QVariant v = m_table.value(id, f);
        // Texts compare with the given case sensitivity. Otherwise compareValues decides, and
        // validity must also agree, so an empty field matches only an empty sought value.
        const bool equal = def.type == FieldType::Text && wanted.isValid() && v.isValid()
                               ? QString::compare(v.toString(), wanted.toString(), cs) == 0
                               : compareValues(v, wanted, def.type) == 0 && v.isValid() == wanted.isValid();
        if (equal)
            return gotoRow(id);
    }
    return false;
}

bool View::findKey(const Row& keyValues)
{
    const auto id = m_table.findKey(keyValues);
    return id && gotoRow(*id);
}

int View::fieldIndex(const QString& field) const
{
    const int index = m_table.def().fieldIndex(field);
    if (index < 0)
        throw StoreError(QStringLiteral("Die Tabelle %1 hat kein Feld %2").arg(m_table.name(), field));
    return index;
}

const Row& View::currentRow() const
{
    static const Row empty;
    // While editing, the current row is the buffer with its unposted changes.
    if (isEditing())
        return m_buffer;
    if (!isActive() || m_current < 0)
        return empty;
    const Row* row = m_table.row(m_current);
    return row ? *row : empty;
}

QVariant View::value(int field) const
{
    if (isEditing()) {
        if (field < 0 || field >= static_cast<int>(m_buffer.size()))
            return {};
        return m_buffer[field];
    }
    if (!isActive() || m_current < 0)
        return {};
    return m_table.value(m_current, field);
}

void View::requireEditing() const
{
    if (!isEditing())
        throw StoreError(QStringLiteral("%1 ist nicht im Bearbeitungsmodus").arg(m_name));
}

bool View::setValue(int field, const QVariant& value)
{
    requireEditing();
    if (field < 0 || field >= m_table.def().fieldCount())
        throw StoreError(QStringLiteral("Ungültige Feldnummer in %1").arg(m_name));
    // The value stays in the buffer and is marked modified even if a fieldChange check then
    // returns false.
    m_buffer[field] = normalizeValue(m_table.def().fields[field], value);
    m_modified[field] = true;
    for (const auto& check : m_events.fieldChange)
        if (!check(*this, field))
            return false;
    return true;
}

bool View::isModified(const QString& field) const
{
    const int f = fieldIndex(field);
    return isEditing() && f < static_cast<int>(m_modified.size()) && m_modified[f];
}

bool View::edit()
{
    if (!isActive())
        throw StoreError(QStringLiteral("%1 ist nicht geöffnet").arg(m_name));
    if (isEditing())
        return true;
    if (!hasCurrent())
        throw StoreError(QStringLiteral("%1: kein aktueller Datensatz").arg(m_name));
    if (!runChecks(m_events.beforeEdit))
        return false;
    // The buffer starts as a copy of the stored row; hasCurrent above ensures the row exists in
    // the view.
    m_buffer = *m_table.row(m_current);
    m_modified.assign(m_buffer.size(), false);
    m_state = State::Edit;
    runNotify(m_events.afterEdit);
    notify();
    return true;
}

bool View::insert()
{
    if (!isActive())
        throw StoreError(QStringLiteral("%1 ist nicht geöffnet").arg(m_name));
    if (isEditing() && !post())
        return false;
    if (!runChecks(m_events.beforeInsert))
        return false;
    m_buffer.assign(m_table.def().fields.size(), QVariant());
    m_modified.assign(m_buffer.size(), false);
    m_state = State::Insert;
    // A new detail row takes the master's linked value as captured at the last rebuild.
    if (masterLinkActive() && m_master->hasCurrent())
        m_buffer[m_detailField] = m_rowsMasterValue;
    runNotify(m_events.newRecord);
    // Values set by newRecord handlers count as defaults, not edits, so their modified flags are
    // cleared.
    std::fill(m_modified.begin(), m_modified.end(), false);
    runNotify(m_events.afterInsert);
    notify();
    return true;
}

namespace {

// The user action of a post or delete made without a named one around it.
QString actionTitle(const QString& table, bool removal)
{
    // Table names must match exactly, case included. An unknown table gets the generic word, so a
    // removal there reads "Datensatz gelöscht".
    static const std::pair<const char*, const char*> names[] = {
        {"Regatta", "Regatta-Kopf"}, {"Klassen", "Klasse"},        {"Segler", "Meldung"},
        {"Ergeb", "Ergebnis"},       {"Wf", "Wettfahrtprotokoll"}, {"Crew", "Crew"},
    };
    QString what = QStringLiteral("Datensatz");
    for (const auto& [name, text] : names)
        if (table == QLatin1String(name))
            what = QString::fromUtf8(text);
    return what + (removal ? QStringLiteral(" gelöscht") : QStringLiteral(" gespeichert"));
}

} // namespace

bool View::post()
{
    if (!isEditing())
        return true;
    const ActionScope action(m_table.recorder(), actionTitle(m_table.name(), false));
    m_cancelRefused = false;
    // std::exchange reads and resets the flag in one step. If it is set after a refused post, the
    // edit is also cancelled.
    if (!runChecks(m_events.beforePost)) {
        if (std::exchange(m_cancelRefused, false))
            cancel();
        return false;
    }
    m_cancelRefused = false;
    // An insert makes the new row id the current row.
    if (m_state == State::Insert)
        m_current = m_table.insert(m_buffer);
    else
        m_table.update(m_current, m_buffer);
    m_state = State::Browse;
    m_buffer.clear();
    m_eof = m_bof = false;
    // Details follow the posted row, since its linked value may have changed.
    notifyDetails();
    runNotify(m_events.afterPost);
    notify();
    return true;
}

bool View::postIfEditing()
{
    return !isEditing() || post();
}

void View::cancel()
{
    if (!isEditing())
        return;
    m_state = State::Browse;
    m_buffer.clear();
    runNotify(m_events.afterCancel);
    notify();
}

bool View::remove()
{
    // During an insert nothing is stored yet, so removing just drops the buffer.
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (!hasCurrent())
        throw StoreError(QStringLiteral("%1: kein aktueller Datensatz zum Löschen").arg(m_name));
    const ActionScope action(m_table.recorder(), actionTitle(m_table.name(), true));
    if (!runChecks(m_events.beforeDelete))
        return false;
    // An edit in progress is discarded, not posted.
    if (m_state == State::Edit) {
        m_state = State::Browse;
        m_buffer.clear();
    }
    const int pos = position();
    m_table.remove(m_current);
    m_current = -1;
    const auto& r = rows();
    if (!r.empty()) {
        // The row now at the removed row's place becomes current: removing position 4 of 5 leaves
        // 4 rows, and r[3] becomes current.
        m_current = r[std::min(pos, static_cast<int>(r.size()) - 1)];
        m_eof = m_bof = false;
    } else {
        m_eof = m_bof = true;
    }
    notifyDetails();
    runNotify(m_events.afterDelete);
    if (m_current >= 0)
        runNotify(m_events.afterScroll);
    notify();
    return true;
}

void View::enableControls()
{
    // Disables are counted, so two disables need two enables before changed is emitted again.
    if (m_controlsDisabled > 0 && --m_controlsDisabled == 0)
        notify();
}

bool View::runChecks(const std::vector<ViewEvents::Check>& checks)
{
    for (const auto& check : checks)
        if (!check(*this))
            return false;
    return true;
}

void View::runNotify(const std::vector<ViewEvents::Notify>& notes)
{
    for (const auto& note : notes)
        note(*this);
}

void View::notify()
{
    if (m_controlsDisabled == 0)
        emit changed();
}

View::Keeper::Keeper(View& view, bool keepPosition)
    : m_view(view)
    , m_settings(view.settings())
    , m_row(view.currentId())
    , m_keepPosition(keepPosition)
    , m_masterActive(view.m_masterActive)
{}

View::Keeper::~Keeper()
{
    try {
        // Settings are restored before the master link and the row, so gotoRow searches the list
        // as it was when the Keeper was made.
        m_view.restore(m_settings);
        m_view.setMasterLinkActive(m_masterActive);
        // A saved row that is no longer visible falls back to the first row, and a view being
        // edited is not moved.
        if (m_keepPosition && m_view.isActive() && !m_view.isEditing() && !m_view.gotoRow(m_row))
            m_view.first();
    } catch (...) {
        // settings that were valid before cannot fail to parse again
    }
}

} // namespace store
