/*
 * Keeps the content rules of the Segler entries by hooking handlers into the view's insert, edit,
 * post, cancel, delete and close events, once, in the constructor. An edit starts with a snapshot
 * of the entry's nationality, sail number, key and class. beforePost compares the stored values
 * against the snapshot, builds the SSNr key and resolves clashes, and afterPost uses the resulting
 * flags to renumber LNr before clearing them. Deletes cascade into results and the crew row, and a
 * bulk run collects those cascades and renumberings for one pass at its end.
 */
#include "EntryRules.h"

#include "ClassCodes.h"
#include "platform/Prompter.h"
#include "store/ClassNumber.h"
#include "store/DataModule.h"
#include "store/Keys.h"

#include <algorithm>
#include <utility>

namespace entry {

using store::RowId;
using store::View;

namespace {

const QString kSSNr = QStringLiteral("SSNr");

bool countryCodesUsed(store::DataModule& dm)
{
    return dm.Regatta().isActive() && dm.Regatta().boolean(QStringLiteral("Land"));
}

} // namespace

EntryRules::EntryRules(store::DataModule& dm, platform::Prompter& prompter)
    : m_dm(dm)
    , m_prompter(prompter)
{
    // The handlers capture this and the data module's marks, so the rules have to live as long as
    // the Segler view raises events.
    install();
}

void EntryRules::takeSnapshot(const View& v)
{
    m_snapshot.nat = v.text(QStringLiteral("Nat"));
    m_snapshot.sailNumber = v.text(QStringLiteral("SNr"));
    m_snapshot.key = v.text(kSSNr);
    m_snapshot.primaryClass = v.text(QStringLiteral("PKl"));
}

void EntryRules::install()
{
    store::GroupMarks& marks = m_dm.marks();
    auto& events = m_dm.Segler().events();
    events.beforeInsert.push_back([this](View& v) {
        // An empty snapshot key marks the new entry for checkSailNumber, and the row count taken
        // here tells afterPost whether the first entry was stored.
        m_snapshot = {};
        m_classChanged = false;
        m_rowsBeforeInsert = v.recordCount();
        if (m_editor)
            m_editor->focusNewEntry();
        return true;
    });
    events.newRecord.push_back([this](View& v) {
        // With country codes, a new entry starts with the nationality stored in LastLK, which
        // afterPost keeps up to date.
        if (countryCodesUsed(m_dm))
            v.setValue(QStringLiteral("Nat"), m_dm.Regatta().text(QStringLiteral("LastLK")));
        v.setValue(QStringLiteral("CheckIn"), false);
        v.setValue(QStringLiteral("SegelAnw"), false);
        v.setValue(QStringLiteral("MeldeKarte"), false);
    });
    events.beforeEdit.push_back([this, &marks](View& v) {
        // While renumber() is writing LNr, the snapshot and class flag of the user's edit are
        // kept.
        if (!marks.renumbering) {
            takeSnapshot(v);
            m_classChanged = false;
        }
        return true;
    });
    events.beforePost.push_back([this, &marks](View& v) {
        // Renumbering and importing post without the sail-number check.
        if (marks.renumbering || marks.importing)
            return true;
        return beforePost(v);
    });
    events.afterPost.push_back([this, &marks](View& v) {
        if (!marks.renumbering)
            afterPost(v);
    });
    events.afterCancel.push_back([this](View&) {
        m_snapshot = {};
        m_keyChanged = false;
        m_classChanged = false;
    });
    events.beforeDelete.push_back([this, &marks](View& v) {
        // The key and position are read now because the row is gone when afterDelete runs; the key
        // goes into the marks for deleteDependants.
        marks.deletedEntryKey = v.text(kSSNr);
        m_deletePosition = v.position();
        return true;
    });
    events.afterDelete.push_back([this](View& v) { afterDelete(v); });
    events.afterClose.push_back([this](View&) {
        m_snapshot = {};
        if (m_editor)
            m_editor->entriesClosed();
    });
}

bool EntryRules::beforePost(View& v)
{
    // Saved for checkSailNumber and afterPost, which need it after the view's state has moved on.
    m_inserting = v.state() == View::State::Insert;
    // A failing pending field check keeps the entry in edit before any key is built.
    if (m_editor && !m_editor->runPendingFieldChecks())
        return false;
    // The key counts as changed on every insert and whenever Nat or SNr differ when case is
    // ignored, so "ger" against a snapshot "GER" is no change.
    m_keyChanged = m_inserting || v.text(QStringLiteral("Nat")).toUpper() != m_snapshot.nat.toUpper() ||
                   v.text(QStringLiteral("SNr")).toUpper() != m_snapshot.sailNumber.toUpper();
    if (!checkSailNumber(v)) {
        if (m_editor && v.isEditing())
            m_editor->focusSailNumber();
        return false;
    }
    // Look-ups run only after a passed check and not while the grid is edited directly.
    if (m_editor && !m_editor->gridEditing())
        m_editor->runPendingLookups();
    return true;
}

bool EntryRules::checkSailNumber(View& v)
{
    const QString pklField = QStringLiteral("PKl");
    // An empty class is filled from the class chosen on the tab, so with class 4 chosen PKl
    // becomes "4". Without an editor, or with all classes chosen, it stays empty and parses to
    // class 0.
    QString pkl = v.text(pklField).trimmed();
    const int chosen = m_editor ? m_editor->chosenClass() : 0;
    if (pkl.isEmpty() && chosen >= 1) {
        pkl = QString::number(chosen);
        v.setValue(pklField, pkl);
    }
    const int primary = store::parseClassNumber(pkl).value_or(0);
    const QString sail = v.text(QStringLiteral("SNr")).trimmed();
    const bool classChanged = m_classChanged || pkl != m_snapshot.primaryClass.trimmed();
    // An entry that already has a key and whose sail number, nationality and class are unchanged
    // keeps its key without a scan.
    if (!sail.isEmpty() && !m_keyChanged && !classChanged && !m_snapshot.key.isEmpty())
        return true;
    if (sail.isEmpty()) {
        m_prompter.error(QStringLiteral("Bitte eine Segel-Nummer eingeben! Dies Feld darf nicht leer bleiben!\r\rZum "
                                        "Löschen dieses Seglers in der Navigationsleiste (links unten)\rauf \"x\" oder "
                                        "\"-\" klicken."));
        return false;
    }

    const QString nat = v.text(QStringLiteral("Nat"));
    int counter = 0;
    // The key is built from sail number, nationality, class and a counter starting at 0; keyField
    // and classField are column indexes into the raw table rows.
    QString key = store::keys::buildSSNr(sail, nat, primary, counter);
    store::Table& table = v.table();
    const int keyField = table.def().fieldIndex(kSSNr);
    const int classField = table.def().fieldIndex(pklField);
    // On insert no row is skipped as the entry itself; on edit the current row is skipped so the
    // entry cannot clash with its own stored key.
    const RowId self = m_inserting ? -1 : v.currentId();
    // Every pass scans the whole table, not only the filtered view. Reaching the entry's own old
    // key ends the search, and a clash with a row that has a class refuses the store. A clash with
    // a classless row raises the counter and scans again with the new key, so counters 1, 2, and
    // so on are tried in turn.
    for (bool clash = true; clash;) {
        clash = false;
        if (key.compare(m_snapshot.key, Qt::CaseInsensitive) == 0 && !m_snapshot.key.isEmpty())
            break;
        for (const auto& [id, row] : table.rows()) {
            if (id == self || row[keyField].toString().compare(key, Qt::CaseInsensitive) != 0)
                continue;
            if (!row[classField].toString().trimmed().isEmpty()) {
                m_prompter.error(QStringLiteral(
                    "Diese Segel-Nummer ist unter diesem Nationalitäts-Kennzeichen\rin dieser Klasse bereits "
                    "vorhanden! \rGleiche Segel-Nummern sind nur mit unterschiedlichen\rNationalitäts-Kennzeichen "
                    "oder in unterschiedlichen Klassen erlaubt."));
                return false;
            }
            // More than 99 raised counters refuse the store.
            if (++counter > 99)
                return false;
            key = store::keys::buildSSNr(sail, nat, primary, counter);
            clash = true;
            break;
        }
    }

    const QString oldKey = m_snapshot.key;
    // A key changed by a new sail number or nationality needs the user's consent, and answering No
    // cancels the whole edit, not just the store. A key changed by the class alone is taken
    // without asking.
    if (!oldKey.isEmpty() && key != oldKey) {
        if (m_keyChanged) {
            const auto answer = m_prompter.ask(platform::MessageKind::Confirmation,
                                               QStringLiteral("Sie haben die Segel-Nr. oder das Landeskennzeichen "
                                                              "geändert!\rSoll die geänderte Segel-Nr. Übernommen "
                                                              "werden?"),
                                               platform::Buttons::YesNo);
            if (answer != platform::Answer::Yes) {
                v.cancel();
                return false;
            }
        }
    }
    // On insert the same crew-row call as in renameEntry is made, with an empty old key.
    if (m_inserting)
        m_dm.moveCrewRow(key, QString());
    v.setValue(kSSNr, key);
    // With the class emptied, the secondary classes SK1..SK5 are cleared as well.
    if (pkl.isEmpty() && classChanged)
        for (int i = 1; i <= 5; ++i)
            v.setValue(QStringLiteral("SK%1").arg(i), QVariant());
    if (!oldKey.isEmpty() && key != oldKey)
        renameEntry(oldKey, key);
    return true;
}

void EntryRules::renameEntry(const QString& oldKey, const QString& newKey)
{
    // Results follow the key only while the results table is open; the crew row is moved in any
    // case at the end.
    store::Table& ergeb = m_dm.table(store::TableId::Ergeb);
    if (ergeb.isOpen()) {
        const int keyField = ergeb.def().fieldIndex(kSSNr);
        const int sailField = ergeb.def().fieldIndex(QStringLiteral("SNr"));
        const int natField = ergeb.def().fieldIndex(QStringLiteral("Nat"));
        std::vector<RowId> stale;
        std::vector<RowId> moving;
        // Ids are collected first and changed afterwards, so no row is altered while rows() is
        // being walked.
        for (const auto& [id, row] : ergeb.rows()) {
            const QString key = row[keyField].toString();
            // Rows already under the new key are removed so the moved results do not stand beside
            // them twice.
            if (key == newKey)
                stale.push_back(id);
            else if (key == oldKey)
                moving.push_back(id);
        }
        if (!stale.empty() || !moving.empty()) {
            // The moved results get SNr and Nat read back from the new key. Nat is three
            // characters from index 12 with '#' removed, SNr is ten characters from index 2 with
            // blanks removed, and an empty nationality is stored as null.
            QString nat = newKey.mid(12, 3);
            nat.remove(QLatin1Char('#'));
            const QString sail = newKey.mid(2, 10).remove(QLatin1Char(' '));
            // Removals and updates share one transaction, committed only after all rows are
            // written.
            store::Transaction tx({&ergeb});
            for (const RowId id : stale)
                ergeb.remove(id);
            for (const RowId id : moving) {
                store::Row row = *ergeb.row(id);
                row[keyField] = newKey;
                row[sailField] = sail;
                row[natField] = nat.isEmpty() ? QVariant() : QVariant(nat);
                ergeb.update(id, row);
            }
            tx.commit();
        }
    }
    m_dm.moveCrewRow(newKey, oldKey);
}

void EntryRules::deleteDependants(const QString& key)
{
    // Inside a bulk run the key is only collected; endBulkRun removes the results and crew rows of
    // all collected keys at once.
    if (m_bulkRun) {
        m_bulkDeleted.insert(key);
        return;
    }
    deleteResults({key});
    m_dm.moveCrewRow(QString(), key);
}

void EntryRules::deleteResults(const QSet<QString>& keys)
{
    store::Table& ergeb = m_dm.table(store::TableId::Ergeb);
    if (ergeb.isOpen()) {
        const int keyField = ergeb.def().fieldIndex(kSSNr);
        std::vector<RowId> doomed;
        for (const auto& [id, row] : ergeb.rows())
            if (keys.contains(row[keyField].toString()))
                doomed.push_back(id);
        // A transaction is opened only when some result matches one of the keys.
        if (!doomed.empty()) {
            store::Transaction tx({&ergeb});
            for (const RowId id : doomed)
                ergeb.remove(id);
            tx.commit();
        }
    }
}

void EntryRules::beginBulkRun()
{
    m_bulkRun = true;
    m_bulkDeleted.clear();
    m_bulkRenumberFrom = -1;
}

void EntryRules::endBulkRun(bool finish)
{
    if (!m_bulkRun)
        return;
    m_bulkRun = false;
    // The flag and the collected work are reset before the deferred work runs. From here on
    // renumber and deleteDependants act at once, and a second call finds nothing left.
    const QSet<QString> deleted = std::exchange(m_bulkDeleted, {});
    const int from = std::exchange(m_bulkRenumberFrom, -1);
    // A run that is given up drops the deferred deletions and the renumbering.
    if (!finish)
        return;
    if (!deleted.isEmpty()) {
        deleteResults(deleted);
        for (const QString& key : deleted)
            m_dm.moveCrewRow(QString(), key);
    }
    if (from >= 0)
        renumber(from);
}

void EntryRules::afterPost(View& v)
{
    // Copied before the reset, because entryStored needs the value after the flags are cleared.
    const bool keyChanged = m_keyChanged;
    if (m_keyChanged) {
        m_keyChanged = false;
        if (m_inserting) {
            if (countryCodesUsed(m_dm)) {
                View& header = m_dm.Regatta();
                const QString nat = v.text(QStringLiteral("Nat"));
                // LastLK is written only when it differs, opening an edit on the header if none is
                // open; a refused edit leaves it as it was.
                if (header.text(QStringLiteral("LastLK")) != nat && (header.isEditing() || header.edit()))
                    header.setValue(QStringLiteral("LastLK"), nat);
            }
            // A new entry is numbered from the row before it: stored at position 4, LNr is
            // rewritten from position 3 onward, starting with that row's number. Any other key
            // change may move the entry anywhere in the order, so all rows are numbered from 0.
            renumber(std::max(v.position() - 1, 0));
        } else {
            renumber(0);
        }
    } else if (m_classChanged) {
        // The class is part of the key: the entry has moved in the grid's order as well.
        renumber(0);
    }
    // The first entry of the grid enables the commands that need one.
    const bool firstRow = m_inserting && m_rowsBeforeInsert == 0;
    // The per-edit state is cleared so a later post without a new snapshot finds no change.
    m_snapshot = {};
    m_classChanged = false;
    m_inserting = false;
    if (m_editor && firstRow)
        m_editor->updateActions();
    if (m_editor)
        m_editor->entryStored(keyChanged);
}

void EntryRules::afterDelete(View& v)
{
    store::GroupMarks& marks = m_dm.marks();
    // With several rows marked in the editor no renumbering is done here; a single delete
    // renumbers from the row before the deleted one.
    if (!m_editor || !m_editor->multiSelection())
        renumber(std::max(m_deletePosition - 1, 0));
    if (v.isEmpty() && m_editor)
        m_editor->updateActions();
    // Uses the key saved by beforeDelete, since the row is gone.
    deleteDependants(marks.deletedEntryKey);
}

void EntryRules::renumber(int fromPosition)
{
    if (m_bulkRun) {
        // In a bulk run only the smallest start position is kept: requests from 5, then 2, then 7
        // leave 2 for endBulkRun.
        m_bulkRenumberFrom = m_bulkRenumberFrom < 0 ? fromPosition : std::min(m_bulkRenumberFrom, fromPosition);
        return;
    }
    View& v = m_dm.Segler();
    if (!v.isActive())
        return;
    store::GroupMarks& marks = m_dm.marks();
    const std::vector<RowId> ids = v.rowIds();
    // A start at or beyond the last row leaves everything as it is.
    if (ids.empty() || fromPosition >= static_cast<int>(ids.size()))
        return;
    store::Table& table = v.table();
    const int field = table.def().fieldIndex(QStringLiteral("LNr"));
    int number = 1;
    // Position 0 always starts at 1. A later position starts at the number that row already holds,
    // or at 1 when it holds none or a value below 1. Starting at position 3 with LNr 4 gives rows
    // 3, 4 and 5 the numbers 4, 5 and 6.
    if (fromPosition > 0) {
        const QVariant start = table.row(ids[fromPosition])->at(field);
        number = start.isValid() && start.toInt() > 0 ? start.toInt() : 1;
    }
    // The renumbering mark makes the Segler handlers skip their checks while the LNr rows are
    // written. The two guard structs clear the mark and re-enable the view's controls when the
    // function leaves, in reverse order of declaration.
    marks.renumbering = true;
    struct Clear {
        bool& mark;
        ~Clear() { mark = false; }
    } clear{marks.renumbering};
    v.disableControls();
    struct Enable {
        View& view;
        ~Enable() { view.enableControls(); }
    } enable{v};
    store::Transaction tx({&table});
    // Rows that already hold the right number are not written, so a renumbering with nothing out
    // of place updates no row.
    for (size_t i = static_cast<size_t>(fromPosition); i < ids.size(); ++i, ++number) {
        const store::Row* row = table.row(ids[i]);
        if (row->at(field).isValid() && row->at(field).toInt() == number)
            continue;
        store::Row changed = *row;
        changed[field] = number;
        table.update(ids[i], changed);
    }
    tx.commit();
}

} // namespace entry
