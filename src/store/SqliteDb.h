#pragma once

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
