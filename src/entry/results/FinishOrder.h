#pragma once

#include "ResultSession.h"
#include "store/Table.h"

#include <QString>
#include <vector>

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
}

namespace entry {

class RankMoves;
class ResultRules;

// Input in finishing order: a boat taken from the list of entries without a result gets the next
// place of its class (rank classes) and the next running number; the last one can be taken back.
class FinishOrder {
public:
    enum class Search { Recorded, Several, AlreadyFinished, NotFound };

    FinishOrder(store::DataModule& dm, platform::Prompter& prompter, ResultSession& session, ResultRules& rules,
                RankMoves& moves);

    // Shows the waiting entries (Count 3000) in the finish-order view.
    void showWaiting();
    // Records the entry as the next finisher, in a rank class with the next place of its class
    // unless withPlace is off (a boat that comes in with a code). False when it is not waiting.
    bool record(store::RowId entry, bool withPlace = true);
    // Looks a sail number up among the waiting entries; one match is recorded. Several matches
    // are put into matches for the pick list; the two misses are told to the user.
    Search recordSailNumber(const QString& sailNumber, std::vector<store::RowId>& matches);
    // The entries of a sail number (case-insensitive) that wait in the list and that have finished.
    struct Found {
        std::vector<store::RowId> waiting;
        std::vector<store::RowId> finished;
    };
    Found find(const QString& sailNumber) const;
    // The message when a sail number is neither waiting nor among the finished.
    void tellNotFound();
    // The finisher with the highest number, -1 when none.
    store::RowId lastFinisher() const;
    // Takes the last finisher back to the waiting list. False when there is none.
    bool deleteLast();

private:
    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    ResultSession& m_session;
    ResultRules& m_rules;
    RankMoves& m_moves;
};

} // namespace entry
