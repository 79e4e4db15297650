#pragma once

#include "SqliteDb.h"
#include "Table.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace store {

// Upkeep: what the program writes on its own, outside any action the user started (counts, the
// values a loaded race shows): recorded and restored with the rest, but undo and redo step over it.
enum class ActionKind { Change = 0, Undo = 1, Redo = 2, Restore = 3, Upkeep = 4 };

// One user action of the journal: what the user did, when and where.
struct JournalAction {
    long long id = 0;
    QDateTime time;
    QString station; // host and user name
    QString title;   // "Ergebnis gespeichert", "Wertung Klasse 3", ...
    QString reason;  // why, typed by the user ("Protest 12"); may be empty
    ActionKind kind = ActionKind::Change;
    long long target = 0; // the action an undo or redo is of
    bool undone = false;  // undone and not redone since
};

// One row change of an action.
struct JournalChange {
    long long seq = 0;
    long long action = 0;
    QString table;
    RowId row = 0;
    ChangeKind kind = ChangeKind::Update;
    QString key; // the values of the row's key fields, separated by U+001F
    std::vector<FieldChange> fields;
};

// The change journal of a regatta file group: every row change of the group's tables with the
// user action it belongs to, in an SQLite file of its own beside the table files. A change is
// written to the journal before the table's write is committed, and an action is marked complete
// only once every change of it is committed in the tables: an action left incomplete by a crash is
// rolled back from its recorded values when the group is opened next (see History::repair).
class Journal : public ChangeRecorder {
public:
    // The tables whose changes are recorded while the journal is open.
    explicit Journal(std::vector<Table*> tables);
    ~Journal() override;
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    static const QString kGenericTitle;
    // "host / user" of this computer.
    static QString localStation();
    void setStation(const QString& station) { m_station = station; }
    const QString& station() const { return m_station; }
    // The clock of the actions' times; the system clock when null.
    void setClock(const platform::Clock* clock) { m_clock = clock; }

    // A new, empty journal file (an existing one is replaced).
    void create(const QString& path);
    // Opens a journal file; throws StoreError when the file is no journal or is damaged.
    void open(const QString& path);
    void close();
    // Closes the file as it is, for a file that is deleted next.
    void closeForRemoval();
    bool isOpen() const { return m_db.isOpen(); }
    const QString& path() const { return m_path; }
    // A complete copy of the journal as a plain database in one file (replacing whatever is there).
    void storeCopy(const QString& path);
    // Moves the journal to path and goes on there.
    void moveFile(const QString& path);
    // True when path holds a journal that opens without fault.
    static bool isJournalFile(const QString& path);

    // The complete actions, oldest first.
    std::vector<JournalAction> actions() const;
    std::optional<JournalAction> action(long long id) const;
    // The changes of an action in the order they were made.
    std::vector<JournalChange> changes(long long action) const;
    // The changes of every complete action, by action, in order.
    std::map<long long, std::vector<JournalChange>> allChanges() const;
    // The upkeep actions right after an action, up to the next action of another kind, in order.
    std::vector<long long> upkeepAfter(long long action) const;
    // Actions a crash left incomplete, newest first.
    std::vector<long long> incompleteActions() const;
    // Removes an action with its changes (after its changes were rolled back).
    void discardAction(long long id);
    // The reason of an action, added afterwards.
    void setReason(long long action, const QString& reason);
    // The reason of the action that is open now, or of the one begun next.
    void setPendingReason(const QString& reason) { m_pendingReason = reason; }

    // Actions of undo and redo: the action target is marked undone (or not) when this one completes.
    void beginSpecialAction(const QString& title, ActionKind kind, long long target, bool targetUndone);
    // Drops the action that is open now, with every change recorded for it (after the tables were
    // rolled back).
    void abandonAction();
    // The id of the latest action (complete or open), 0 when none.
    long long lastActionId() const;
    // The newest complete action a user made (a change or a restore) that is not undone.
    std::optional<JournalAction> latestUndoable() const;
    // The complete actions after the newest change or restore (undos and redos only), oldest first,
    // that action itself first when there is one.
    std::vector<JournalAction> undoRun() const;
    // Called whenever an action has been stored complete.
    void setActionStored(std::function<void()> stored) { m_stored = std::move(stored); }

    // Nothing is recorded while suspended (the repair at open writes its roll-back unrecorded).
    void suspend() { ++m_suspended; }
    void resume() { --m_suspended; }

    // ChangeRecorder
    void rowChanged(const Table& table, RowId id, ChangeKind kind, std::vector<FieldChange> fields) override;
    void transactionBegun(const Table& table) override;
    void beforeCommit(const Table& table) override;
    void afterCommit(const Table& table) override;
    void rolledBack(const Table& table) override;
    void beginAction(const QString& title) override;
    void endAction() override;

    static QByteArray encodeFields(const std::vector<FieldChange>& fields);
    static std::vector<FieldChange> decodeFields(const QByteArray& data);

private:
    void attachTables(bool on);
    void setUp();
    void prepare();
    void ensureTransaction();
    void flush();
    void ensureActionRow();
    void completeCurrent();
    void resetCurrent();
    bool recording() const { return isOpen() && m_suspended == 0; }
    QDateTime now() const;

    std::vector<Table*> m_tables;
    std::function<void()> m_stored;
    mutable SqliteDb m_db;
    QString m_path;
    QString m_station;
    const platform::Clock* m_clock = nullptr;
    std::unique_ptr<SqliteStatement> m_insertAction;
    std::unique_ptr<SqliteStatement> m_insertChange;
    bool m_inTransaction = false;
    int m_suspended = 0;

    // The action being recorded.
    int m_depth = 0;
    bool m_implicit = false;
    bool m_completePending = false;
    long long m_current = 0; // its row in the file; 0 until its first change
    QString m_title;
    QString m_pendingReason;
    ActionKind m_kind = ActionKind::Change;
    long long m_target = 0;
    bool m_targetUndone = false;
    long long m_lastSeq = 0;
    std::map<const Table*, long long> m_openTables; // tables in a transaction: the last change before it
};

} // namespace store
