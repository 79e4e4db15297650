#pragma once

#include "ResultSession.h"
#include "store/Table.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
class View;
} // namespace store

namespace entry {

// The checks that run before a row of the result view is stored, and what follows its store.
class ResultChecker {
public:
    virtual ~ResultChecker() = default;
    // The result checks of the modified fields; false refuses the store (the row stays in edit).
    virtual bool checkResult(store::View& seg) = 0;
    // The row was stored: other entries' ranks move now.
    virtual void resultStored() = 0;
    virtual void resultCancelled() = 0;
};

// The record rules of the result views Seg (result grid), SegZE (finish order) and SegDr (rank
// moves and bulk fills), and the hand-over of a stored result into its Ergeb row.
class ResultRules {
public:
    // Which view's store must go to Ergeb.
    enum class Mark { Seg, SegZE, SegDr };

    // The values of one entry in one race as they go into its Ergeb row.
    struct Staged {
        QString key;
        int race = 0;
        QString rank;
        QString finish;
        QString sailed;
        QString start; // ZielZeit: the individual start, or the class start handed by SegZE/SegDr
        QString points;
        QString code;
        int zfp = 0;
        QString groupClass;
    };

    ResultRules(store::DataModule& dm, platform::Prompter& prompter, ResultSession& session);
    ~ResultRules();
    ResultRules(const ResultRules&) = delete;
    ResultRules& operator=(const ResultRules&) = delete;

    void setChecker(ResultChecker* checker) { m_checker = checker; }
    // What the tab does when the result view scrolls or a view it shows is closed.
    void setOnScroll(std::function<void()> f) { m_onScroll = std::move(f); }
    void setOnClosed(std::function<void()> f) { m_onClosed = std::move(f); }

    void setMark(Mark mark) { m_marks[static_cast<int>(mark)] = true; }
    bool marked(Mark mark) const { return m_marks[static_cast<int>(mark)]; }
    // The rank the current entry had when its edit began.
    const QString& oldRank() const { return m_oldRank; }

    // Writes the staged values into the Ergeb row of key and race (inserted, updated, or deleted
    // when the result became empty). False after the mismatch message.
    bool updateErgeb(const QString& key, int race);
    void stage(const Staged& staged) { m_staged = staged; }

    // Clears the working fields of an entry of the open race and deletes its Ergeb row, without
    // checks (deleting all results, taking back a finisher).
    void eraseResult(store::RowId entry, bool withStart);
    // Writes working fields of an entry straight into the table (no rules).
    void writeFields(store::RowId entry, const std::vector<std::pair<int, QVariant>>& fields);

    // The Ergeb values of an entry row as a view shows it.
    Staged stagedOf(const store::View& v, bool handStart) const;

private:
    void install();
    void afterPost(store::View& v, Mark mark);

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    ResultSession& m_session;
    ResultChecker* m_checker = nullptr;
    std::function<void()> m_onScroll;
    std::function<void()> m_onClosed;
    bool m_marks[3] = {false, false, false};
    QString m_oldRank;
    Staged m_staged;
    // The views outlive these rules: their handlers do nothing once the rules are gone.
    std::shared_ptr<ResultRules*> m_alive;
};

} // namespace entry
