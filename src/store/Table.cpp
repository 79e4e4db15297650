/*
 * Keeps one table's rows in memory and mirrors every change into the table's SQLite file. Rows
 * live in a RowStore, with an ordered list of rowid and slot pairs and, for a keyed table, an
 * index from key hash to rowid. Opening loads all rows through m_file and throws on a duplicate
 * key. Each insert, update or delete runs its statement first and changes memory only after the
 * file accepted it. A recorder, when set, hears every change, and a lone write gets its own
 * transaction. Per-field and row-set versions tell cached orders whether they are current.
 */
#include "Table.h"

#include "StoreError.h"

#include <algorithm>

namespace store {

namespace {

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

std::vector<int> keyFieldsOf(const TableDef& def)
{
    std::vector<int> fields;
    for (const QString& field : def.primaryKey)
        fields.push_back(def.fieldIndex(field));
    return fields;
}

} // namespace

Table::Table(const TableDef& def)
    : m_def(def)
    , m_keyFields(keyFieldsOf(def))
    , m_file(def)
    , m_db(m_file.db())
    , m_store(def)
    , m_keys(def, m_keyFields, m_store)
{
    // One version per field, all 0.
    m_fieldVersions.assign(def.fields.size(), 0);
}

Table::~Table()
{
    // The destructor body runs before any member is destroyed, so the statements are finalized
    // while the connection is still there.
    finalizeStatements();
}

void Table::create(const QString& path)
{
    // An open table is closed first, which commits its pending work and drops its rows.
    if (isOpen())
        close();
    m_file.create(path);
    try {
        clearRows();
        prepareStatements();
        m_file.setUp();
    } catch (...) {
        finalizeStatements();
        m_file.abandon();
        throw;
    }
    // A new structure version makes every cached order stale.
    touchStructure();
}

void Table::open(const QString& path)
{
    if (isOpen())
        close();
    m_file.open(path);
    try {
        // The file is checked for the table and its fields before any row is read.
        m_file.checkTable();
        load();
        prepareStatements();
        m_file.setUp();
    } catch (...) {
        finalizeStatements();
        m_file.abandon();
        // Rows that load had already taken are dropped too, so a failed open leaves the table
        // empty.
        clearRows();
        throw;
    }
    touchStructure();
}

void Table::load()
{
    // Called by readRows with the number of rows to come: the old rows go and room is made for the
    // new ones.
    const auto starting = [this](size_t rows) {
        clearRows();
        m_sequence.reserve(rows);
        if (!m_keyFields.empty())
            m_keyIndex.reserve(rows);
    };
    // Called for each row read, with its rowid and the slot that holds it.
    const auto added = [this](RowId id, int slot) {
        if (!m_keyFields.empty()) {
            KeyText key;
            appendSlotKey(key, slot);
            const size_t hash = qHash(key.view());
            // Rows with equal hashes are told apart by the key text of the found row's slot, so
            // only a true duplicate throws.
            if (m_keyIndex.find(hash, [&](RowId other) { return slotHasKey(slotOf(other), key.view()); }))
                throw StoreError(
                    QStringLiteral("Doppelter Schlüssel in %1: %2").arg(m_file.path(), key.view().toString()));
            m_keyIndex.add(hash, id);
        }
        sequenceAppend(id, slot);
    };
    m_file.readRows(m_store, starting, added);
}

// Parameters follow the definition's field order. INSERT binds fields as 1..N. The full UPDATE
// binds them as 1..N and the rowid as N+1. DELETE binds only the rowid.
void Table::prepareStatements()
{
    QStringList columns;
    QStringList marks;
    QStringList sets;
    for (const FieldDef& field : m_def.fields) {
        columns << quoted(field.name);
        marks << QStringLiteral("?");
        sets << quoted(field.name) + QStringLiteral(" = ?");
    }
    const QString table = quoted(m_def.name);
    m_insert = std::make_unique<SqliteStatement>(
        m_db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))));
    m_update = std::make_unique<SqliteStatement>(
        m_db.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, sets.join(QStringLiteral(", ")))));
    m_delete =
        std::make_unique<SqliteStatement>(m_db.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table)));
}

void Table::finalizeStatements()
{
    // The cached partial updates are statements of this connection too, so they go with the rest.
    m_partialUpdates.clear();
    m_insertWithId.reset();
    m_insert.reset();
    m_update.reset();
    m_delete.reset();
}

void Table::commitAll()
{
    if (m_txDepth > 0) {
        // Nested levels fold into one, so this single commit ends the outermost transaction.
        m_txDepth = 1;
        commit();
    }
}

void Table::detach()
{
    if (!isOpen())
        return;
    commitAll();
    finalizeStatements();
    // The rows stay in memory; only the statements and the file are let go.
    m_file.detach();
}

void Table::attach(const QString& path)
{
    if (isOpen())
        throw StoreError(QStringLiteral("Die Tabelle %1 ist schon geöffnet").arg(m_def.name));
    // Reconnects a detached table to a file. The rows in memory are kept, and their count is
    // passed along.
    m_file.attach(path, m_rowCount);
    try {
        prepareStatements();
        m_file.setUp();
    } catch (...) {
        finalizeStatements();
        m_file.abandon();
        throw;
    }
}

void Table::storeCopy(const QString& path)
{
    if (!isOpen())
        throw StoreError(QStringLiteral("Die Tabelle %1 ist nicht geöffnet").arg(m_def.name));
    // Pending work is committed first, so the copy holds every change.
    commitAll();
    m_file.storeCopy(path);
}

void Table::moveFile(const QString& path)
{
    if (!isOpen())
        throw StoreError(QStringLiteral("Die Tabelle %1 ist nicht geöffnet").arg(m_def.name));
    commitAll();
    // The file is copied with its keys and its log folded in; the old one is left for its owner to
    // delete.
    m_file.copyWithKeys(path);
    // Taken before closing, for the way back should the new file fail.
    const QString from = m_file.path();
    finalizeStatements();
    m_file.closeKeepingLog();
    try {
        attach(path);
    } catch (...) {
        // Back to the file it had; should even that fail, the caller gives the rows a new file.
        try {
            attach(from);
        } catch (const StoreError&) {
        }
        // The caller sees the first failure, not the retry's.
        throw;
    }
}

bool Table::fileReplaced() const
{
    return m_file.replaced();
}

void Table::closeForRemoval()
{
    if (isOpen()) {
        // Pending work is committed if it can be; a failed commit is not rethrown.
        if (m_txDepth > 0) {
            m_txDepth = 1;
            try {
                commit();
            } catch (const StoreError&) {
                m_txDepth = 0; // closing rolls it back; the file goes anyway
            }
        }
        finalizeStatements();
        m_file.closeKeepingLog();
    }
    // The rows go even when the table was not open.
    clearRows();
    touchStructure();
}

void Table::rebuild(const QString& path)
{
    if (isOpen())
        throw StoreError(QStringLiteral("Die Tabelle %1 ist schon geöffnet").arg(m_def.name));
    // The rows are moved aside while the file is made (which starts empty), and back afterwards.
    struct Held {
        RowStore store;
        std::vector<std::pair<RowId, int>> sequence;
        size_t holes;
        int rowCount;
        std::map<RowId, Row> rows;
        bool allRowsMade;
    };
    // create() clears the rows, so they are moved into held first and the counters copied.
    Held held{std::move(m_store), std::move(m_sequence), m_holes, m_rowCount, std::move(m_rows), m_allRowsMade};
    // Keeps putBack to one run, whether it comes from the try or from the handler.
    bool back = false;
    const auto putBack = [&] {
        if (back)
            return;
        m_store = std::move(held.store);
        m_sequence = std::move(held.sequence);
        m_holes = held.holes;
        m_rowCount = held.rowCount;
        m_rows = std::move(held.rows);
        m_allRowsMade = held.allRowsMade;
        back = true;
        // The key index is rebuilt to match the returned rows.
        indexKeys();
    };
    try {
        create(path);
        putBack();
        // All rows go into the new file within one transaction.
        begin();
        m_file.writeRows(m_store, m_sequence);
        commit();
    } catch (...) {
        // ROLLBACK runs directly rather than through rollback(), which would reload rows from the
        // half-written file over the held ones.
        if (m_txDepth > 0) {
            m_txDepth = 0;
            try {
                m_db.exec(QStringLiteral("ROLLBACK"));
            } catch (const StoreError&) {
            }
        }
        // A half-made file is let go, and the rows come back into memory without a file.
        if (isOpen())
            detach();
        putBack();
        throw;
    }
    touchStructure();
}

void Table::close()
{
    detach();
    clearRows();
    touchStructure();
}

void Table::indexKeys()
{
    m_keyIndex.clear();
    if (m_keyFields.empty())
        return;
    m_keyIndex.reserve(static_cast<size_t>(m_rowCount));
    // Only entries with a slot of 0 or above are indexed.
    for (const auto& [id, slot] : m_sequence)
        if (slot >= 0)
            m_keyIndex.add(qHash(slotKeyString(slot)), id);
}

std::optional<RowId> Table::lookupKey(QStringView key) const
{
    // The hash finds candidates, then each candidate's slot key text decides, so colliding keys
    // never match each other.
    return m_keyIndex.find(qHash(key), [&](RowId id) { return slotHasKey(slotOf(id), key); });
}

void Table::addKey(QStringView key, RowId id)
{
    m_keyIndex.add(qHash(key), id);
}

void Table::removeKey(QStringView key, RowId id)
{
    m_keyIndex.remove(qHash(key), id);
}

std::optional<RowId> Table::findKey(const Row& keyValues) const
{
    // Finds nothing for a table without key fields or a value list of the wrong length; Ergeb, for
    // example, needs two values, SSNr then Wfx.
    if (m_keyFields.empty() || keyValues.size() != m_keyFields.size())
        return std::nullopt;
    KeyText key;
    m_keys.appendValues(key, keyValues);
    return lookupKey(key.view());
}

std::optional<RowId> Table::findRowKey(const Row& row) const
{
    return lookupKey(keyString(row));
}

RowId Table::insert(Row row)
{
    return insertRow(std::move(row), std::nullopt);
}

void Table::insertWithId(RowId id, Row row)
{
    // A rowid already held is refused before anything is written.
    if (contains(id))
        throw StoreError(QStringLiteral("Der Datensatz %1 ist in %2 schon vorhanden").arg(id).arg(m_def.name));
    insertRow(std::move(row), id);
}

RowId Table::insertRow(Row row, std::optional<RowId> wanted)
{
    if (!isOpen())
        throw StoreError(QStringLiteral("Die Tabelle %1 ist nicht geöffnet").arg(m_def.name));
    // Missing trailing values become empty fields and extra ones are dropped: a 3-value row for a
    // 5-field table gains 2 invalid QVariants.
    row.resize(m_def.fieldCount());
    QString key;
    if (!m_keyFields.empty()) {
        key = keyString(row);
        // The key is checked against memory before the file is touched.
        if (lookupKey(key))
            throw StoreError(QStringLiteral("Schlüsselverletzung in %1").arg(m_def.name));
    }
    // True only when this write opened its own transaction, which it then ends or abandons.
    const bool begun = beginRecordedWrite();
    RowId id = 0;
    try {
        SqliteStatement* statement = m_insert.get();
        int first = 1;
        if (wanted) {
            // Prepared on first use. The rowid is parameter 1, so the fields shift to 2..N+1.
            if (!m_insertWithId) {
                QStringList columns{QStringLiteral("rowid")};
                QStringList marks{QStringLiteral("?")};
                for (const FieldDef& field : m_def.fields) {
                    columns << quoted(field.name);
                    marks << QStringLiteral("?");
                }
                m_insertWithId = std::make_unique<SqliteStatement>(
                    m_db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(quoted(m_def.name), columns.join(QStringLiteral(", ")),
                                          marks.join(QStringLiteral(", ")))));
            }
            statement = m_insertWithId.get();
            statement->reset();
            statement->bind(1, QVariant::fromValue(*wanted));
            first = 2;
        } else {
            statement->reset();
        }
        for (int i = 0; i < m_def.fieldCount(); ++i)
            statement->bind(i + first, row[i]);
        statement->step();
        // A given rowid is kept; otherwise SQLite's new rowid is taken.
        id = wanted ? *wanted : m_db.lastInsertRowId();
        // The recorder hears each filled field as a new value with an empty old one.
        if (m_recorder)
            m_recorder->rowChanged(*this, id, ChangeKind::Insert, filledFields(row, false));
    } catch (...) {
        abandonRecordedWrite(begun);
        throw;
    }
    // Memory changes only from here on, after the file accepted the row.
    const int slot = m_store.add();
    for (int i = 0; i < m_def.fieldCount(); ++i)
        m_store.set(slot, i, row[static_cast<size_t>(i)]);
    sequenceAppend(id, slot);
    if (!m_keyFields.empty())
        addKey(key, id);
    if (m_allRowsMade)
        m_rows[id] = std::move(row);
    touchStructure();
    endRecordedWrite(begun);
    return id;
}

std::vector<FieldChange> Table::filledFields(const Row& row, bool before) const
{
    std::vector<FieldChange> fields;
    for (int i = 0; i < m_def.fieldCount(); ++i) {
        const QVariant& value = row[static_cast<size_t>(i)];
        // Empty fields are left out of the record.
        if (!value.isValid() || value.isNull())
            continue;
        // With before set, a deleted row's values go in as old values; otherwise an inserted row's
        // values go in as new ones.
        if (before)
            fields.push_back({i, value, QVariant()});
        else
            fields.push_back({i, QVariant(), value});
    }
    return fields;
}

bool Table::beginRecordedWrite()
{
    // Nothing to do without a recorder, or inside a transaction the caller already began.
    if (!m_recorder || m_txDepth > 0)
        return false;
    begin();
    return true;
}

void Table::endRecordedWrite(bool begun)
{
    if (begun)
        commit();
}

void Table::abandonRecordedWrite(bool begun)
{
    // Nothing of the change is held in memory yet: the file goes back, the rows stay.
    if (!begun)
        return;
    // The depth goes to 0 first, so no later commit tries to end the rolled-back transaction; a
    // failing ROLLBACK is ignored.
    m_txDepth = 0;
    try {
        m_db.exec(QStringLiteral("ROLLBACK"));
    } catch (const StoreError&) {
    }
    if (m_recorder)
        m_recorder->rolledBack(*this);
}

void Table::update(RowId id, Row row)
{
    const int slot = slotOf(id);
    if (slot < 0)
        throw StoreError(QStringLiteral("Der Datensatz wurde in %1 nicht gefunden").arg(m_def.name));
    row.resize(m_def.fieldCount());
    // Only the fields that changed are written: a bulk run that rewrites a few result fields of
    // many rows then leaves the key columns, and with them the file's indexes, alone.
    std::vector<int> changed;
    // A field counts as changed when RowStore::differs finds a difference in order or in being
    // empty.
    for (int i = 0; i < m_def.fieldCount(); ++i)
        if (m_store.differs(slot, i, row[static_cast<size_t>(i)]))
            changed.push_back(i);
    ++m_version;
    if (changed.empty())
        return;
    // Only a change to a key field touches the key index.
    const bool keyChanged = std::any_of(m_keyFields.begin(), m_keyFields.end(), [&](int f) {
        return std::find(changed.begin(), changed.end(), f) != changed.end();
    });
    QString oldKey;
    QString newKey;
    if (keyChanged) {
        oldKey = slotKeyString(slot);
        newKey = keyString(row);
        // The new key may equal the old one, and then the row is not checked against itself.
        if (newKey != oldKey && lookupKey(newKey))
            throw StoreError(QStringLiteral("Schlüsselverletzung in %1").arg(m_def.name));
    }
    const bool begun = beginRecordedWrite();
    try {
        // Parameters are the changed fields in ascending index, then the rowid. For example, with
        // fields 3 and 7 changed, they bind as 1 and 2 and the rowid as 3.
        SqliteStatement& statement = updateStatement(changed);
        statement.reset();
        int parameter = 0;
        for (const int i : changed)
            statement.bind(++parameter, row[i]);
        statement.bind(++parameter, QVariant(id));
        statement.step();
        // Old values are read from the store before it is overwritten below.
        if (m_recorder) {
            std::vector<FieldChange> fields;
            fields.reserve(changed.size());
            for (const int i : changed)
                fields.push_back({i, m_store.value(slot, i), row[static_cast<size_t>(i)]});
            m_recorder->rowChanged(*this, id, ChangeKind::Update, std::move(fields));
        }
    } catch (...) {
        abandonRecordedWrite(begun);
        throw;
    }
    // Both keys are empty when no key field changed, so the index is left alone.
    if (newKey != oldKey) {
        removeKey(oldKey, id);
        addKey(newKey, id);
    }
    // Each changed field takes the new version, so orders on it become stale.
    for (const int i : changed)
        m_fieldVersions[i] = m_version;
    // The row is held as given, also in the fields that compare equal.
    for (int i = 0; i < m_def.fieldCount(); ++i)
        m_store.set(slot, i, row[static_cast<size_t>(i)]);
    if (const auto made = m_rows.find(id); made != m_rows.end())
        made->second = std::move(row);
    endRecordedWrite(begun);
}

void Table::updateFields(RowId id, const std::vector<std::pair<int, QVariant>>& values)
{
    const int slot = slotOf(id);
    if (slot < 0)
        throw StoreError(QStringLiteral("Der Datensatz wurde in %1 nicht gefunden").arg(m_def.name));
    // The changed fields in ascending order (the order of the statement's parameters), each with
    // its place in values.
    std::vector<std::pair<int, size_t>> changed;
    changed.reserve(values.size());
    for (size_t k = 0; k < values.size(); ++k) {
        const auto& [field, value] = values[k];
        if (field < 0 || field >= m_def.fieldCount())
            throw StoreError(QStringLiteral("Die Tabelle %1 hat kein Feld %2").arg(m_def.name).arg(field));
        // A field named earlier in values sends the whole call through update(), where the later
        // value wins.
        const bool namedBefore = std::any_of(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k),
                                             [&](const auto& other) { return other.first == field; });
        const bool differs = m_store.differs(slot, field, value);
        if (namedBefore || (differs && std::find(m_keyFields.begin(), m_keyFields.end(), field) != m_keyFields.end())) {
            // A key change (or a field named twice) takes the general way.
            Row row = m_store.row(slot);
            for (const auto& [f, v] : values)
                row[static_cast<size_t>(f)] = v;
            update(id, std::move(row));
            return;
        }
        // upper_bound keeps changed sorted by field index; for example, fields named 7 then 2 give
        // (2, 1), (7, 0).
        if (differs)
            changed.insert(std::upper_bound(changed.begin(), changed.end(), std::make_pair(field, k)),
                           std::make_pair(field, k));
    }
    ++m_version;
    if (changed.empty())
        return;
    std::vector<int> fields;
    fields.reserve(changed.size());
    for (const auto& c : changed)
        fields.push_back(c.first);
    const bool begun = beginRecordedWrite();
    try {
        SqliteStatement& statement = updateStatement(fields);
        statement.reset();
        int parameter = 0;
        for (const auto& c : changed)
            statement.bind(++parameter, values[c.second].second);
        statement.bind(++parameter, QVariant(id));
        statement.step();
        if (m_recorder) {
            std::vector<FieldChange> recorded;
            recorded.reserve(changed.size());
            for (const auto& [field, k] : changed)
                recorded.push_back({field, m_store.value(slot, field), values[k].second});
            m_recorder->rowChanged(*this, id, ChangeKind::Update, std::move(recorded));
        }
    } catch (...) {
        abandonRecordedWrite(begun);
        throw;
    }
    // Only the changed named fields are written to memory, unlike update(), which stores the whole
    // row.
    const auto made = m_rows.find(id);
    for (const auto& [field, k] : changed) {
        m_fieldVersions[static_cast<size_t>(field)] = m_version;
        m_store.set(slot, field, values[k].second);
        if (made != m_rows.end())
            made->second[static_cast<size_t>(field)] = values[k].second;
    }
    endRecordedWrite(begun);
}

SqliteStatement& Table::updateStatement(const std::vector<int>& fields)
{
    // Callers pass distinct ascending indices, so a list as long as the table's field list is all
    // fields, which the full UPDATE covers.
    if (static_cast<int>(fields.size()) == m_def.fieldCount())
        return *m_update;
    // Statements are cached by their exact field list.
    auto found = m_partialUpdates.find(fields);
    if (found != m_partialUpdates.end())
        return *found->second;
    // Editing and scoring change few distinct sets of fields; should a caller produce many, the
    // prepared statements start afresh rather than pile up.
    if (m_partialUpdates.size() >= 64)
        m_partialUpdates.clear();
    QStringList sets;
    for (const int i : fields)
        sets << quoted(m_def.fields[i].name) + QStringLiteral(" = ?");
    auto statement = std::make_unique<SqliteStatement>(m_db.prepare(
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted(m_def.name), sets.join(QStringLiteral(", ")))));
    return *m_partialUpdates.emplace(fields, std::move(statement)).first->second;
}

void Table::remove(RowId id)
{
    const int slot = slotOf(id);
    // An unknown rowid is ignored.
    if (slot < 0)
        return;
    const bool begun = beginRecordedWrite();
    try {
        m_delete->reset();
        m_delete->bind(1, QVariant(id));
        m_delete->step();
        if (m_recorder)
            m_recorder->rowChanged(*this, id, ChangeKind::Delete, filledFields(m_store.row(slot), true));
    } catch (...) {
        abandonRecordedWrite(begun);
        throw;
    }
    if (!m_keyFields.empty())
        removeKey(slotKeyString(slot), id);
    // Cached orders that are current now are remembered. After the row is gone, their version is
    // advanced and the rowid noted in removed, so they count as current again.
    std::vector<CachedOrder*> current;
    for (auto& [name, cached] : m_orderCache)
        if (cached.version == versionOf(orderFields(name)))
            current.push_back(&cached);
    sequenceRemove(id);
    m_store.release(slot);
    m_rows.erase(id);
    touchStructure();
    for (CachedOrder* cached : current) {
        cached->removed.push_back(id);
        cached->version = m_version;
    }
    endRecordedWrite(begun);
}

void Table::begin()
{
    // Only the outermost begin issues BEGIN and tells the recorder; inner ones just count.
    if (m_txDepth++ == 0) {
        m_db.exec(QStringLiteral("BEGIN"));
        if (m_recorder)
            m_recorder->transactionBegun(*this);
    }
}

void Table::commit()
{
    if (m_txDepth == 0)
        return;
    if (--m_txDepth == 0) {
        if (m_recorder) {
            try {
                m_recorder->beforeCommit(*this);
            } catch (...) {
                // A refusing recorder leaves the transaction open at depth 1, so the caller can
                // commit again or roll back.
                m_txDepth = 1;
                throw;
            }
        }
        m_db.exec(QStringLiteral("COMMIT"));
        if (m_recorder)
            m_recorder->afterCommit(*this);
    }
}

void Table::rollback()
{
    if (m_txDepth == 0)
        return;
    // Every nested level ends at once.
    m_txDepth = 0;
    m_db.exec(QStringLiteral("ROLLBACK"));
    if (m_recorder)
        m_recorder->rolledBack(*this);
    // Memory is reloaded from the file, which undoes the transaction's in-memory changes.
    load();
    touchStructure();
}

void Table::touchStructure()
{
    ++m_version;
    // The row set changed; through versionOf, every field's version is now at least this one.
    m_structureVersion = m_version;
}

unsigned long long Table::versionOf(const std::vector<int>& fields) const
{
    // Returns the latest of the structure version and the listed fields' versions, ignoring
    // negative indices. For example, structure 5 and fields at 7 and 3 give 7.
    unsigned long long v = m_structureVersion;
    for (const int f : fields)
        if (f >= 0 && m_fieldVersions[f] > v)
            v = m_fieldVersions[f];
    return v;
}

} // namespace store
