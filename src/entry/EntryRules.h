#pragma once

#include "store/Table.h"

#include <QObject>
#include <QSet>
#include <QString>

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
class View;
} // namespace store

namespace entry {

// What the entry rules ask the entry editor (the Segler tab). Without an editor the rules work on
// the stored values alone, as a bulk store or the grid does.
class EntryEditor {
public:
    virtual ~EntryEditor() = default;
    // The class chosen on the tab (1..15), 0 for all classes.
    virtual int chosenClass() const = 0;
    // The grid is edited directly (no look-ups before a store) / marks several rows.
    virtual bool gridEditing() const = 0;
    virtual bool multiSelection() const = 0;
    // The pending checks of modified birth-date and class fields; false keeps the entry in edit.
    virtual bool runPendingFieldChecks() = 0;
    // The club, boat-type and correction checks of modified fields.
    virtual void runPendingLookups() = 0;
    virtual void focusNewEntry() = 0;
    virtual void focusSailNumber() = 0;
    // The grid became empty or its first row was stored: the tab's commands change.
    virtual void updateActions() = 0;
    // The entry was stored: the editor forgets its modified marks.
    virtual void entryStored(bool keyChanged) = 0;
    virtual void entriesClosed() = 0;
};

// The content rules of the entries view Segler: the sail-number and key check that builds SSNr,
// renaming results and crew with a changed key, the running numbers LNr, and the cascade of a
// deleted entry into its results and crew.
class EntryRules : public QObject {
    Q_OBJECT
public:
    // The identity of the entry when its edit began.
    struct Snapshot {
        QString nat;
        QString sailNumber;
        QString key;
        QString primaryClass;
        bool isEmpty() const { return key.isEmpty() && sailNumber.isEmpty() && nat.isEmpty(); }
    };

    EntryRules(store::DataModule& dm, platform::Prompter& prompter);

    void setEditor(EntryEditor* editor) { m_editor = editor; }

    // The sail-number check of an entry being stored: builds its key and renames results and
    // crew when the key changed. False after a message (or when the user kept the old number).
    bool checkSailNumber(store::View& v);

    const Snapshot& snapshot() const { return m_snapshot; }
    bool keyChanged() const { return m_keyChanged; }
    // Set by the primary-class check when the entry's class differs from the snapshot's.
    void setClassChanged(bool changed) { m_classChanged = changed; }
    bool classChanged() const { return m_classChanged; }

    // Sets LNr of the rows of the entries view, in view order, from a position on (0: from the first
    // row starting at 1; else starting at that row's number).
    void renumber(int fromPosition);

    // Moves the results and the crew row of an entry to a new key.
    void renameEntry(const QString& oldKey, const QString& newKey);
    // Removes the results and the crew row of a deleted entry.
    void deleteDependants(const QString& key);

    // A run over many entries (bulk editing, deleting marked or all entries): while it is open,
    // the results of deleted entries and the running numbers are left for its end, where one walk
    // through the results and one renumbering do for all rows. A run given up (its writes rolled
    // back) ends without them.
    void beginBulkRun();
    void endBulkRun(bool finish = true);

private:
    void install();
    bool beforePost(store::View& v);
    void afterPost(store::View& v);
    void afterDelete(store::View& v);
    void takeSnapshot(const store::View& v);
    void deleteResults(const QSet<QString>& keys);

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    EntryEditor* m_editor = nullptr;
    Snapshot m_snapshot;
    bool m_keyChanged = false;
    bool m_classChanged = false;
    bool m_inserting = false;
    int m_rowsBeforeInsert = 0;
    int m_postPosition = 0;
    int m_deletePosition = 0;
    bool m_bulkRun = false;
    QSet<QString> m_bulkDeleted; // keys whose results and crew rows go at the end of the run
    int m_bulkRenumberFrom = -1;
};

} // namespace entry
