#pragma once

#include "FieldValue.h"
#include "RowKeys.h"
#include "RowStore.h"
#include "SqliteDb.h"
#include "TableDef.h"
#include "TableFile.h"

#include <QHash>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace store {

class Table;

enum class ChangeKind { Insert = 1, Update = 2, Delete = 3 };

// One field of a changed row: its value before and after (an invalid QVariant for an empty field).
struct FieldChange {
    int field = 0;
    QVariant before;
    QVariant after;
};

// Is told of every row change of the tables it is set on, and of their transactions, so that it
// can keep a record of the changes that is stored exactly when the changes are: a change is
// reported after the table has written it and before that write is committed.
class ChangeRecorder {
public:
    virtual ~ChangeRecorder() = default;
    // An insert reports every filled field (before empty), a delete every filled field (after
    // empty), an update the fields that differ.
    virtual void rowChanged(const Table& table, RowId id, ChangeKind kind, std::vector<FieldChange> fields) = 0;
    virtual void transactionBegun(const Table& table) = 0;
    // Before and after a table commits its outermost transaction.
    virtual void beforeCommit(const Table& table) = 0;
    virtual void afterCommit(const Table& table) = 0;
    // The table's transaction was rolled back: the changes reported since it began are undone.
    virtual void rolledBack(const Table& table) = 0;
    // The user actions the changes belong to; calls nest, the outermost names the action.
    virtual void beginAction(const QString& title) = 0;
    virtual void endAction() = 0;
};

// Names the user action for the changes made while it lives (see ChangeRecorder::beginAction).
class ActionScope {
public:
    ActionScope(ChangeRecorder* recorder, const QString& title)
        : m_recorder(recorder)
    {
        if (m_recorder)
            m_recorder->beginAction(title);
    }
    ~ActionScope()
    {
        if (m_recorder)
            m_recorder->endAction();
    }
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;

private:
    ChangeRecorder* m_recorder;
};

// One table: its rows held in memory, every change written through to its table file at once, so
// the file is always the latest state. The file is an SQLite database holding this one table.
class Table {
public:
    explicit Table(const TableDef& def);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const TableDef& def() const { return m_def; }
    const QString& name() const { return m_def.name; }

    // Creates a new, empty table file (an existing file of that name is replaced) and opens it.
    void create(const QString& path);
    // Opens a table file: checks that it holds this table with these fields, loads the rows and
    // sets up the keys.
    void open(const QString& path);
    // Drops the keys and closes the file. The rows are no longer available.
    void close();
    // detach closes the file like close but keeps the rows, attach opens the file again (or a copy
    // of it) without reading it again: for a file replaced behind the program's back or moved.
    void detach();
    void attach(const QString& path);
    // Writes a copy of the open table file to path (replacing whatever is there) as a stored file
    // is: a plain database without keys, complete in one file. The table stays open as it is, with
    // its keys, statements and rows; an open transaction is committed first.
    void storeCopy(const QString& path);
    // Moves the open table file with its keys to path (replacing whatever is there) and goes on
    // there; on failure the table stays open on its file.
    void moveFile(const QString& path);
    // True when the open table file is no longer the one at its path: deleted or replaced (it or
    // its log) behind the program's back.
    bool fileReplaced() const;
    // Closes the file as it is, keys and log included, for a file that is deleted next: cheaper
    // than close(). The rows are no longer available.
    void closeForRemoval();
    // For a detached table whose file is gone or was replaced: writes the rows held in memory to a
    // new file (replacing whatever is there) and opens it. Row ids stay as they were.
    void rebuild(const QString& path);

    bool isOpen() const { return m_file.isOpen(); }
    const QString& path() const { return m_file.path(); }

    void setUpKeys() { m_file.setUpKeys(); }
    void dropKeys() { m_file.dropKeys(); }
    bool hasKeys() const { return m_file.hasKeys(); }

    // Rows. RowIds are stable while the table is open. The values are held by column (see
    // RowStore); row() and rows() make rows of them when first asked, which then stay, and follow
    // every change, until the table is closed or read again.
    int rowCount() const { return m_rowCount; }
    const Row* row(RowId id) const;
    const std::map<RowId, Row>& rows() const;
    bool contains(RowId id) const { return slotOf(id) >= 0; }
    // One value of a row without making the row: an invalid QVariant for an empty field or a row
    // that does not exist.
    QVariant value(RowId id, int field) const;
    // The text of a text field without a copy; nullptr when the field is empty or holds no plain
    // text (then value() has it).
    const QString* text(RowId id, int field) const;
    // A copy of a row made from its values, without keeping it; an empty row for an unknown id.
    Row copyOf(RowId id) const;
    // Whether a field of a row is empty, and a whole number or flag held as one (not as text).
    bool isEmpty(RowId id, int field) const;
    bool integer(RowId id, int field, int& number) const;
    // Order of one field's values of two rows, as compareValues orders the values.
    int compareField(RowId a, RowId b, int field) const;
    // Calls f(id) for every row in row id order (the order of rows()), without making rows.
    template <class F> void forEachId(F&& f) const
    {
        for (const auto& [id, slot] : m_sequence)
            if (slot >= 0)
                f(id);
    }
    std::optional<RowId> findKey(const Row& keyValues) const; // values of the primary-key fields
    std::optional<RowId> findRowKey(const Row& row) const;    // the key of a full row

    RowId insert(Row row);
    // Puts a row back under the id it had (undoing its delete); throws StoreError when the id or
    // the key is taken.
    void insertWithId(RowId id, Row row);
    void update(RowId id, Row row);
    // Sets some fields of a row to values normalised as normalizeValue gives them, writing only
    // those that differ; the same as update() with a copy of the row holding the new values.
    void updateFields(RowId id, const std::vector<std::pair<int, QVariant>>& values);
    void remove(RowId id);

    // Rows in the order of an index: "" is the primary key (insertion order without a key).
    // Cached until the next change.
    const std::vector<RowId>& order(const QString& indexName) const;
    std::vector<int> orderFields(const QString& indexName) const;
    bool hasIndex(const QString& indexName) const;

    // The values of the primary-key fields of a row, separated by the unit separator (U+001F); the
    // row id as text for a table without key.
    QString keyText(RowId id) const;

    // Every row change is reported to the recorder; none when null.
    void setRecorder(ChangeRecorder* recorder) { m_recorder = recorder; }
    ChangeRecorder* recorder() const { return m_recorder; }

    // Counts up with every change, so views know when to rebuild.
    unsigned long long version() const { return m_version; }
    // The last change that could move or hide rows for an order or filter over these fields: an
    // insert, a delete, or an update of one of them.
    unsigned long long versionOf(const std::vector<int>& fields) const;

    // Bulk work runs in one transaction per table; calls nest.
    void begin();
    void commit();
    // Rolls the file back and reloads the rows from it.
    void rollback();

private:
    QString keyString(const Row& row) const { return m_keys.ofRow(row); }
    // The key index holds each key text's hash only; a hit is confirmed against the row's own key.
    bool slotHasKey(int slot, QStringView key) const { return m_keys.slotHas(slot, key); }
    std::optional<RowId> lookupKey(QStringView key) const;
    void addKey(QStringView key, RowId id);
    void removeKey(QStringView key, RowId id);
    QString slotKeyString(int slot) const { return m_keys.ofSlot(slot); }
    void appendSlotKey(KeyText& key, int slot) const { m_keys.appendSlot(key, slot); }
    void indexKeys();
    // Row ids to slots in id order. A removed row leaves a hole (slot -1) until the holes are many.
    int slotOf(RowId id) const;
    void clearRows();
    void sequenceAppend(RowId id, int slot);
    void sequenceRemove(RowId id);
    const Row& madeRow(RowId id, int slot) const;
    // Reads the rows of the open file, replacing those held.
    void load();
    void prepareStatements();
    void finalizeStatements();
    // Commits an open transaction at once, however deeply nested, before the file is handed on.
    void commitAll();
    void touchStructure();
    RowId insertRow(Row row, std::optional<RowId> id);
    // A single change outside a transaction runs in one of its own while a recorder is set, so
    // that the record of it is stored before the change is.
    bool beginRecordedWrite();
    void endRecordedWrite(bool begun);
    void abandonRecordedWrite(bool begun);
    std::vector<FieldChange> filledFields(const Row& row, bool before) const;
    // The UPDATE of exactly these fields (ascending positions), prepared once.
    SqliteStatement& updateStatement(const std::vector<int>& fields);

    const TableDef& m_def;
    std::vector<int> m_keyFields;
    TableFile m_file;
    SqliteDb& m_db; // the connection of m_file, which the row changes and transactions use
    RowStore m_store;
    std::vector<std::pair<RowId, int>> m_sequence;
    size_t m_holes = 0;
    int m_rowCount = 0;
    mutable std::map<RowId, Row> m_rows; // the rows made so far
    mutable bool m_allRowsMade = false;
    RowKeyIndex m_keyIndex;
    RowKeys m_keys;
    std::unique_ptr<SqliteStatement> m_insert;
    std::unique_ptr<SqliteStatement> m_update;
    std::unique_ptr<SqliteStatement> m_delete;
    std::map<std::vector<int>, std::unique_ptr<SqliteStatement>> m_partialUpdates;
    int m_txDepth = 0;
    ChangeRecorder* m_recorder = nullptr;
    std::unique_ptr<SqliteStatement> m_insertWithId;
    unsigned long long m_version = 0;
    unsigned long long m_structureVersion = 0;
    std::vector<unsigned long long> m_fieldVersions;
    // An order stays usable across deletes: the deleted rows are taken out of it when it is next
    // asked for, in one pass, so that deleting many rows does not sort the table after each.
    struct CachedOrder {
        unsigned long long version = 0;
        std::vector<RowId> ids;
        std::vector<RowId> removed;
    };
    mutable std::map<QString, CachedOrder> m_orderCache;
};

// A stored row read field by field, for walks over many rows that should not make them (see
// Table::row). Valid while the row is not removed.
class StoredRow {
public:
    StoredRow() = default;
    StoredRow(const Table& table, RowId id)
        : m_table(&table)
        , m_id(id)
    {}
    RowId id() const { return m_id; }
    QVariant operator[](size_t field) const { return m_table->value(m_id, static_cast<int>(field)); }
    // The text of a text field without a copy; nullptr when empty or not a plain text.
    const QString* text(int field) const { return m_table->text(m_id, field); }
    bool isEmpty(int field) const { return m_table->isEmpty(m_id, field); }
    bool integer(int field, int& number) const { return m_table->integer(m_id, field, number); }
    // A copy of the whole row.
    Row copy() const { return m_table->copyOf(m_id); }

private:
    const Table* m_table = nullptr;
    RowId m_id = -1;
};

// Runs bulk work on several tables as one transaction per table: begun together, committed
// together, rolled back together when the scope is left by an exception.
class Transaction {
public:
    explicit Transaction(std::vector<Table*> tables);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    std::vector<Table*> m_tables;
    bool m_done = false;
};

} // namespace store
