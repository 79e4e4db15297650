/*
 * Records every table change in an SQLite file, grouped into actions. Tables attached through
 * setRecorder report each change to rowChanged and each transaction to the begin, commit and
 * rollback hooks; changes are written inside a journal transaction that is committed before a
 * table commits. An action is marked complete only once it has ended and no table transaction it
 * touched is still open. Nested begin and end calls form one action by depth, and changes made
 * outside any action form an implicit Upkeep action. Queries for history return only complete
 * actions, while incomplete ones are left for History::repair.
 */
#include "Journal.h"

#include "StoreError.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSysInfo>
#include <algorithm>

namespace store {

namespace {

constexpr int kFormat = 1;
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// Also removes the side files SQLite may keep beside a database: the rollback journal, the WAL and
// the shared-memory file.
void removeWithCompanions(const QString& path)
{
    for (const char* companion : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QString::fromLatin1(companion));
}

const char* const kSchema[] = {
    "CREATE TABLE journal_info (name TEXT PRIMARY KEY, value TEXT)",
    "CREATE TABLE actions (id INTEGER PRIMARY KEY, time TEXT NOT NULL, station TEXT, title TEXT NOT NULL, "
    "reason TEXT, kind INTEGER NOT NULL, target INTEGER NOT NULL, undone INTEGER NOT NULL, complete INTEGER NOT NULL)",
    "CREATE TABLE changes (seq INTEGER PRIMARY KEY, action INTEGER NOT NULL, tab TEXT NOT NULL, "
    "row INTEGER NOT NULL, kind INTEGER NOT NULL, rkey TEXT, data BLOB)",
    "CREATE INDEX changes_action ON changes (action)",
};

JournalAction readAction(SqliteStatement& select)
{
    JournalAction a;
    a.id = select.columnInt64(0);
    a.time = QDateTime::fromString(select.columnText(1), kTimeFormat);
    a.station = select.columnText(2);
    a.title = select.columnText(3);
    a.reason = select.columnText(4);
    // The action kind is cast without a range check, whereas readChange rejects any change kind
    // outside 1 to 3.
    a.kind = static_cast<ActionKind>(select.columnInt64(5));
    a.target = select.columnInt64(6);
    a.undone = select.columnInt64(7) != 0;
    return a;
}

JournalChange readChange(SqliteStatement& select)
{
    JournalChange c;
    c.seq = select.columnInt64(0);
    c.action = select.columnInt64(1);
    c.table = select.columnText(2);
    c.row = select.columnInt64(3);
    const long long kind = select.columnInt64(4);
    if (kind < 1 || kind > 3)
        throw StoreError(QStringLiteral("Unbekannte Art einer Änderung im Änderungsprotokoll: %1").arg(kind));
    c.kind = static_cast<ChangeKind>(kind);
    c.key = select.columnText(5);
    c.fields = Journal::decodeFields(select.columnBlob(6));
    return c;
}

// The column order must match the indexes that readAction and readChange read.
const QString kActionColumns = QStringLiteral("id, time, station, title, reason, kind, target, undone");
const QString kChangeColumns = QStringLiteral("seq, action, tab, row, kind, rkey, data");

} // namespace

const QString Journal::kGenericTitle = QStringLiteral("Änderung");

Journal::Journal(std::vector<Table*> tables)
    : m_tables(std::move(tables))
    , m_station(localStation())
{}

Journal::~Journal()
{
    try {
        close();
    } catch (...) {
        // the file stays as SQLite left it
    }
}

QString Journal::localStation()
{
    // USER is tried first and then USERNAME; the station is "host / user", or just whichever of
    // the two is not empty.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    const QString host = QSysInfo::machineHostName();
    if (user.isEmpty())
        return host;
    return host.isEmpty() ? user : host + QStringLiteral(" / ") + user;
}

QDateTime Journal::now() const
{
    // m_clock, when set, replaces the system time for action timestamps.
    return m_clock ? m_clock->now() : QDateTime::currentDateTime();
}

QByteArray Journal::encodeFields(const std::vector<FieldChange>& fields)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // The stream version is fixed, so stored blobs always decode with the same format they were
    // written with.
    out.setVersion(QDataStream::Qt_6_0);
    out << static_cast<qint32>(fields.size());
    for (const FieldChange& f : fields)
        out << static_cast<qint32>(f.field) << f.before << f.after;
    return data;
}

std::vector<FieldChange> Journal::decodeFields(const QByteArray& data)
{
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_0);
    qint32 count = 0;
    in >> count;
    // A count outside 0 to 1000 is taken as unreadable data and rejected before any vector is
    // allocated.
    if (in.status() != QDataStream::Ok || count < 0 || count > 1000)
        throw StoreError(QStringLiteral("Eine Änderung im Änderungsprotokoll ist unlesbar"));
    std::vector<FieldChange> fields(static_cast<size_t>(count));
    for (FieldChange& f : fields) {
        qint32 field = 0;
        in >> field >> f.before >> f.after;
        f.field = field;
    }
    if (in.status() != QDataStream::Ok)
        throw StoreError(QStringLiteral("Eine Änderung im Änderungsprotokoll ist unlesbar"));
    return fields;
}

void Journal::create(const QString& path)
{
    close();
    // Any earlier file and its side files are removed first, so the schema is created in an empty
    // database.
    removeWithCompanions(path);
    m_db.open(path, true);
    try {
        m_db.exec(QStringLiteral("BEGIN"));
        for (const char* statement : kSchema)
            m_db.exec(QString::fromLatin1(statement));
        m_db.exec(QStringLiteral("INSERT INTO journal_info (name, value) VALUES ('format', '%1')").arg(kFormat));
        m_db.exec(QStringLiteral("COMMIT"));
        m_path = path;
        setUp();
    } catch (...) {
        m_db.close();
        m_path.clear();
        removeWithCompanions(path);
        throw;
    }
}

void Journal::open(const QString& path)
{
    close();
    if (!QFileInfo(path).isFile())
        throw StoreError(QStringLiteral("Das Änderungsprotokoll %1 fehlt").arg(path));
    m_db.open(path, false);
    try {
        {
            // quick_check returns "ok" as its first row only when it finds no damage.
            auto check = m_db.prepare(QStringLiteral("PRAGMA quick_check"));
            if (!check.step() || check.columnText(0) != QLatin1String("ok"))
                throw StoreError(QStringLiteral("Das Änderungsprotokoll %1 ist beschädigt").arg(path));
        }
        {
            auto format = m_db.prepare(QStringLiteral("SELECT value FROM journal_info WHERE name = 'format'"));
            if (!format.step() || format.columnText(0) != QString::number(kFormat))
                throw StoreError(QStringLiteral("Die Datei %1 ist kein Änderungsprotokoll dieser Fassung").arg(path));
        }
        // Every table and column is there.
        m_db.prepare(QStringLiteral("SELECT %1, complete FROM actions LIMIT 1").arg(kActionColumns));
        m_db.prepare(QStringLiteral("SELECT %1 FROM changes LIMIT 1").arg(kChangeColumns));
        m_path = path;
        setUp();
    } catch (...) {
        m_insertAction.reset();
        m_insertChange.reset();
        m_db.close();
        m_path.clear();
        throw;
    }
}

bool Journal::isJournalFile(const QString& path)
{
    // The probe has no tables, so opening it attaches no recorder to any table.
    Journal probe({});
    try {
        probe.open(path);
        probe.close();
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

void Journal::setUp()
{
    m_db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    // WAL mode is used while the file is open; close switches back to DELETE so the file is left
    // on its own.
    m_db.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    prepare();
    {
        auto last = m_db.prepare(QStringLiteral("SELECT max(seq) FROM changes"));
        m_lastSeq = last.step() ? last.columnInt64(0) : 0;
    }
    resetCurrent();
    m_openTables.clear();
    m_inTransaction = false;
    // From here on, the attached tables report their changes to this journal.
    attachTables(true);
}

void Journal::prepare()
{
    m_insertAction = std::make_unique<SqliteStatement>(
        m_db.prepare(QStringLiteral("INSERT INTO actions (time, station, title, reason, kind, target, undone, "
                                    "complete) VALUES (?, ?, ?, ?, ?, ?, 0, 0)")));
    m_insertChange = std::make_unique<SqliteStatement>(m_db.prepare(
        QStringLiteral("INSERT INTO changes (action, tab, row, kind, rkey, data) VALUES (?, ?, ?, ?, ?, ?)")));
}

void Journal::attachTables(bool on)
{
    for (Table* table : m_tables)
        table->setRecorder(on ? this : nullptr);
}

void Journal::close()
{
    if (!isOpen())
        return;
    attachTables(false);
    if (m_inTransaction) {
        m_inTransaction = false;
        // A journal transaction still open at close is committed rather than lost.
        m_db.exec(QStringLiteral("COMMIT"));
    }
    // The current action is completed only when no table transaction is still open; otherwise it
    // stays incomplete in the file.
    if (m_current != 0 && m_openTables.empty())
        completeCurrent();
    m_insertAction.reset();
    m_insertChange.reset();
    try {
        m_db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    } catch (const StoreError&) {
    }
    m_db.close();
    m_path.clear();
    resetCurrent();
}

// Unlike close, this neither commits nor completes anything, and it keeps the SQLite log; it is
// used just before the file is deleted.
void Journal::closeForRemoval()
{
    if (!isOpen())
        return;
    attachTables(false);
    m_insertAction.reset();
    m_insertChange.reset();
    m_inTransaction = false;
    m_db.keepLogAtClose();
    m_db.close();
    m_path.clear();
    resetCurrent();
}

void Journal::storeCopy(const QString& path)
{
    if (!isOpen())
        throw StoreError(QStringLiteral("Das Änderungsprotokoll ist nicht geöffnet"));
    // Pending changes are committed first so the copy includes them.
    flush();
    removeWithCompanions(path);
    SqliteDb copy;
    try {
        copy.open(path, true);
        // The target has no journaling while the copy is written; it is switched to DELETE mode at
        // the end.
        copy.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        copy.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        m_db.copyTo(copy);
        copy.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        copy.close();
    } catch (...) {
        copy.close();
        removeWithCompanions(path);
        throw;
    }
}

// Copy first, then close the old file without finishing its action, delete it, and reopen at the
// new path.
void Journal::moveFile(const QString& path)
{
    storeCopy(path);
    const QString from = m_path;
    closeForRemoval();
    removeWithCompanions(from);
    open(path);
}

void Journal::ensureTransaction()
{
    // One BEGIN spans every change recorded until flush or completeCurrent commits.
    if (!m_inTransaction) {
        m_db.exec(QStringLiteral("BEGIN"));
        m_inTransaction = true;
    }
}

void Journal::flush()
{
    if (m_inTransaction) {
        m_inTransaction = false;
        m_db.exec(QStringLiteral("COMMIT"));
    }
}

void Journal::ensureActionRow()
{
    // The action row is written at the first change only, so an action that changes nothing leaves
    // no row.
    if (m_current != 0)
        return;
    m_insertAction->reset();
    m_insertAction->bind(1, now().toString(kTimeFormat));
    m_insertAction->bind(2, m_station);
    m_insertAction->bind(3, m_title.isEmpty() ? kGenericTitle : m_title);
    m_insertAction->bind(4, m_pendingReason);
    m_insertAction->bind(5, static_cast<int>(m_kind));
    m_insertAction->bind(6, QVariant(m_target));
    m_insertAction->step();
    m_current = m_db.lastInsertRowId();
}

void Journal::rowChanged(const Table& table, RowId id, ChangeKind kind, std::vector<FieldChange> fields)
{
    if (!recording())
        return;
    if (m_depth == 0 && !m_implicit && !m_completePending) {
        // A change outside any named action: an action of its own, complete once it is committed.
        resetCurrent();
        m_implicit = true;
        m_kind = ActionKind::Upkeep;
    }
    ensureTransaction();
    ensureActionRow();
    QString key;
    if (kind == ChangeKind::Insert) {
        // The row is not held yet: its key is among the values.
        const TableDef& def = table.def();
        // Tables without a primary key use the row id as the key text.
        if (def.primaryKey.isEmpty()) {
            key = QString::number(id);
        } else {
            // Key fields are joined by 0x1f in primary-key order, using their inserted values; for
            // example, the fields "3" and "12" give "3", then 0x1f, then "12".
            for (const QString& name : def.primaryKey) {
                if (!key.isEmpty())
                    key += QChar(0x1f);
                const int f = def.fieldIndex(name);
                for (const FieldChange& c : fields)
                    if (c.field == f)
                        key += c.after.toString();
            }
        }
    } else {
        key = table.keyText(id);
    }
    m_insertChange->reset();
    m_insertChange->bind(1, QVariant(m_current));
    m_insertChange->bind(2, table.name());
    m_insertChange->bind(3, QVariant(id));
    m_insertChange->bind(4, static_cast<int>(kind));
    m_insertChange->bind(5, key);
    m_insertChange->bind(6, encodeFields(fields));
    m_insertChange->step();
    // m_lastSeq always holds the newest change's seq, which transactionBegun records as the
    // rollback point.
    m_lastSeq = m_db.lastInsertRowId();
}

void Journal::transactionBegun(const Table& table)
{
    if (!recording())
        return;
    // Remembers the last seq before this table's transaction, so rolledBack drops only the changes
    // made after it.
    m_openTables[&table] = m_lastSeq;
}

void Journal::beforeCommit(const Table& table)
{
    if (!recording() || m_openTables.count(&table) == 0)
        return;
    // The record of the changes is stored before the changes are.
    flush();
}

void Journal::afterCommit(const Table& table)
{
    if (!recording() || m_openTables.erase(&table) == 0)
        return;
    // When the last open table finishes, an implicit action or one whose end was deferred is
    // completed.
    if (m_openTables.empty() && (m_implicit || m_completePending))
        completeCurrent();
}

void Journal::rolledBack(const Table& table)
{
    if (!recording())
        return;
    const auto open = m_openTables.find(&table);
    if (open == m_openTables.end())
        return;
    if (m_current != 0) {
        // Only this table's changes recorded since its transaction began are deleted; the changes
        // of other tables stay.
        auto drop = m_db.prepare(QStringLiteral("DELETE FROM changes WHERE action = ? AND tab = ? AND seq > ?"));
        drop.bind(1, QVariant(m_current));
        drop.bind(2, table.name());
        drop.bind(3, QVariant(open->second));
        drop.step();
    }
    m_openTables.erase(open);
    if (m_openTables.empty() && (m_implicit || m_completePending))
        completeCurrent();
}

void Journal::beginAction(const QString& title)
{
    if (!recording())
        return;
    if (m_depth == 0) {
        // An implicit action whose tables have all committed is finished before the new one
        // begins.
        if (m_implicit && m_openTables.empty())
            completeCurrent();
        // If an implicit or deferred action is still waiting for table commits, the new action
        // joins it and its title is not used.
        if (!m_implicit && !m_completePending) {
            resetCurrent();
            m_title = title;
        }
    }
    ++m_depth;
}

void Journal::beginSpecialAction(const QString& title, ActionKind kind, long long target, bool targetUndone)
{
    beginAction(title);
    // Kind and target are set only on an outermost action that starts fresh, not on one that joins
    // a waiting action.
    if (!recording() || m_depth != 1 || m_implicit || m_completePending)
        return;
    m_kind = kind;
    m_target = target;
    m_targetUndone = targetUndone;
}

void Journal::endAction()
{
    if (!recording() || m_depth == 0)
        return;
    if (--m_depth > 0)
        return;
    // With table transactions still open, completion waits for afterCommit or rolledBack.
    if (m_openTables.empty())
        completeCurrent();
    else
        m_completePending = true;
}

void Journal::abandonAction()
{
    if (!recording())
        return;
    // The changes and the action row are deleted; the depth is reset even when no row was written.
    if (m_current != 0) {
        flush();
        auto drop = m_db.prepare(QStringLiteral("DELETE FROM changes WHERE action = ?"));
        drop.bind(1, QVariant(m_current));
        drop.step();
        auto dropAction = m_db.prepare(QStringLiteral("DELETE FROM actions WHERE id = ?"));
        dropAction.bind(1, QVariant(m_current));
        dropAction.step();
    }
    m_depth = 0;
    resetCurrent();
}

void Journal::completeCurrent()
{
    if (m_current != 0) {
        ensureTransaction();
        auto mark = m_db.prepare(QStringLiteral("UPDATE actions SET complete = 1, reason = ? WHERE id = ?"));
        mark.bind(1, m_pendingReason);
        mark.bind(2, QVariant(m_current));
        mark.step();
        // For an undo m_targetUndone is true and sets the target's undone to 1; for a redo it is
        // false and clears it.
        if (m_target != 0 && (m_kind == ActionKind::Undo || m_kind == ActionKind::Redo)) {
            auto undone = m_db.prepare(QStringLiteral("UPDATE actions SET undone = ? WHERE id = ?"));
            undone.bind(1, m_targetUndone ? 1 : 0);
            undone.bind(2, QVariant(m_target));
            undone.step();
        }
        // The completion and the undone mark are committed together with the action's changes.
        flush();
        m_pendingReason.clear();
        resetCurrent();
        // The m_stored callback runs after the commit and after the state has been reset.
        if (m_stored)
            m_stored();
        return;
    }
    resetCurrent();
}

void Journal::resetCurrent()
{
    m_implicit = false;
    m_completePending = false;
    m_current = 0;
    m_title.clear();
    m_kind = ActionKind::Change;
    m_target = 0;
    m_targetUndone = false;
}

std::vector<JournalAction> Journal::actions() const
{
    std::vector<JournalAction> out;
    if (!isOpen())
        return out;
    auto select =
        m_db.prepare(QStringLiteral("SELECT %1 FROM actions WHERE complete = 1 ORDER BY id").arg(kActionColumns));
    while (select.step())
        out.push_back(readAction(select));
    return out;
}

std::optional<JournalAction> Journal::action(long long id) const
{
    if (!isOpen())
        return std::nullopt;
    auto select = m_db.prepare(QStringLiteral("SELECT %1 FROM actions WHERE id = ?").arg(kActionColumns));
    select.bind(1, QVariant(id));
    if (!select.step())
        return std::nullopt;
    return readAction(select);
}

std::vector<JournalChange> Journal::changes(long long action) const
{
    std::vector<JournalChange> out;
    if (!isOpen())
        return out;
    auto select =
        m_db.prepare(QStringLiteral("SELECT %1 FROM changes WHERE action = ? ORDER BY seq").arg(kChangeColumns));
    select.bind(1, QVariant(action));
    while (select.step())
        out.push_back(readChange(select));
    return out;
}

std::map<long long, std::vector<JournalChange>> Journal::allChanges() const
{
    std::map<long long, std::vector<JournalChange>> out;
    if (!isOpen())
        return out;
    auto select = m_db.prepare(QStringLiteral("SELECT %1 FROM changes WHERE action IN (SELECT id FROM actions WHERE "
                                              "complete = 1) ORDER BY seq")
                                   .arg(kChangeColumns));
    while (select.step()) {
        JournalChange c = readChange(select);
        out[c.action].push_back(std::move(c));
    }
    return out;
}

std::vector<long long> Journal::upkeepAfter(long long action) const
{
    std::vector<long long> out;
    if (!isOpen())
        return out;
    auto select =
        m_db.prepare(QStringLiteral("SELECT id, kind FROM actions WHERE id > ? AND complete = 1 ORDER BY id"));
    select.bind(1, QVariant(action));
    // Reading stops at the first action that is not Upkeep, so only the run directly after action
    // is returned.
    while (select.step() && select.columnInt64(1) == static_cast<int>(ActionKind::Upkeep))
        out.push_back(select.columnInt64(0));
    return out;
}

std::vector<long long> Journal::incompleteActions() const
{
    std::vector<long long> out;
    if (!isOpen())
        return out;
    // Newest first, so that repair rolls back later actions before earlier ones.
    auto select = m_db.prepare(QStringLiteral("SELECT id FROM actions WHERE complete = 0 ORDER BY id DESC"));
    while (select.step())
        out.push_back(select.columnInt64(0));
    return out;
}

void Journal::discardAction(long long id)
{
    if (!isOpen())
        return;
    // Pending changes are committed first, so the delete can run in a transaction of its own.
    flush();
    m_db.exec(QStringLiteral("BEGIN"));
    try {
        auto drop = m_db.prepare(QStringLiteral("DELETE FROM changes WHERE action = ?"));
        drop.bind(1, QVariant(id));
        drop.step();
        auto dropAction = m_db.prepare(QStringLiteral("DELETE FROM actions WHERE id = ?"));
        dropAction.bind(1, QVariant(id));
        dropAction.step();
        m_db.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        m_db.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void Journal::setReason(long long action, const QString& reason)
{
    if (!isOpen())
        return;
    // The reason for the action being recorded is held until completeCurrent writes it.
    if (action == m_current) {
        m_pendingReason = reason;
        return;
    }
    auto update = m_db.prepare(QStringLiteral("UPDATE actions SET reason = ? WHERE id = ?"));
    update.bind(1, reason);
    update.bind(2, QVariant(action));
    update.step();
}

std::optional<JournalAction> Journal::latestUndoable() const
{
    if (!isOpen())
        return std::nullopt;
    // Only Change and Restore actions can be undone; the newest one not yet undone is chosen.
    auto select = m_db.prepare(QStringLiteral("SELECT %1 FROM actions WHERE complete = 1 AND kind IN (%2, %3) AND "
                                              "undone = 0 ORDER BY id DESC LIMIT 1")
                                   .arg(kActionColumns)
                                   .arg(static_cast<int>(ActionKind::Change))
                                   .arg(static_cast<int>(ActionKind::Restore)));
    if (!select.step())
        return std::nullopt;
    return readAction(select);
}

std::vector<JournalAction> Journal::undoRun() const
{
    std::vector<JournalAction> run;
    if (!isOpen())
        return run;
    auto select =
        m_db.prepare(QStringLiteral("SELECT %1 FROM actions WHERE complete = 1 ORDER BY id DESC").arg(kActionColumns));
    while (select.step()) {
        run.push_back(readAction(select));
        // The run ends with the newest Change or Restore and everything after it; with no such
        // action, it holds every complete action.
        if (run.back().kind == ActionKind::Change || run.back().kind == ActionKind::Restore)
            break;
    }
    // Reversed so the run reads oldest first, which is the order nextRedo replays it in.
    std::reverse(run.begin(), run.end());
    return run;
}

long long Journal::lastActionId() const
{
    if (!isOpen())
        return 0;
    auto select = m_db.prepare(QStringLiteral("SELECT max(id) FROM actions"));
    return select.step() ? select.columnInt64(0) : 0;
}

} // namespace store
