/*
 * Wraps the SQLite C interface. SqliteDb owns one connection, opened without SQLite's own mutex,
 * and hands out SqliteStatement objects that each own one prepared statement. Result codes are
 * checked, and a failure becomes a StoreError carrying SQLite's message. Values go in as QVariant
 * when bound. They come back either as QVariant or, for bulk reading, in their stored form without
 * a variant.
 */
#include "SqliteDb.h"

#include "StoreError.h"

#include <sqlite3.h>

namespace store {

namespace {

// Never returns. It reads the connection's latest message, or a fixed text when there is no
// connection, and throws it prefixed by what.
[[noreturn]] void fail(sqlite3* db, const QString& what)
{
    const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("keine Verbindung");
    throw StoreError(QStringLiteral("%1: %2").arg(what, detail));
}

// Each connection is used by one thread only, so SQLite's locking of a connection and its
// counting of memory (a process-wide lock on every allocation) are switched off: they cost more
// than reading the values when many rows are loaded or written.
void configureOnce()
{
    // The lambda runs once per process, however many connections are opened.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); // refused harmlessly when SQLite is already running
        return true;
    }();
    (void)configured;
}

} // namespace

SqliteDb::~SqliteDb()
{
    close();
}

void SqliteDb::open(const QString& path, bool create)
{
    // Opening again first closes the current connection, so one object never holds two.
    close();
    configureOnce();
    // NOMUTEX turns off the connection's locking, since each connection serves one thread. CREATE
    // is added only when asked, so without it opening a missing file fails.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may hand back a handle even on failure, so its message is read before close()
        // frees it.
        const QString detail = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
        close();
        throw StoreError(QStringLiteral("Datei %1 kann nicht geöffnet werden: %2").arg(path, detail));
    }
    // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(m_db, 2000);
}

void SqliteDb::close()
{
    if (m_db) {
        // close_v2 does not fail when statements are still unfinalized; the connection goes once
        // they are finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void SqliteDb::exec(const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString detail = message ? QString::fromUtf8(message) : QString();
        sqlite3_free(message);
        throw StoreError(QStringLiteral("%1: %2").arg(sql.left(60), detail));
    }
}

SqliteStatement SqliteDb::prepare(const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        fail(m_db, sql.left(60));
    return SqliteStatement(m_db, stmt);
}

long long SqliteDb::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

void SqliteDb::copyTo(SqliteDb& target)
{
    sqlite3_backup* backup = sqlite3_backup_init(target.m_db, "main", m_db, "main");
    if (!backup)
        fail(target.m_db, QStringLiteral("Kopie der Datenbank"));
    // -1 copies every page in one step.
    const int rc = sqlite3_backup_step(backup, -1);
    // Finished even after a failed step; the step's code is judged afterwards.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw StoreError(QStringLiteral("Kopie der Datenbank: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

bool SqliteDb::fileMoved() const
{
    int moved = 0;
    if (!m_db || sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return false;
    return moved != 0;
}

void SqliteDb::keepLogAtClose()
{
    if (m_db)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

QString SqliteDb::errorText() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
}

SqliteStatement::~SqliteStatement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_db(other.m_db)
    , m_stmt(other.m_stmt)
{
    // Leaves other with no handle, so only one destructor finalizes the statement.
    other.m_stmt = nullptr;
}

namespace {

// A short text in UTF-8 without a heap copy; false for a long one or one with surrogate pairs,
// which go through QString::toUtf8.
bool shortUtf8(const QString& text, char (&out)[192], int& bytes)
{
    // At most 64 UTF-16 units of at most three bytes each: 64 × 3 = 192, the size of out.
    if (text.size() > 64)
        return false;
    int n = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // One byte for ASCII, two below U+0800, three for the rest of the Basic Multilingual
        // Plane; for example, 'ä' (U+00E4) becomes 0xC3 0xA4.
        if (u < 0x80) {
            out[n++] = static_cast<char>(u);
        } else if (u < 0x800) {
            out[n++] = static_cast<char>(0xc0 | (u >> 6));
            out[n++] = static_cast<char>(0x80 | (u & 0x3f));
        } else if (!c.isSurrogate()) {
            out[n++] = static_cast<char>(0xe0 | (u >> 12));
            out[n++] = static_cast<char>(0x80 | ((u >> 6) & 0x3f));
            out[n++] = static_cast<char>(0x80 | (u & 0x3f));
        } else {
            // A surrogate half would need its pair joined into a four-byte sequence, so the
            // general path takes the text.
            return false;
        }
    }
    bytes = n;
    return true;
}

} // namespace

void SqliteStatement::bind(int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    // An invalid or null variant binds SQL NULL, the stored form of an empty field.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            // A flag is stored as the integer 0 or 1.
            rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
            // The int is read straight from the variant's storage, without a conversion.
            rc = sqlite3_bind_int64(m_stmt, index, *static_cast<const int*>(value.constData()));
            break;
        case QMetaType::LongLong:
        case QMetaType::Short:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const auto* bytes = static_cast<const QByteArray*>(value.constData());
            rc =
                sqlite3_bind_blob(m_stmt, index, bytes->constData(), static_cast<int>(bytes->size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString: {
            // Stored texts are short: converted on the stack and copied once, by SQLite.
            char utf8[192];
            int bytes = 0;
            if (shortUtf8(*static_cast<const QString*>(value.constData()), utf8, bytes)) {
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which the stack buffer needs
                // because it ends with this case.
                rc = sqlite3_bind_text(m_stmt, index, utf8, bytes, SQLITE_TRANSIENT);
                break;
            }
            // A long text, or one with surrogates, falls through to the general conversion.
            [[fallthrough]];
        }
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(m_db, QStringLiteral("bind"));
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any other code throws; fail never returns, so the function ends in no other way.
    fail(m_db, QString::fromUtf8(sqlite3_sql(m_stmt)).left(60));
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    // After reset every parameter is NULL again, so a caller must bind each one anew before
    // stepping.
    sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QVariant SqliteStatement::column(int index) const
{
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, index));
    default:
        // Text and blob both come back as a QString read as UTF-8.
        return QVariant(columnText(index));
    }
}

QByteArray SqliteStatement::columnBlob(int index) const
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, index));
    const int bytes = sqlite3_column_bytes(m_stmt, index);
    return data ? QByteArray(data, bytes) : QByteArray();
}

QString SqliteStatement::columnText(int index) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    // The length is asked for after the text, so it counts the bytes of the UTF-8 form.
    const int bytes = sqlite3_column_bytes(m_stmt, index);
    return text ? QString::fromUtf8(text, bytes) : QString();
}

SqliteStatement::ColumnType SqliteStatement::columnType(int index) const
{
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return ColumnType::Integer;
    case SQLITE_FLOAT:
        return ColumnType::Float;
    case SQLITE_TEXT:
        return ColumnType::Text;
    case SQLITE_BLOB:
        return ColumnType::Blob;
    default:
        return ColumnType::Null;
    }
}

long long SqliteStatement::columnInt64(int index) const
{
    return sqlite3_column_int64(m_stmt, index);
}

double SqliteStatement::columnDouble(int index) const
{
    return sqlite3_column_double(m_stmt, index);
}

std::string_view SqliteStatement::columnUtf8(int index) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    const int bytes = sqlite3_column_bytes(m_stmt, index);
    // The view points into SQLite's buffer for the current row, so it stays valid only until the
    // next step or reset.
    return text ? std::string_view(text, static_cast<size_t>(bytes)) : std::string_view();
}

} // namespace store
