#include "TableFile.h"

#include "StoreError.h"
#include "Table.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <string_view>

namespace store {

namespace {

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

void removeWithCompanions(const QString& path)
{
    for (const char* companion : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QString::fromLatin1(companion));
}

QString primaryIndexName(const TableDef& def)
{
    return def.name + QStringLiteral("_PK");
}

void requireFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw StoreError(QStringLiteral("Die Datei %1 fehlt oder ist keine gewöhnliche Datei").arg(path));
}

// Values read from a table file mostly have the field's type already; only the others go the
// long way through the full normalisation.
QVariant fromFile(const FieldDef& field, QVariant value)
{
    switch (field.type) {
    case FieldType::Text:
        if (value.typeId() == QMetaType::QString) {
            const qsizetype size = value.toString().size();
            if (size > 0 && size <= field.width)
                return value;
        }
        break;
    case FieldType::Int16:
        if (value.typeId() == QMetaType::LongLong) {
            const long long n = value.toLongLong();
            if (n >= -32768 && n <= 32767)
                return QVariant(static_cast<int>(n));
        }
        break;
    case FieldType::Bool:
        if (value.typeId() == QMetaType::LongLong)
            return QVariant(value.toLongLong() != 0);
        break;
    case FieldType::Float:
        if (value.typeId() == QMetaType::Double)
            return value;
        break;
    }
    return normalizeValue(field, value);
}

// Puts column `column` of the current row into field i of slot when the value has its field's
// type (a text within the field's width, a whole number in range, a real); false otherwise.
bool readDirect(SqliteStatement& select, int column, const FieldDef& field, RowStore& store, int slot, int i)
{
    using Type = SqliteStatement::ColumnType;
    const Type type = select.columnType(column);
    switch (field.type) {
    case FieldType::Text:
        if (type == Type::Text) {
            const std::string_view utf8 = select.columnUtf8(column);
            // A text of n bytes has at most n characters.
            if (!utf8.empty() && utf8.size() <= static_cast<size_t>(field.width)) {
                store.setUtf8(slot, i, utf8);
                return true;
            }
        }
        return false;
    case FieldType::Int16:
        if (type == Type::Integer) {
            const long long number = select.columnInt64(column);
            if (number >= -32768 && number <= 32767) {
                store.setInteger(slot, i, static_cast<int>(number));
                return true;
            }
        }
        return false;
    case FieldType::Bool:
        if (type == Type::Integer) {
            store.setInteger(slot, i, select.columnInt64(column) != 0 ? 1 : 0);
            return true;
        }
        return false;
    case FieldType::Float:
        if (type == Type::Float) {
            store.setReal(slot, i, select.columnDouble(column));
            return true;
        }
        return false;
    }
    return false;
}

} // namespace

TableFile::TableFile(const TableDef& def)
    : m_def(def)
{}

TableFile::~TableFile()
{
    m_db.close();
}

void TableFile::create(const QString& path)
{
    removeWithCompanions(path);
    m_db.open(path, true);
    try {
        useWriteAheadLog();
        QStringList columns;
        for (const FieldDef& field : m_def.fields)
            columns << quoted(field.name) + QLatin1Char(' ') + field.declaredType();
        m_db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(m_def.name), columns.join(QStringLiteral(", "))));
    } catch (...) {
        abandon();
        throw;
    }
    m_path = path;
}

void TableFile::open(const QString& path)
{
    requireFile(path);
    m_db.open(path, false);
    m_path = path;
}

void TableFile::checkTable()
{
    useWriteAheadLog();
    // The file must hold this table with every field; a foreign or damaged file is refused here.
    auto info = m_db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(m_def.name)));
    QHash<QString, QString> declared;
    while (info.step())
        declared.insert(info.columnText(1).toUpper(), info.columnText(2).toUpper());
    if (declared.isEmpty())
        throw FormatError(QStringLiteral("Die Datei %1 enthält keine Tabelle %2").arg(m_path, m_def.name));
    for (const FieldDef& field : m_def.fields) {
        const auto it = declared.constFind(field.name.toUpper());
        if (it == declared.constEnd() || *it != field.declaredType().toUpper())
            throw FormatError(
                QStringLiteral("Die Tabelle %1 in %2 hat kein passendes Feld %3").arg(m_def.name, m_path, field.name));
    }
}

void TableFile::attach(const QString& path, int rowCount)
{
    openChecked(path);
    try {
        auto count = m_db.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(m_def.name)));
        if (!count.step() || count.column(0).toLongLong() != static_cast<long long>(rowCount))
            throw StoreError(QStringLiteral("Die Datei %1 passt nicht zur Tabelle %2").arg(path, m_def.name));
    } catch (...) {
        abandon();
        throw;
    }
    m_path = path;
}

void TableFile::openChecked(const QString& path)
{
    requireFile(path);
    m_db.open(path, false);
    try {
        useWriteAheadLog();
    } catch (...) {
        abandon();
        throw;
    }
}

void TableFile::readRows(RowStore& store, const std::function<void(size_t)>& starting,
                         const std::function<void(RowId, int)>& added)
{
    QStringList columns;
    for (const FieldDef& field : m_def.fields)
        columns << quoted(field.name);
    auto select = m_db.prepare(
        QStringLiteral("SELECT rowid, %1 FROM %2").arg(columns.join(QStringLiteral(", ")), quoted(m_def.name)));
    {
        auto count = m_db.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(m_def.name)));
        const auto rows = count.step() ? static_cast<size_t>(std::max(0LL, count.columnInt64(0))) : 0;
        starting(rows);
        store.prepare(rows);
    }
    const int n = m_def.fieldCount();
    while (select.step()) {
        const int slot = store.add();
        for (int i = 0; i < n; ++i) {
            const FieldDef& field = m_def.fields[static_cast<size_t>(i)];
            if (select.columnType(i + 1) == SqliteStatement::ColumnType::Null)
                continue;
            // Anything not of its field's type goes the long way through the full normalisation.
            if (!readDirect(select, i + 1, field, store, slot, i))
                store.set(slot, i, fromFile(field, select.column(i + 1)));
        }
        // A table scan delivers the rows in row id order.
        added(select.columnInt64(0), slot);
    }
    store.finishReading();
}

QString TableFile::insertWithIdSql() const
{
    QStringList columns{QStringLiteral("rowid")};
    QStringList marks{QStringLiteral("?")};
    for (const FieldDef& field : m_def.fields) {
        columns << quoted(field.name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoted(m_def.name), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

void TableFile::writeRows(const RowStore& store, const std::vector<std::pair<RowId, int>>& rows)
{
    auto insert = m_db.prepare(insertWithIdSql());
    for (const auto& [id, slot] : rows) {
        if (slot < 0)
            continue;
        insert.reset();
        insert.bind(1, QVariant::fromValue(id));
        for (int i = 0; i < m_def.fieldCount(); ++i)
            insert.bind(i + 2, store.value(slot, i));
        insert.step();
    }
}

void TableFile::useWriteAheadLog()
{
    // Every store is written through at once. With a write-ahead log a store needs no flush to
    // disk, yet a killed process loses nothing that was stored: the log is played back at the
    // next open. Until the table is set up (setUp) nothing is flushed at all: switching a file to
    // the log and building its keys store nothing that a crash could take away, the rows are
    // those of the file as it was.
    m_db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    m_db.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // A save copies the file with its log and leaves the log as it is: the log is folded into the
    // file once it holds 1000 pages (SQLite's default; a scoring run of a large regatta folds its
    // results file a few times, and ten times the limit saved no measurable CPU), and a log that
    // one large change made longer is cut back to that size at the next fold.
    m_db.exec(QStringLiteral("PRAGMA wal_autocheckpoint=1000"));
    m_db.exec(QStringLiteral("PRAGMA journal_size_limit=4194304"));
}

void TableFile::setUp()
{
    setUpKeys();
    // The log is flushed whenever it is folded into the file, the file after that.
    m_db.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

void TableFile::setUpKeys()
{
    if (!m_def.primaryKey.isEmpty()) {
        QStringList columns;
        for (const QString& field : m_def.primaryKey)
            columns << quoted(field);
        m_db.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                      .arg(quoted(primaryIndexName(m_def)), quoted(m_def.name), columns.join(QStringLiteral(", "))));
    }
    for (const IndexDef& index : m_def.indexes)
        m_db.exec(
            QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                .arg(quoted(m_def.name + QLatin1Char('_') + index.name), quoted(m_def.name), quoted(index.field)));
}

void TableFile::dropKeys()
{
    dropKeysIn(m_db);
}

void TableFile::dropKeysIn(SqliteDb& db) const
{
    for (const IndexDef& index : m_def.indexes)
        db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoted(m_def.name + QLatin1Char('_') + index.name)));
    if (!m_def.primaryKey.isEmpty())
        db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoted(primaryIndexName(m_def))));
}

bool TableFile::hasKeys() const
{
    if (!isOpen() || m_def.primaryKey.isEmpty())
        return false;
    auto& db = const_cast<SqliteDb&>(m_db);
    auto query = db.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"));
    query.bind(1, primaryIndexName(m_def));
    return query.step() && query.column(0).toLongLong() > 0;
}

void TableFile::detach()
{
    dropKeys();
    // A closed table file is a plain database again, complete in one file, ready to be copied.
    // Should another connection hold the file, closing the last one still folds the log in.
    try {
        m_db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    } catch (const StoreError&) {
    }
    abandon();
}

void TableFile::closeKeepingLog()
{
    m_db.keepLogAtClose();
    abandon();
}

void TableFile::abandon()
{
    m_db.close();
    m_path.clear();
}

void TableFile::storeCopy(const QString& path)
{
    removeWithCompanions(path);
    SqliteDb copy;
    try {
        copy.open(path, true);
        // Nothing uses the copy before it is complete: it needs no journal, and the caller flushes
        // it to disk once.
        copy.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        copy.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        // Page by page, from the file and its log as they are: nothing is folded or flushed in the
        // working file. (Folding the log and copying the file costs the same CPU but flushes the
        // working file; VACUUM INTO builds the keys again and makes a save three times as costly.)
        m_db.copyTo(copy);
        // The copy comes marked for a write-ahead log as its source is; a stored file is a plain
        // database again, in one file, without keys.
        copy.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        copy.exec(QStringLiteral("BEGIN"));
        dropKeysIn(copy);
        copy.exec(QStringLiteral("COMMIT"));
        copy.close();
    } catch (...) {
        copy.close();
        removeWithCompanions(path);
        throw;
    }
}

void TableFile::copyWithKeys(const QString& path)
{
    removeWithCompanions(path);
    try {
        SqliteDb copy;
        copy.open(path, true);
        copy.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        m_db.copyTo(copy);
        copy.close();
    } catch (...) {
        removeWithCompanions(path);
        throw;
    }
}

bool TableFile::replaced() const
{
    if (!isOpen())
        return false;
    if (m_db.fileMoved() || !QFileInfo(m_path).isFile())
        return true;
    auto& db = const_cast<SqliteDb&>(m_db);
    auto mode = db.prepare(QStringLiteral("PRAGMA journal_mode"));
    return mode.step() && mode.columnText(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0 &&
           !QFileInfo(m_path + QStringLiteral("-wal")).isFile();
}

} // namespace store
