/*
 * Carries out undo, redo and restore from the journal's recorded changes. sideOf folds a list of
 * changes into the state of each row before the changes or after them; apply compares the expected
 * side with the live tables to find rows changed since, asks the user about them, and then writes
 * the wanted side as one special journal action. Result input fields changed without their scored
 * outputs mark classes as needing a new scoring run. repair uses the same fold, with recording
 * suspended, to roll back actions left incomplete.
 */
#include "History.h"

#include "DataModule.h"
#include "JournalText.h"
#include "Keys.h"
#include "StoreError.h"

#include <map>

namespace store {

namespace {

// The state of a row on one side of a run of changes: whether it exists and the values of the
// fields the changes name (of every field when the row was inserted or deleted there).
struct RowSide {
    // True once any change has touched this row, so a later update no longer sets exists.
    bool set = false;
    bool exists = false;
    // The fields hold the row's complete values, as recorded by an insert or a delete, so any
    // field not named here is meant to be empty.
    bool full = false;
    std::map<int, QVariant> fields;
};

using RowRef = std::pair<QString, RowId>;
using Sides = std::map<RowRef, RowSide>;

// The rows as they were before the changes (after = false) or as the changes left them.
Sides sideOf(const std::vector<JournalChange>& changes, bool after)
{
    Sides out;
    // The after side is folded oldest first and the before side newest first, so the last value
    // written wins. Example: updates A→B and then B→C give C after and A before.
    const auto visit = [&](const JournalChange& c) {
        RowSide& s = out[{c.table, c.row}];
        // A delete records the full row, so on the before side it recreates the row; an insert
        // means the row did not exist before.
        const bool makesRow = after ? c.kind == ChangeKind::Insert : c.kind == ChangeKind::Delete;
        const bool removesRow = after ? c.kind == ChangeKind::Delete : c.kind == ChangeKind::Insert;
        if (makesRow) {
            s.exists = true;
            s.full = true;
            s.fields.clear();
            for (const FieldChange& f : c.fields)
                s.fields[f.field] = after ? f.after : f.before;
        } else if (removesRow) {
            s.exists = false;
            s.full = false;
            s.fields.clear();
        } else {
            // An update met first implies the row exists on this side; an insert or delete seen
            // earlier keeps the state it set.
            if (!s.set)
                s.exists = true;
            for (const FieldChange& f : c.fields)
                s.fields[f.field] = after ? f.after : f.before;
        }
        s.set = true;
    };
    if (after)
        for (const JournalChange& c : changes)
            visit(c);
    else
        for (auto c = changes.rbegin(); c != changes.rend(); ++c)
            visit(*c);
    return out;
}

// Both values are normalized by the field's definition first; if either fails to normalize, plain
// QVariant equality decides instead.
bool sameValue(const FieldDef& field, const QVariant& a, const QVariant& b)
{
    QVariant x;
    QVariant y;
    try {
        x = normalizeValue(field, a);
        y = normalizeValue(field, b);
    } catch (const StoreError&) {
        return a == b;
    }
    if (!x.isValid() || !y.isValid())
        return x.isValid() == y.isValid();
    if (field.type == FieldType::Float)
        return x.toDouble() == y.toDouble();
    return x.toString() == y.toString();
}

// Whether the table's row is as expected of it, or already as wanted: a field that holds the
// value it is to get is no conflict.
bool matches(const Table& table, RowId id, const RowSide& expected, const RowSide& wanted)
{
    const bool exists = table.contains(id);
    if (exists != expected.exists)
        return exists == wanted.exists && !exists;
    if (!exists)
        return true;
    for (const auto& [field, value] : expected.fields) {
        // A recorded field index that the table's definition no longer has counts as a conflict.
        if (field < 0 || field >= table.def().fieldCount())
            return false;
        const FieldDef& def = table.def().fields[static_cast<size_t>(field)];
        const QVariant current = table.value(id, field);
        if (sameValue(def, current, value))
            continue;
        const auto target = wanted.fields.find(field);
        // A field that was changed since but already holds its target value needs no question.
        if (wanted.exists && target != wanted.fields.end() && sameValue(def, current, target->second))
            continue;
        return false;
    }
    return true;
}

// Brings every row named to its wanted state: deletes first, then updates, then inserts, so that a
// key freed by one row can be taken by another.
void writeSides(DataModule& dm, const Sides& wanted)
{
    // Each distinct open table is collected once, so that a single transaction covers every table
    // written.
    std::vector<Table*> tables;
    for (const auto& [ref, side] : wanted)
        if (Table* t = dm.groupTable(ref.first);
            t && t->isOpen() && std::find(tables.begin(), tables.end(), t) == tables.end())
            tables.push_back(t);
    Transaction tx(tables);
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& [ref, side] : wanted) {
            Table* table = dm.groupTable(ref.first);
            if (!table || !table->isOpen())
                continue;
            const RowId id = ref.second;
            const bool exists = table->contains(id);
            // Existence is checked against the live table in each pass, so a row removed in pass 0
            // is not updated in pass 1.
            if (pass == 0 && exists && !side.exists) {
                table->remove(id);
            } else if (pass == 1 && exists && side.exists) {
                std::vector<std::pair<int, QVariant>> values;
                // For a full side, fields it does not name but that hold a value are emptied; a
                // partial side touches only the fields it names.
                for (int f = 0; f < table->def().fieldCount(); ++f) {
                    const auto named = side.fields.find(f);
                    if (named != side.fields.end())
                        values.emplace_back(f, named->second);
                    else if (side.full && !table->isEmpty(id, f))
                        values.emplace_back(f, QVariant());
                }
                if (!values.empty())
                    table->updateFields(id, values);
            } else if (pass == 2 && !exists && side.exists && side.full) {
                Row row(static_cast<size_t>(table->def().fieldCount()));
                for (const auto& [field, value] : side.fields)
                    if (field >= 0 && field < table->def().fieldCount())
                        row[static_cast<size_t>(field)] = value;
                // The row keeps its recorded id, so later journal changes that name this id still
                // find it.
                table->insertWithId(id, std::move(row));
            }
        }
    }
    // The commit is reached only after all three passes; a StoreError thrown in any of them skips
    // it and propagates to the caller.
    tx.commit();
}

// Takes the class number from the first part of the row key, before the 0x1f separator. A Klassen
// key starts with the class number itself, while other keys are parsed as SSNr for their primary
// class; anything else gives 0.
int keyClass(const JournalChange& c)
{
    const QString first = c.key.section(QChar(0x1f), 0, 0);
    if (c.table.compare(QLatin1String("Klassen"), Qt::CaseInsensitive) == 0)
        return first.toInt();
    if (const auto parts = keys::parseSSNr(first))
        return parts->primaryClass;
    return 0;
}

} // namespace

History::History(DataModule& dm)
    : m_dm(dm)
{}

QString History::timeText(const QDateTime& time)
{
    return time.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

std::optional<JournalAction> History::nextUndo() const
{
    return m_dm.journal().latestUndoable();
}

std::optional<JournalAction> History::nextRedo() const
{
    // What was undone since the latest change, in the order of the undos, less what was redone.
    std::vector<long long> stack;
    // Example: the run holds undo 7, undo 5 and redo 5, giving the stack [7], so 7 is the next to
    // redo.
    for (const JournalAction& a : m_dm.journal().undoRun()) {
        if (a.kind == ActionKind::Undo) {
            stack.push_back(a.target);
        } else if (a.kind == ActionKind::Redo) {
            std::erase(stack, a.target);
        }
    }
    while (!stack.empty()) {
        const auto target = m_dm.journal().action(stack.back());
        // The newest entry that is still marked undone wins; entries that were redone by other
        // means are dropped from the stack.
        if (target && target->undone)
            return target;
        stack.pop_back();
    }
    return std::nullopt;
}

std::vector<JournalChange> History::changesWithUpkeep(long long id) const
{
    // What the program kept up on its own right after the action (the entry counts, say) goes
    // with it.
    std::vector<JournalChange> changes = m_dm.journal().changes(id);
    // upkeepAfter returns only the unbroken run of Upkeep actions that directly follow id.
    for (const long long upkeep : m_dm.journal().upkeepAfter(id)) {
        std::vector<JournalChange> more = m_dm.journal().changes(upkeep);
        changes.insert(changes.end(), more.begin(), more.end());
    }
    return changes;
}

History::Outcome History::undo(const Ask& ask)
{
    const auto next = nextUndo();
    if (!next)
        return {false, QStringLiteral("Es gibt nichts rückgängig zu machen."), {}};
    return undoAction(next->id, ask);
}

History::Outcome History::undoAction(long long id, const Ask& ask)
{
    const auto target = m_dm.journal().action(id);
    // Undo and redo records are not themselves undone; they are reversed by redo or by a further
    // undo.
    if (!target || target->kind == ActionKind::Undo || target->kind == ActionKind::Redo)
        return {false, QStringLiteral("Diese Aktion kann nicht rückgängig gemacht werden."), {}};
    if (target->undone)
        return {false, QStringLiteral("Die Aktion \"%1\" ist schon rückgängig gemacht.").arg(target->title), {}};
    // backwards = true makes the finished action mark its target undone; the id becomes the
    // target.
    return apply(changesWithUpkeep(id), true, QStringLiteral("Rückgängig: %1").arg(target->title), ActionKind::Undo, id,
                 &ask);
}

History::Outcome History::redo(const Ask& ask)
{
    const auto next = nextRedo();
    if (!next)
        return {false, QStringLiteral("Es gibt nichts zu wiederholen."), {}};
    // backwards = false passes targetUndone = false, so completing the redo clears the target's
    // undone mark.
    return apply(changesWithUpkeep(next->id), false, QStringLiteral("Wiederholen: %1").arg(next->title),
                 ActionKind::Redo, next->id, &ask);
}

History::Outcome History::restore(const QDateTime& time)
{
    std::vector<JournalChange> later;
    const auto all = m_dm.journal().allChanges();
    // actions() returns only complete actions in id order, so the changes of later actions, undo
    // and redo records included, are gathered oldest first; apply folds them backwards.
    for (const JournalAction& a : m_dm.journal().actions())
        if (a.time > time)
            if (const auto found = all.find(a.id); found != all.end())
                later.insert(later.end(), found->second.begin(), found->second.end());
    if (later.empty())
        return {false, QStringLiteral("Seit %1 wurde nichts geändert.").arg(timeText(time)), {}};
    // Without an ask, a restore never checks for conflicts, and its target is 0.
    return apply(later, true, QStringLiteral("Stand vom %1 wiederhergestellt").arg(timeText(time)), ActionKind::Restore,
                 0, nullptr);
}

History::Outcome History::apply(const std::vector<JournalChange>& changes, bool backwards, const QString& title,
                                ActionKind kind, long long target, const Ask* ask)
{
    Journal& journal = m_dm.journal();
    // expected is the state the tables should be in now; for an undo that is the after side, and
    // wanted is the before side.
    const Sides expected = sideOf(changes, backwards);
    const Sides wanted = sideOf(changes, !backwards);
    // Conflicts are only looked for when a callable ask is given.
    if (ask && *ask) {
        QStringList conflicts;
        for (const auto& [ref, side] : expected) {
            const Table* table = m_dm.groupTable(ref.first);
            const auto want = wanted.find(ref);
            if (table && table->isOpen() &&
                !matches(*table, ref.second, side, want != wanted.end() ? want->second : RowSide{})) {
                QString key;
                // When a row has several changes, the key of the last one names it.
                for (const JournalChange& c : changes)
                    if (c.table == ref.first && c.row == ref.second)
                        key = c.key;
                conflicts << journaltext::rowText(ref.first, key);
            }
        }
        if (!conflicts.isEmpty()) {
            // Up to five rows are listed and the rest are counted; eight conflicts, for example,
            // give five lines and "... und 3 weitere".
            const qsizetype shown = std::min<qsizetype>(conflicts.size(), 5);
            QString list = conflicts.mid(0, shown).join(QStringLiteral("\r"));
            if (conflicts.size() > shown)
                list += QStringLiteral("\r... und %1 weitere").arg(conflicts.size() - shown);
            const QString question =
                QStringLiteral("\"%1\" betrifft Datensätze, die inzwischen anders geändert wurden:\r%2\r\r"
                               "Trotzdem ausführen? Die späteren Änderungen dieser Felder gehen dabei verloren.")
                    .arg(title, list);
            if (!(*ask)(question))
                return {
                    false, QStringLiteral("\"%1\" wurde nicht ausgeführt; es wurde nichts geändert.").arg(title), {}};
        }
    }

    // Result changes without the scoring that belongs to them leave the class to be scored again: a
    // change of what was sailed (rank, times, code, redress) without a change of the points.
    std::set<int> resultClasses;
    std::set<int> scoredClasses;
    const TableDef& ergebDef = m_dm.table(TableId::Ergeb).def();
    std::set<int> inputs;
    for (const char* name : {"GesegRang", "GestopZeit", "GesegZeit", "StartZeit", "ZielZeit", "WiedgutPkt", "DNF"})
        inputs.insert(ergebDef.fieldIndex(QString::fromLatin1(name)));
    std::set<int> outputs;
    for (const char* name : {"BerechRang", "BerechZeit", "WfPkt"})
        outputs.insert(ergebDef.fieldIndex(QString::fromLatin1(name)));
    for (const JournalChange& c : changes) {
        const int k = keyClass(c);
        // Changes whose key yields no class play no part in the rescoring decision.
        if (k <= 0)
            continue;
        if (c.table.compare(QLatin1String("Ergeb"), Qt::CaseInsensitive) == 0) {
            for (const FieldChange& f : c.fields) {
                if (inputs.count(f.field) != 0)
                    resultClasses.insert(k);
                if (outputs.count(f.field) != 0)
                    scoredClasses.insert(k);
            }
        } else if (c.table.compare(QLatin1String("Klassen"), Qt::CaseInsensitive) == 0) {
            const int scoredField = m_dm.table(TableId::Klassen).def().fieldIndex(QStringLiteral("Gewert_Ok"));
            for (const FieldChange& f : c.fields)
                if (f.field == scoredField)
                    scoredClasses.insert(k);
        }
    }
    std::set<int> toScore;
    // Example: class 3 changed GesegRang and WfPkt, so it already carries its scoring; class 4
    // changed only GesegRang, so toScore is {4}.
    for (const int k : resultClasses)
        if (scoredClasses.count(k) == 0)
            toScore.insert(k);

    // The action is begun before the writes, so the tables' change reports are recorded under this
    // undo, redo or restore.
    journal.beginSpecialAction(title, kind, target, backwards);
    try {
        // The tables go back exactly; the scoring the changed results need is the user's next step.
        writeSides(m_dm, wanted);
    } catch (const StoreError& e) {
        // The partial record is dropped, so a failed apply leaves no action behind in the journal.
        journal.abandonAction();
        return {false,
                QStringLiteral("\"%1\" konnte nicht ausgeführt werden:\r%2\rEs wurde nichts geändert.")
                    .arg(title, e.message()),
                {}};
    }
    journal.endAction();

    // Class settings are reloaded because Klassen rows may have changed, and only then are the
    // classes in toScore marked as not scored.
    m_dm.classSettings().load(m_dm.Klass());
    for (const int k : toScore)
        if (m_dm.classSettings().isDefined(k))
            m_dm.classSettings()[k].scored = false;
    GroupMarks& marks = m_dm.marks();
    // Protocol keys are rebuilt from the Wf table, since the apply may have added or removed
    // protocols.
    marks.protocolKeys.clear();
    const Table& wf = m_dm.table(TableId::Wf);
    if (wf.isOpen()) {
        const int keyField = wf.def().fieldIndex(QStringLiteral("KlWf"));
        wf.forEachId([&](RowId id) { marks.protocolKeys << wf.value(id, keyField).toString(); });
    }
    m_dm.markModified();

    Outcome out;
    out.done = true;
    out.classesToScore = toScore;
    out.message = QStringLiteral("%1.").arg(title);
    if (!toScore.empty()) {
        QStringList numbers;
        for (const int k : toScore)
            numbers << QString::number(k);
        out.message += toScore.size() == 1 ? QStringLiteral("\rDie Ergebnisse der Klasse %1 haben sich geändert: "
                                                            "bitte die Klasse neu werten.")
                                                 .arg(numbers.first())
                                           : QStringLiteral("\rDie Ergebnisse der Klassen %1 haben sich geändert: "
                                                            "bitte diese Klassen neu werten.")
                                                 .arg(numbers.join(QStringLiteral(", ")));
    }
    return out;
}

int History::repair(DataModule& dm)
{
    Journal& journal = dm.journal();
    const std::vector<long long> incomplete = journal.incompleteActions();
    if (incomplete.empty())
        return 0;
    // Recording is suspended so that the rollback writes are not recorded as a new action.
    journal.suspend();
    try {
        // incompleteActions lists the newest first, so later actions are rolled back before
        // earlier ones.
        for (const long long id : incomplete) {
            // Rolled back from the values recorded before each change: a change that never reached
            // its table is rolled back to what the table holds anyway.
            Sides before = sideOf(journal.changes(id), false);
            writeSides(dm, before);
            journal.discardAction(id);
        }
    } catch (...) {
        // The journal is resumed before the error propagates, so recording is not left switched
        // off.
        journal.resume();
        throw;
    }
    journal.resume();
    return static_cast<int>(incomplete.size());
}

} // namespace store
