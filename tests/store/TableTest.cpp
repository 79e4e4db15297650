/*
 * Exercises Table on real SQLite files built from the schema definitions. Inserts, updates and
 * removes must reach the file at once, so a second Table opening the same path sees them without a
 * close. The tests follow key lookups through findKey, rows by id, transactions left without
 * commit, and stored copies. They also cover moved and rebuilt files, refused or foreign files,
 * and detection of a file replaced underneath. The helpers open their own sqlite3 connections, so
 * index counts and journal mode are read from the file itself rather than through Table.
 */
#include "store/Table.h"

#include "store/Schema.h"
#include "store/StoreError.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <vector>

using namespace store;

namespace {

// Only the first three fields are set. Field 0 and the race number form the key passed to findKey
// in these tests. The same race number also goes into field 2, so the "wf" order sorts rows by
// race.
Row ergebRow(const QString& key, int race)
{
    Row row(schema::ergeb().fieldCount());
    row[0] = key;
    row[1] = race;
    row[2] = race;
    return row;
}

// Counts indexes in sqlite_master through a separate connection, so the number reflects the file
// on disk rather than anything the Table keeps in memory.
int indexCount(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='index'", -1, &stmt, nullptr);
    sqlite3_step(stmt);
    const int n = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}

} // namespace

TEST(Table, WritesEveryChangeThroughAndReadsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("E.db"));
    {
        Table table(schema::ergeb());
        table.create(path);
        const RowId a = table.insert(ergebRow(QStringLiteral("A"), 1));
        table.insert(ergebRow(QStringLiteral("A"), 2));
        // Works on a copy of the stored row, changes field 5 and hands the whole row back to
        // update.
        Row changed = *table.row(a);
        changed[5] = QStringLiteral("3");
        table.update(a, changed);
        // The row to remove is looked up by its key (A, race 2), so the key index must be current
        // after the earlier update.
        table.remove(*table.findKey({QStringLiteral("A"), 2}));
        // No close: what is stored must already be in the file.
        Table reader(schema::ergeb());
        reader.open(path);
        // One row is left: both the removal of A/2 and the update of A/1 reached the file.
        ASSERT_EQ(reader.rowCount(), 1);
        EXPECT_EQ(reader.rows().begin()->second[5].toString(), QStringLiteral("3"));
        reader.close();
    }
}

// An update writes only the fields that changed; whatever the mix, the file must end up with
// every value and the key index must follow a changed key.
TEST(Table, UpdatesOfSomeFieldsKeysAndNothingReachTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("E.db"));
    Table table(schema::ergeb());
    table.create(path);
    const RowId a = table.insert(ergebRow(QStringLiteral("A"), 1));
    const RowId b = table.insert(ergebRow(QStringLiteral("B"), 1));
    // Copies the current row, overwrites only the listed fields and updates. An empty list leaves
    // the row exactly as stored.
    const auto change = [&](RowId id, std::initializer_list<std::pair<int, QVariant>> values) {
        Row row = *table.row(id);
        for (const auto& [field, value] : values)
            row[static_cast<size_t>(field)] = value;
        table.update(id, row);
    };
    change(a, {{5, QStringLiteral("3")}});
    change(a, {{5, QStringLiteral("4")}, {13, QStringLiteral("4,0 ")}});
    // An emptied field must come back from the file as an invalid QVariant, not as an empty
    // string.
    change(a, {{5, QVariant()}});                          // emptied
    // Changing the key fields of b must move b in the key index, so B/1 no longer finds anything
    // and C/2 finds b.
    change(b, {{0, QStringLiteral("C")}, {1, 2}, {2, 2}}); // a new key
    change(b, {{13, QStringLiteral("1,0 ")}});             // same fields as before, other row
    change(a, {});                                         // nothing changed

    EXPECT_FALSE(table.findKey({QStringLiteral("B"), 1}));
    EXPECT_EQ(table.findKey({QStringLiteral("C"), 2}), b);
    // Key values of other types are read as the fields would store them.
    EXPECT_EQ(table.findKey({QStringLiteral("C"), QStringLiteral(" 2")}), b);
    // The race given as the double 1.0 must still find the row stored with the integer 1.
    EXPECT_EQ(table.findKey({QStringLiteral("A"), 1.0}), a);
    const QString fullWidth = QStringLiteral("00      1234GER&&&0100"); // as wide as the field
    const RowId c = table.insert(ergebRow(fullWidth, 1));
    // The overlong key is read as the field would store it, cut to the field's width, so the extra
    // text still finds c.
    EXPECT_EQ(table.findKey({fullWidth + QStringLiteral("zu lang"), 1}), c);

    Table reader(schema::ergeb());
    reader.open(path);
    // Three rows: A, C (formerly B) and the full-width key.
    ASSERT_EQ(reader.rowCount(), 3);
    const Row& readA = *reader.row(*reader.findKey({QStringLiteral("A"), 1}));
    EXPECT_FALSE(readA[5].isValid());
    EXPECT_EQ(readA[13].toString(), QStringLiteral("4,0 "));
    const Row& readB = *reader.row(*reader.findKey({QStringLiteral("C"), 2}));
    EXPECT_EQ(readB[2].toInt(), 2);
    EXPECT_EQ(readB[13].toString(), QStringLiteral("1,0 "));
    reader.close();
}

TEST(Table, KeysExistOnlyWhileOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("S.db"));
    Table table(schema::segler());
    table.create(path);
    EXPECT_TRUE(table.hasKeys());
    EXPECT_EQ(indexCount(path), 7); // primary key and six secondary indexes
    table.close();
    // Closing removes every index from the file; reopening builds all seven again.
    EXPECT_EQ(indexCount(path), 0);
    table.open(path);
    EXPECT_EQ(indexCount(path), 7);
}

// The key index after many inserts, deletes and key changes (freed places reused, the index grown
// and rebuilt), in memory and after reading the file again: every key finds its row, no other.
TEST(Table, FindsEveryKeyAfterManyChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("E.db"));
    Table table(schema::ergeb());
    table.create(path);
    std::map<std::pair<QString, int>, RowId> expected;
    // 600 keys whose race cycles through 1 to 15, so i = 16 gets race 2.
    for (int i = 0; i < 600; ++i) {
        const QString key = QStringLiteral("K%1").arg(i);
        expected[{key, i % 15 + 1}] = table.insert(ergebRow(key, i % 15 + 1));
    }
    // Removes every even i, which leaves 300 rows and frees their places.
    for (int i = 0; i < 600; i += 2) {
        const std::pair<QString, int> key{QStringLiteral("K%1").arg(i), i % 15 + 1};
        table.remove(expected.at(key));
        expected.erase(key);
    }
    // Moves i = 1, 5, 9, … (150 rows) to "M" keys under the same ids, so the index must drop the
    // old keys and take the new ones.
    for (int i = 1; i < 600; i += 4) {
        const std::pair<QString, int> old{QStringLiteral("K%1").arg(i), i % 15 + 1};
        const RowId id = expected.at(old);
        Row moved = *table.row(id);
        moved[0] = QStringLiteral("M%1").arg(i);
        table.update(id, moved);
        expected.erase(old);
        expected[{moved[0].toString(), old.second}] = id;
    }
    // 300 more rows with race 7 can fill freed places and grow the index. That makes 600 expected
    // rows in all.
    for (int i = 0; i < 300; ++i) {
        const QString key = QStringLiteral("N%1").arg(i);
        expected[{key, 7}] = table.insert(ergebRow(key, 7));
    }
    const auto check = [&](const Table& t) {
        ASSERT_EQ(t.rowCount(), static_cast<int>(expected.size()));
        for (const auto& [key, id] : expected)
            EXPECT_EQ(t.findKey({key.first, key.second}), id) << key.first.toStdString();
        for (int i = 0; i < 600; i += 2)
            EXPECT_FALSE(t.findKey({QStringLiteral("K%1").arg(i), i % 15 + 1}));
        for (int i = 1; i < 600; i += 4)
            EXPECT_FALSE(t.findKey({QStringLiteral("K%1").arg(i), i % 15 + 1}));
        // N1 exists only with race 7, so race 8 must find nothing.
        EXPECT_FALSE(t.findKey({QStringLiteral("N1"), 8}));
    };
    check(table);
    // i = 1 was moved to "M1" with race 1 % 15 + 1 = 2, so inserting (M1, 2) again must throw.
    EXPECT_THROW(table.insert(ergebRow(QStringLiteral("M1"), 2)), StoreError);
    table.close();
    // A fresh Table reading the closed file must rebuild an index that gives the same answers.
    Table reader(schema::ergeb());
    reader.open(path);
    check(reader);
}

// Rows by id and the walk in id order stay right through deletes in the middle and at the end
// (an id SQLite hands out again), a rebuild and a rollback.
TEST(Table, FindsEveryRowByIdAfterManyChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("E.db"));
    Table table(schema::ergeb());
    table.create(path);
    std::vector<RowId> ids;
    for (int i = 0; i < 400; ++i)
        ids.push_back(table.insert(ergebRow(QStringLiteral("K%1").arg(i), 1)));
    // Removes i = 1, 4, …, 397, which leaves gaps in the middle of the ids.
    for (int i = 1; i < 400; i += 3)
        table.remove(ids[static_cast<size_t>(i)]);
    // Removing the two highest ids lets SQLite hand one of them out again to "again", which row
    // lookup must map to the new row.
    table.remove(ids.back());
    table.remove(ids[ids.size() - 2]);
    const RowId again = table.insert(ergebRow(QStringLiteral("Z"), 1));
    const RowId later = table.insert(ergebRow(QStringLiteral("Y"), 1));
    // The walk through forEachId must match the order of rows(), and row(id) must return the very
    // Row held in rows(). Id 0 and one past the last id give nullptr.
    const auto check = [](const Table& t) {
        std::vector<RowId> walked;
        t.forEachId([&](RowId id) { walked.push_back(id); });
        std::vector<RowId> expected;
        for (const auto& [id, row] : t.rows()) {
            expected.push_back(id);
            EXPECT_EQ(t.row(id), &row) << id;
            EXPECT_EQ(t.value(id, 0), row[0]) << id;
        }
        EXPECT_EQ(walked, expected);
        EXPECT_EQ(t.rowCount(), static_cast<int>(expected.size()));
        EXPECT_EQ(t.row(0), nullptr);
        EXPECT_EQ(t.row(expected.back() + 1), nullptr);
    };
    check(table);
    EXPECT_EQ((*table.row(again))[0].toString(), QStringLiteral("Z"));
    EXPECT_EQ((*table.row(later))[0].toString(), QStringLiteral("Y"));
    for (int i = 1; i < 397; i += 3)
        EXPECT_EQ(table.row(ids[static_cast<size_t>(i)]), nullptr) << i;
    {
        // The transaction is left without commit. On scope exit the removal of "later" and the
        // insert of X are undone in memory, so check still holds and "later" reads "Y" again.
        Transaction tx({&table});
        table.remove(later);
        table.insert(ergebRow(QStringLiteral("X"), 1));
    }
    check(table);
    EXPECT_EQ((*table.row(later))[0].toString(), QStringLiteral("Y"));
    // After detach the file is deleted. rebuild writes the in-memory rows to a new file at the
    // same path, keeping their ids.
    table.detach();
    QFile::remove(path);
    table.rebuild(path);
    check(table);
    EXPECT_EQ((*table.row(again))[0].toString(), QStringLiteral("Z"));
}

// A table whose file went away while it was detached writes its rows to a new file; the keys
// still find their rows and still refuse a duplicate.
TEST(Table, RebuiltTableKeepsItsKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("E.db"));
    Table table(schema::ergeb());
    table.create(path);
    const RowId a = table.insert(ergebRow(QStringLiteral("A"), 1));
    const RowId b = table.insert(ergebRow(QStringLiteral("B"), 2));
    // The rows live only in memory between detach and rebuild; the rebuilt file must take over
    // both the rows and their key index.
    table.detach();
    QFile::remove(path);
    table.rebuild(path);
    EXPECT_EQ(table.findKey({QStringLiteral("A"), 1}), a);
    EXPECT_EQ(table.findKey({QStringLiteral("B"), 2}), b);
    EXPECT_FALSE(table.findKey({QStringLiteral("A"), 2}));
    // The duplicate is still refused after the rebuild, so uniqueness of the key survives it.
    EXPECT_THROW(table.insert(ergebRow(QStringLiteral("B"), 2)), StoreError);
    Row moved = *table.row(a);
    moved[0] = QStringLiteral("C");
    // A key change after the rebuild must move the index entry from A/1 to C/1.
    table.update(a, moved);
    EXPECT_EQ(table.findKey({QStringLiteral("C"), 1}), a);
    EXPECT_FALSE(table.findKey({QStringLiteral("A"), 1}));
}

TEST(Table, RefusesADuplicateKeyAndKeepsTheRows)
{
    QTemporaryDir dir;
    Table table(schema::ergeb());
    table.create(dir.filePath(QStringLiteral("E.db")));
    table.insert(ergebRow(QStringLiteral("A"), 1));
    // A second (A, 1) is refused with StoreError, and the first row stays.
    EXPECT_THROW(table.insert(ergebRow(QStringLiteral("A"), 1)), StoreError);
    const RowId b = table.insert(ergebRow(QStringLiteral("a"), 1)); // keys are case-sensitive
    Row moved = *table.row(b);
    moved[0] = QStringLiteral("A");
    // Moving b onto the existing key A throws, and b keeps "a" in memory, so the row count stays
    // at 2.
    EXPECT_THROW(table.update(b, moved), StoreError);
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.row(b)->at(0).toString(), QStringLiteral("a"));
}

TEST(Table, NormalisesValuesToTheField)
{
    const auto& def = schema::segler();
    const FieldDef& snr = def.fields[def.fieldIndex(QStringLiteral("SNr"))];
    const FieldDef& lnr = def.fields[def.fieldIndex(QStringLiteral("LNr"))];
    const FieldDef& ilc = def.fields[def.fieldIndex(QStringLiteral("ILC"))];
    const FieldDef& check = def.fields[def.fieldIndex(QStringLiteral("CheckIn"))];
    // A fourteen-character sail number is cut to its first ten characters.
    EXPECT_EQ(normalizeValue(snr, QStringLiteral("12345678901234")).toString(), QStringLiteral("1234567890"));
    // A null string becomes an invalid QVariant, the empty value.
    EXPECT_FALSE(normalizeValue(snr, QString()).isValid());
    // " 17" in a number field is read as the integer 17.
    EXPECT_EQ(normalizeValue(lnr, QStringLiteral(" 17")).toInt(), 17);
    // 40000 does not fit the field, and "x" is not a number; both throw rather than being stored.
    EXPECT_THROW(normalizeValue(lnr, 40000), StoreError);
    EXPECT_THROW(normalizeValue(lnr, QStringLiteral("x")), StoreError);
    // A comma decimal separator is accepted, while a second comma is refused.
    EXPECT_DOUBLE_EQ(normalizeValue(ilc, QStringLiteral("0,9876")).toDouble(), 0.9876);
    EXPECT_THROW(normalizeValue(ilc, QStringLiteral("0,9,8")), StoreError);
    // "J" in the CheckIn field reads as true.
    EXPECT_TRUE(normalizeValue(check, QStringLiteral("J")).toBool());
}

TEST(Table, RefusesForeignTruncatedAndMissingFiles)
{
    QTemporaryDir dir;
    // A table file of another table.
    const QString klassen = dir.filePath(QStringLiteral("K.db"));
    {
        // A valid database, but one made from the klassen schema, so opening it as ergeb must
        // fail.
        Table other(schema::klassen());
        other.create(klassen);
        other.close();
    }
    // A file that is no database at all.
    const QString garbage = dir.filePath(QStringLiteral("G.db"));
    {
        // 3000 bytes of 'x', which is no SQLite header at all.
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, 'x'));
    }
    // A real table file cut off in the middle.
    const QString cut = dir.filePath(QStringLiteral("T.db"));
    {
        // 300 rows make the file large enough that cutting it in half loses real pages.
        Table ergeb(schema::ergeb());
        ergeb.create(cut);
        for (int i = 0; i < 300; ++i)
            ergeb.insert(ergebRow(QStringLiteral("K%1").arg(i), 1));
        ergeb.close();
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.resize(f.size() / 2);
    }
    // Each bad path, including one that does not exist, must throw on open and leave the table
    // closed.
    for (const QString& path : {klassen, garbage, cut, dir.filePath(QStringLiteral("missing.db"))}) {
        SCOPED_TRACE(path.toStdString());
        Table table(schema::ergeb());
        EXPECT_THROW(table.open(path), StoreError);
        EXPECT_FALSE(table.isOpen());
    }
}

TEST(Table, RollbackRestoresFileAndMemory)
{
    QTemporaryDir dir;
    Table table(schema::ergeb());
    table.create(dir.filePath(QStringLiteral("E.db")));
    table.insert(ergebRow(QStringLiteral("A"), 1));
    {
        // Leaving the scope without commit rolls back the insert of B, so the count falls from 2
        // back to 1.
        Transaction tx({&table});
        table.insert(ergebRow(QStringLiteral("B"), 1));
        EXPECT_EQ(table.rowCount(), 2);
    } // left without commit
    EXPECT_EQ(table.rowCount(), 1);
    {
        // The committed C reaches the file, so a second reader sees A and C.
        Transaction tx({&table});
        table.insert(ergebRow(QStringLiteral("C"), 1));
        tx.commit();
    }
    Table reader(schema::ergeb());
    reader.open(table.path());
    EXPECT_EQ(reader.rowCount(), 2);
}

TEST(Table, OrdersByKeyAndByIndex)
{
    QTemporaryDir dir;
    Table table(schema::ergeb());
    table.create(dir.filePath(QStringLiteral("E.db")));
    const RowId b2 = table.insert(ergebRow(QStringLiteral("B"), 2));
    const RowId a3 = table.insert(ergebRow(QStringLiteral("A"), 3));
    const RowId a1 = table.insert(ergebRow(QStringLiteral("A"), 1));
    // An empty index name orders by key: (A,1), (A,3), (B,2).
    EXPECT_EQ(table.order(QString()), (std::vector<RowId>{a1, a3, b2}));
    // The "wf" index orders by race: 1, 2, 3.
    EXPECT_EQ(table.order(QStringLiteral("wf")), (std::vector<RowId>{a1, b2, a3}));
    // An index name the schema does not know throws.
    EXPECT_THROW(table.order(QStringLiteral("nope")), StoreError);

    // Orders kept across deletes lose exactly the deleted rows; an insert or a moved row sorts anew.
    const RowId b1 = table.insert(ergebRow(QStringLiteral("B"), 1));
    EXPECT_EQ(table.order(QString()), (std::vector<RowId>{a1, a3, b1, b2}));
    // Removing a3 and b2 must drop exactly those ids from both orders, leaving a1 and b1.
    table.remove(a3);
    table.remove(b2);
    EXPECT_EQ(table.order(QString()), (std::vector<RowId>{a1, b1}));
    EXPECT_EQ(table.order(QStringLiteral("wf")), (std::vector<RowId>{a1, b1}));
    store::Row moved = *table.row(a1);
    moved[0] = QStringLiteral("C");
    // a1 moves to key C, so by key it now sorts after the new A2, while "wf" still puts it first
    // with race 1.
    table.update(a1, moved);
    table.remove(b1);
    const RowId a2 = table.insert(ergebRow(QStringLiteral("A"), 2));
    EXPECT_EQ(table.order(QString()), (std::vector<RowId>{a2, a1}));
    EXPECT_EQ(table.order(QStringLiteral("wf")), (std::vector<RowId>{a1, a2}));
}

namespace {

// Reads the journal mode through its own connection; for a copy without companion files this is
// the mode stored in the file.
QString journalMode(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
    sqlite3_step(stmt);
    const QString mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return mode;
}

// Looks for the WAL, shared-memory or rollback-journal files SQLite keeps beside a database.
bool hasCompanions(const QString& path)
{
    return QFile::exists(path + QStringLiteral("-wal")) || QFile::exists(path + QStringLiteral("-shm")) ||
           QFile::exists(path + QStringLiteral("-journal"));
}

// Renders each row as its values joined by '|', with "<leer>" for invalid ones, keyed by id, so
// two tables compare by both ids and values.
std::map<RowId, QString> rowTexts(const Table& table)
{
    std::map<RowId, QString> texts;
    for (const auto& [id, row] : table.rows()) {
        QStringList values;
        for (const QVariant& value : row)
            values << (value.isValid() ? value.toString() : QStringLiteral("<leer>"));
        texts[id] = values.join(QLatin1Char('|'));
    }
    return texts;
}

} // namespace

// A stored copy is a plain database without keys, in one file, with the rows and their ids as the
// table holds them, open transaction included; the table itself goes on with its keys and
// statements, and what it stores after the copy reaches its file and the next copy.
TEST(Table, StoredCopyHasNoKeysWhileTheTableKeepsItsOwn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("S.db"));
    const QString copy = dir.filePath(QStringLiteral("S.S04"));
    Table table(schema::segler());
    table.create(path);
    Row row(schema::segler().fieldCount());
    // The segler key is this single field, which is why findKey gets one value.
    const auto key = static_cast<size_t>(schema::segler().fieldIndex(QStringLiteral("SSNr")));
    for (int i = 0; i < 50; ++i) {
        row[key] = QStringLiteral("K%1").arg(i);
        table.insert(row);
    }
    // Removing K7 leaves a gap in the ids, which the copy must keep.
    table.remove(*table.findKey({QStringLiteral("K7")}));
    // The insert of "Offen" happens inside an open transaction, and the copy must still contain
    // it.
    table.begin();
    row[key] = QStringLiteral("Offen");
    table.insert(row);
    table.storeCopy(copy);
    table.commit(); // the copy committed it already; nothing left to do

    EXPECT_EQ(indexCount(copy), 0);
    // The copy uses the "delete" journal mode and has no companion files, so it is one
    // self-contained file.
    EXPECT_EQ(journalMode(copy), QStringLiteral("delete"));
    EXPECT_FALSE(hasCompanions(copy));
    // The table's own file keeps all seven indexes despite the copy without keys.
    EXPECT_TRUE(table.hasKeys());
    EXPECT_EQ(indexCount(path), 7);
    {
        Table stored(schema::segler());
        stored.open(copy);
        // Same ids and same values in the copy as in memory.
        EXPECT_EQ(rowTexts(stored), rowTexts(table));
        stored.close();
    }

    row[key] = QStringLiteral("Danach");
    // After the copy, inserts still update the key index and still refuse a duplicate.
    const RowId later = table.insert(row);
    EXPECT_EQ(table.findKey({QStringLiteral("Danach")}), later);
    EXPECT_THROW(table.insert(row), StoreError);
    // The second copy replaces the first and must include "Danach".
    table.storeCopy(copy);
    Table stored(schema::segler());
    stored.open(copy);
    EXPECT_EQ(rowTexts(stored), rowTexts(table));
    EXPECT_EQ(indexCount(path), 7);
}

// A file moved to a new name keeps its keys, rows and row ids; the table goes on there.
TEST(Table, AMovedFileKeepsItsKeysAndRows)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("AltE.db"));
    const QString to = dir.filePath(QStringLiteral("NeuE.db"));
    // Holds text that is no SQLite log. After the move the reader must still see all three rows,
    // so this file cannot have been taken as the moved database's log.
    QFile stale(to + QStringLiteral("-wal")); // left by an earlier session under the new name
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("kein Protokoll");
    stale.close();
    Table table(schema::ergeb());
    table.create(from);
    const RowId a = table.insert(ergebRow(QStringLiteral("A"), 1));
    table.insert(ergebRow(QStringLiteral("B"), 1));
    const auto before = rowTexts(table);
    // The table goes on under the new path, with the same ids and values and its full set of
    // indexes.
    table.moveFile(to);
    EXPECT_EQ(table.path(), to);
    EXPECT_EQ(rowTexts(table), before);
    // The primary key plus one index for each entry in schema::ergeb().indexes.
    EXPECT_EQ(indexCount(to), 1 + static_cast<int>(schema::ergeb().indexes.size()));
    EXPECT_EQ(table.findKey({QStringLiteral("A"), 1}), a);
    // The insert after the move must reach the new file, as the reader's count of 3 shows.
    table.insert(ergebRow(QStringLiteral("C"), 1));
    Table reader(schema::ergeb());
    reader.open(to);
    EXPECT_EQ(reader.rowCount(), 3);
}

// A table file deleted or replaced behind the program's back, or its log deleted, is noticed.
TEST(Table, NoticesAFileReplacedBehindItsBack)
{
    // Each case alters the files behind the table's back; the table's own log, its database file,
    // or both are affected.
    const std::vector<std::pair<const char*, std::function<void(const QString&, const QString&)>>> cases = {
        {"file deleted", [](const QString& path, const QString&) { QFile::remove(path); }},
        {"log deleted", [](const QString& path, const QString&) { QFile::remove(path + QStringLiteral("-wal")); }},
        {"file replaced",
         [](const QString& path, const QString& other) {
             QFile::remove(path);
             QFile::rename(other, path);
         }},
    };
    // Each case uses a fresh directory, so earlier cases leave no files behind.
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("E.db"));
        const QString other = dir.filePath(QStringLiteral("Anders.db"));
        {
            // A closed database of the same schema with the same row, so a replacement is not told
            // apart by its contents.
            Table foreign(schema::ergeb());
            foreign.create(other);
            foreign.insert(ergebRow(QStringLiteral("A"), 1));
            foreign.close();
        }
        Table table(schema::ergeb());
        table.create(path);
        table.insert(ergebRow(QStringLiteral("A"), 1));
        // A freshly created table must not report its own file as replaced.
        EXPECT_FALSE(table.fileReplaced());
        change(path, other);
        // Every change must be noticed when the table is asked next.
        EXPECT_TRUE(table.fileReplaced());
    }
}
