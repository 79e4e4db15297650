#pragma once

#include "RankMoves.h"
#include "ResultRules.h"

#include <QString>

namespace platform {
class Prompter;
}

namespace entry {

// The checks of a result being stored (code, points, rank, individual start time, finish time, in
// this order, each only when its field changed), with the questions about dead heats, rank
// insertion and closing gaps, and the sailed time.
class ResultChecks : public ResultChecker {
public:
    ResultChecks(store::DataModule& dm, platform::Prompter& prompter, ResultSession& session, ResultRules& rules);

    // ResultChecker
    bool checkResult(store::View& seg) override;
    void resultStored() override;
    void resultCancelled() override { m_moves.clear(); }

    // The control to give the focus after a refused store ("EdERang", "EdEGestZt", ...).
    const QString& failedControl() const { return m_failedControl; }

    // The start value of a class in the open race: its 8 characters of StartZeit ("00:00:00" when
    // the list is short; written back filled up when store is set).
    QString classStart(int classNumber, bool store);
    // Sailed time finish - start; a negative difference gives "00:00:00" and, while allowed, the message.
    QString sailedTime(const QString& start, const QString& finish);

    // The single checks, also used by the finish-order entry and the batch tool.
    bool checkCode(store::View& v);
    bool checkPoints(store::View& v);
    bool checkRank(store::View& v);
    bool checkStartTime(store::View& v);
    bool checkFinishTime(store::View& v);

    RankMoves& moves() { return m_moves; }

    // The codes of the pick list, each with its text after a tab.
    static const QStringList& codePickList();
    // The code clears the rank and times of a finisher (for an individual-start class: start and sailed time).
    static bool clearsFinish(const QString& code, QChar resultType);
    static bool rankAllowed(const QString& code);
    static bool isPointsCode(const QString& code);

private:
    int classOf(const store::View& v) const;
    QChar resultTypeOf(int classNumber) const;
    bool fail(const QString& control);
    // A refused rank, or a "Nein" to a question: the edit is dropped, the stored values show again.
    bool refuse(store::View& v, const QString& control);
    void planGapClose(store::View& v, int classNumber, int oldRank, bool ask);

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    ResultSession& m_session;
    ResultRules& m_rules;
    RankMoves m_moves;
    QString m_failedControl;
    bool m_closeGapCounts = false; // the gap closed: in finishing order the class's counter goes down
    int m_gapClass = 0;
    bool m_rankClearedByCode = false; // the code cleared the rank and closed its gap
};

} // namespace entry
