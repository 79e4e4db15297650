#pragma once

#include "RowStore.h"
#include "SqliteDb.h"
#include "TableDef.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace store {

using RowId = long long;

// The working file of one table: an SQLite database holding this one table, with a write-ahead log
// and the table's keys while it is open. It knows how a file is made, checked, opened, closed,
// copied and moved; the rows held in memory and the transactions are the table's (see Table).
class TableFile {
public:
    explicit TableFile(const TableDef& def);
    ~TableFile();
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    bool isOpen() const { return m_db.isOpen(); }
    const QString& path() const { return m_path; }
    SqliteDb& db() { return m_db; }

    // Each of these opens a file with its log but leaves the keys and the flushing to setUp(), so
    // that the owner can read the rows first; on failure the file is closed again.
    // create: a new file holding the table without rows (an existing file of that name is replaced).
    void create(const QString& path);
    // open: an existing file as it is, then checkTable: the file switched to its log and checked to
    // hold this table with these fields (on failure the owner abandons it).
    void open(const QString& path);
    void checkTable();
    // attach: a file that holds rowCount rows of this table, which are not read again.
    void attach(const QString& path, int rowCount);

    // Reads every row of the open file into store, in row id order: starting(rows) is called with
    // their number before the first, added(id, slot) for each before the next is read.
    void readRows(RowStore& store, const std::function<void(size_t)>& starting,
                  const std::function<void(RowId, int)>& added);
    // Writes the rows of store (slot -1 for none) under their ids into the file, as they are.
    void writeRows(const RowStore& store, const std::vector<std::pair<RowId, int>>& rows);

    // Builds the missing keys and from then on flushes what the log folds into the file.
    void setUp();
    void setUpKeys();
    void dropKeys();
    bool hasKeys() const;

    // Drops the keys and closes the file as a plain database, complete in one file.
    void detach();
    // Closes the file as it is, keys and log included: for a file that is deleted or left behind.
    void closeKeepingLog();
    // Closes the file without any more work, for a file that could not be set up.
    void abandon();

    // Writes a copy of the open file to path (replacing whatever is there) as a stored file is: a
    // plain database without keys, complete in one file. The open file stays as it is.
    void storeCopy(const QString& path);
    // Writes a copy of the open file with its keys and its log folded in to path (replacing
    // whatever is there), to go on with there.
    void copyWithKeys(const QString& path);
    // True when the open file is no longer the one at its path: deleted or replaced (it or its
    // log) behind the program's back.
    bool replaced() const;

private:
    void openChecked(const QString& path);
    void useWriteAheadLog();
    void dropKeysIn(SqliteDb& db) const;
    QString insertWithIdSql() const;

    const TableDef& m_def;
    SqliteDb m_db;
    QString m_path;
};

} // namespace store
