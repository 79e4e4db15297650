#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class SqliteStatement;

// A thin owner of one SQLite connection. Every failure throws StoreError.
class SqliteDb {
public:
    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    void open(const QString& path, bool create);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    void exec(const QString& sql);
    SqliteStatement prepare(const QString& sql);
    long long lastInsertRowId() const;
    QString errorText() const;

    // Copies the whole database of this connection over the one of target, in one step; what this
    // connection has committed is copied, whether it is in the file or still in its log.
    void copyTo(SqliteDb& target);
    // True when the file this connection has open is no longer the file at its path (deleted,
    // renamed or replaced since it was opened). Where the system cannot tell, false.
    bool fileMoved() const;
    // Closing leaves a write-ahead log as it is instead of folding it into the file: for a file
    // that is deleted next. A crash before the delete loses nothing, the log is played back.
    void keepLogAtClose();

private:
    sqlite3* m_db = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt)
        : m_db(db)
        , m_stmt(stmt)
    {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement& operator=(SqliteStatement&&) = delete;

    void bind(int index, const QVariant& value); // 1-based
    bool step();                                 // true while a row is available
    void reset();
    int columnCount() const;
    QVariant column(int index) const; // 0-based
    QString columnText(int index) const;
    QByteArray columnBlob(int index) const;
    // A column's value in its stored form, for reading many rows without a variant per value.
    enum class ColumnType { Integer, Float, Text, Blob, Null };
    ColumnType columnType(int index) const;
    long long columnInt64(int index) const;
    double columnDouble(int index) const;
    std::string_view columnUtf8(int index) const; // valid until the next step

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
};

} // namespace store
