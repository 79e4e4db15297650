#pragma once

#include "Journal.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <set>

namespace store {

class DataModule;

// Undo, redo and restore of the journal's user actions on the open group's tables. Each is one
// new action of the journal, written in one transaction over the tables: it is applied whole or
// not at all.
class History {
public:
    explicit History(DataModule& dm);

    // Asked before an undo or redo that would overwrite later changes of the same rows; true goes on.
    using Ask = std::function<bool(const QString& question)>;

    struct Outcome {
        bool done = false;
        // What happened or why nothing did, in German, for the user.
        QString message;
        // Classes whose results changed without their scoring: they need a new scoring run.
        std::set<int> classesToScore;
    };

    // The action an undo would take back, and the one a redo would bring back.
    std::optional<JournalAction> nextUndo() const;
    std::optional<JournalAction> nextRedo() const;
    Outcome undo(const Ask& ask);
    Outcome redo(const Ask& ask);
    // Takes back one chosen action (not necessarily the latest).
    Outcome undoAction(long long id, const Ask& ask);
    // Brings every table back to its state at time: the changes of all later actions are taken
    // back as one new action.
    Outcome restore(const QDateTime& time);

    // Rolls back the actions a crash left incomplete and removes them from the journal; gives their
    // number.
    static int repair(DataModule& dm);

    // The description of a time for the user: "13.12.2026 14:03:12".
    static QString timeText(const QDateTime& time);

private:
    std::vector<JournalChange> changesWithUpkeep(long long id) const;
    Outcome apply(const std::vector<JournalChange>& changes, bool backwards, const QString& title, ActionKind kind,
                  long long target, const Ask* ask);

    DataModule& m_dm;
};

} // namespace store
