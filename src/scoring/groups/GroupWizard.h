#pragma once

#include "scoring/groups/GroupSplitter.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

namespace scoring {

// `TDlgGrup` ("Gruppen bilden für Gruppenwertung") without its widgets: the steps of the wizard,
// the way from one to the next, the history of "Zurück" and what "Beenden" does. The dialog shows
// the step's panel and hands the user's choices in through choices().
class GroupWizard {
public:
    enum class Purpose { FirstSplit, NewSplit, FinalRuns };
    enum class Outcome { Open, Finished, Closed };

    // The steps, numbered as the panels of the dialog.
    enum Step {
        KindStep = 1,
        GroupsStep = 2,
        MeanderStep = 3,
        LettersStep = 4,
        PairsStep = 5,
        NewMeanderStep = 6,
        NewFixedStep = 7,
        FinalInfoStep = 8,
        FinalClassesStep = 9,
        WarningStep = 10,
        ChangingWayStep = 11,
        FixedWayStep = 12,
        ManualPairsStep = 13,
        ManualLettersStep = 14,
        ManualChangingStep = 15,
    };

    struct Choices {
        bool fixedGroups = false; // step 1
        int groups = 2;           // step 2, 2 to 4
        bool manual = false;      // steps 11 and 12
        int pairing = 1;          // steps 5 and 13, 1 to 3
        bool newLetters = false;  // step 7
        int goldClass = 1;        // step 9
        int silverClass = 2;
        int goldCount = GroupSettings::kProposedGoldCount;
        bool hideWarning = false; // step 10
    };

    static constexpr int kHistory = 15;
    static const QStringList kPairings; // captions of `GrupPaare` 1 to 3

    GroupWizard(GroupSplitter& splitter, std::function<GroupSplitter::Rows()> rows);

    // Whether the warning of step 10 is skipped, and where its check box is remembered.
    void setWarningSetting(std::function<bool()> hidden, std::function<void(bool)> remember);

    // Runs the checks of the button; true when the wizard opens (at its first step).
    bool start(Purpose purpose);

    Purpose purpose() const { return m_purpose; }
    int step() const { return m_step; }
    Outcome outcome() const { return m_outcome; }
    Choices& choices() { return m_choices; }
    const Choices& choices() const { return m_choices; }

    QString heading() const;
    // The explanation of the step's panel.
    QString explanation() const;
    // "Weiter" turns into "Beenden" on a step that does the work.
    bool isLastStep() const;
    QString nextCaption() const;
    bool canGoBack() const { return !m_history.empty(); }

    // "Weiter" or "Beenden". A refused check closes the wizard without change.
    Outcome next();
    // "Zurück".
    void back();
    // "Abbrechen": closes without change.
    void cancel();

private:
    int following() const;
    bool finish();
    void moveTo(int step);

    GroupSplitter& m_splitter;
    std::function<GroupSplitter::Rows()> m_rows;
    std::function<bool()> m_warningHidden;
    std::function<void(bool)> m_rememberWarning;
    Purpose m_purpose = Purpose::FirstSplit;
    Outcome m_outcome = Outcome::Closed;
    int m_step = KindStep;
    std::deque<int> m_history;
    Choices m_choices;
};

} // namespace scoring
