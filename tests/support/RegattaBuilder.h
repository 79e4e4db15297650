/*
 * Fills the group tables of a test regatta row by row through a DataModule it only references, so
 * the builder must not outlive that module. Each add method starts from an empty row sized to the
 * table definition, writes its defaults and then the caller's fields, and inserts the row; because
 * the caller's fields are written second, they override the defaults. The update methods and
 * setHeader read a stored row, overwrite the named fields and write it back. value and text read
 * one field of the row found by its key.
 */
#pragma once

#include "store/DataModule.h"
#include "store/Keys.h"

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace scoring::test {

using Fields = std::initializer_list<std::pair<const char*, QVariant>>;

// Writes classes, entries, results and race protocols straight into the tables of an open group,
// as result entry would have left them.
class RegattaBuilder {
public:
    explicit RegattaBuilder(store::DataModule& dm)
        : m_dm(dm)
    {}

    // A class with the defaults of a new class; fields override them.
    void addClass(int number, const QString& name, Fields fields = {})
    {
        // Only the class number is used as the key later, by updateClass and classText.
        store::Table& t = m_dm.table(store::TableId::Klassen);
        // The row has one slot per field of the definition, so set can write any field by its
        // position.
        store::Row row(static_cast<size_t>(t.def().fieldCount()));
        set(t, row,
            {{"KlNr", number},
             {"KlName", name},
             {"Wert_Art", QStringLiteral("K")},
             {"W_Art", QStringLiteral("Klassen-Wertung")},
             {"Erg_Art", QStringLiteral("R")},
             {"E_Art", QStringLiteral("Rangplatz")},
             {"Pkt_System", QStringLiteral("LPS")},
             {"Msch_St", QStringLiteral("1")},
             {"Kl_Art", QStringLiteral("P")},
             {"Gewert_Wf", QString(15, QLatin1Char('0'))},
             {"StartZeit", QStringLiteral("00:00:00").repeated(15)},
             {"ZtVersatz", QString(24, QLatin1Char('0'))},
             {"Anz_Strei", 0},
             {"PrimWert", true},
             {"DrProtokoll", 1},
             {"WeDetails", 0}});
        set(t, row, fields);
        // Inserted only after both set calls, so a field given by the caller replaces the default,
        // e.g. {"Anz_Strei", 1} replaces 0.
        t.insert(row);
    }

    // The key is the class number alone; a number with no class row changes nothing.
    void updateClass(int number, Fields fields) { update(store::TableId::Klassen, {number}, fields); }

    // An entry of primary class pkl; returns its key.
    QString addEntry(const QString& sailNumber, const QString& nat, int pkl, Fields fields = {})
    {
        store::Table& t = m_dm.table(store::TableId::Segler);
        // The returned key is the one updateEntry, addResult and the text helpers look the entry
        // up by.
        const QString key = store::keys::buildSSNr(sailNumber, nat, pkl);
        store::Row row(static_cast<size_t>(t.def().fieldCount()));
        set(t, row,
            {{"SSNr", key},
             {"LNr", t.rowCount() + 1},
             {"Nat", nat},
             {"SNr", sailNumber},
             {"PKl", QString::number(pkl)}});
        set(t, row, fields);
        t.insert(row);
        return key;
    }

    void updateEntry(const QString& key, Fields fields) { update(store::TableId::Segler, {key}, fields); }

    // A result row of an entry in a race.
    void addResult(const QString& key, int race, Fields fields = {})
    {
        store::Table& t = m_dm.table(store::TableId::Ergeb);
        store::Row row(static_cast<size_t>(t.def().fieldCount()));
        set(t, row, {{"SSNr", key}, {"Wfx", race}, {"Wf", race}});
        set(t, row, fields);
        t.insert(row);
    }

    void updateResult(const QString& key, int race, Fields fields)
    {
        // A result row that is not found is passed over silently.
        update(store::TableId::Ergeb, {key, race}, fields);
    }

    void addProtocol(int classNumber, int race, const QString& art, Fields fields = {})
    {
        store::Table& t = m_dm.table(store::TableId::Wf);
        // The first letter of art goes into the protocol key, so art must not be empty.
        const QChar letter = art.at(0);
        const QString key = store::keys::buildKlWf(classNumber, QString::number(race), letter, 1);
        store::Row row(static_cast<size_t>(t.def().fieldCount()));
        set(t, row,
            {{"KlWf", key}, {"KlNr", QString::number(classNumber)}, {"WfNr", QString::number(race)}, {"WfArt", art}});
        set(t, row, fields);
        t.insert(row);
        // The new key is also recorded among the data module's protocol keys.
        m_dm.marks().protocolKeys << key;
    }

    void setHeader(Fields fields)
    {
        store::Table& t = m_dm.table(store::TableId::Regatta);
        // Edits the first header row; the table must hold one, as the fixture's SetUp inserts it.
        const auto& [id, stored] = *t.rows().begin();
        store::Row row = stored;
        set(t, row, fields);
        t.update(id, row);
    }

    // Returns an invalid QVariant when no row has the key, so text then gives an empty string.
    QVariant value(store::TableId table, const store::Row& key, const char* field) const
    {
        const store::Table& t = m_dm.table(table);
        const auto id = t.findKey(key);
        if (!id)
            return {};
        return (*t.row(*id))[static_cast<size_t>(t.def().fieldIndex(QString::fromLatin1(field)))];
    }
    QString text(store::TableId table, const store::Row& key, const char* field) const
    {
        return value(table, key, field).toString();
    }

private:
    // Fields are written in list order, so a name given twice keeps its last value; each value is
    // normalised by its field definition, as the table stores it.
    static void set(const store::Table& t, store::Row& row, Fields fields)
    {
        for (const auto& [name, v] : fields) {
            const int i = t.def().fieldIndex(QString::fromLatin1(name));
            row[static_cast<size_t>(i)] = store::normalizeValue(t.def().fields[static_cast<size_t>(i)], v);
        }
    }

    // Unlike the add methods, a missing key is not an error here: nothing is written.
    void update(store::TableId id, const store::Row& key, Fields fields)
    {
        store::Table& t = m_dm.table(id);
        const auto rowId = t.findKey(key);
        if (!rowId)
            return;
        store::Row row = *t.row(*rowId);
        set(t, row, fields);
        t.update(*rowId, row);
    }

    store::DataModule& m_dm;
};

} // namespace scoring::test
