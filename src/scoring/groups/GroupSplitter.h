#pragma once

#include "scoring/SeriesRun.h"
#include "scoring/groups/GroupSettings.h"
#include "store/Table.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace store {
class DataModule;
}
namespace platform {
class ErrorReport;
class Prompter;
} // namespace platform

namespace scoring {

// Splits the entries of a group scoring into their starting groups: the first split before the
// first start, a new split after sailed races, the gold and silver groups of the final runs, the
// manual assignment cell by cell, the random qualification ranks and the reset. Works on the
// boats of the group-scored fleet among the `Segler` rows it is given (see fleet), in the order the
// Gruppen tab shows them (ties of the ranking keep that order), and on the group settings of the
// regatta header; the other fleets of the regatta are not touched. Every message goes through the
// prompter; a refused step changes nothing.
class GroupSplitter {
public:
    using Rows = std::vector<store::RowId>;

    GroupSplitter(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report);

    // The run that scores the overall class before a new split.
    SeriesRun& run() { return m_run; }

    GroupClasses classes() const;
    // The boats of the group-scored fleet among rows, in their order: those in a class with the
    // group mark (as primary or secondary class) and those in no class yet.
    Rows fleet(const Rows& rows) const;
    GroupSettings settings() const;
    // Races sailed in the group scoring: the header's flag, or a race status "1" or "2" in some
    // group class.
    bool racesSailed() const;

    // The class checks before the wizard goes on: an overall class, as many group classes as
    // groups planned (changing groups) or two (fixed groups). Tells the user why not.
    bool checkClasses(bool fixedGroups, int plannedGroups);
    // The automatic first split needs a `QualRg` for every entry.
    bool checkQualification(const Rows& rows);
    // Before the first start only; tells the user to use the new split otherwise.
    bool checkFirstSplit();
    // A new split (or the final runs) after sailed races: asks when the final runs have begun,
    // refuses without sailed races.
    bool checkNewSplit(bool finalRuns);

    // First split, automatic: the meander over `QualRg` (changing groups) or the letters by the
    // meander over `QualRg` and the pairing (fixed groups). Kind 1 or 2.
    bool splitChanging(const Rows& rows, int groups);
    bool splitFixed(const Rows& rows, int pairing);
    // First split by hand: only the kind (4 or 5) and its settings; the grid takes the cells.
    bool startManual(bool fixedGroups, int groups, int pairing);

    // New split after sailed races (kinds 1 and 4: meander over `GesamtRg`; kinds 2 and 5: new
    // pairs, or new letters after the question). The races of the old split are fixed first.
    bool resplit(const Rows& rows, int pairing, bool newLetters);
    // Gold and silver groups of the final runs: the first goldCount of the overall ranking sail
    // in the gold class, the others in the silver class. Kind 3.
    bool splitFinal(const Rows& rows, int goldClass, int silverClass, int goldCount);

    // The "Quali" cell: digits only (the user is told otherwise and the cell keeps its value);
    // an empty cell clears the rank.
    void editQualification(store::RowId row, const QString& text);
    // Manual cells. The text is what the user left in the cell.
    void editGroupLetter(store::RowId row, const QString& text);
    void editPrimaryClass(store::RowId row, const QString& text);
    // "Ende der Manuellen Gruppenbildung.": every entry needs its group.
    bool endManual(const Rows& rows);

    // `QualRg` as a random permutation of 1 ... rows, after the question. The seed makes the
    // draw repeatable.
    bool fillRandomQualification(const Rows& rows, std::uint32_t seed);
    // Back to no groups, after the question.
    bool reset(const Rows& rows);
    // The information box naming the group classes and the overall class.
    void showClassInfo();

    // The k-th entry drawn is given the number k: a random permutation of 1 ... count.
    static std::vector<int> randomRanks(int count, std::uint32_t seed);

private:
    using Fields = std::initializer_list<std::pair<const char*, QVariant>>;
    QString value(store::RowId row, const char* field) const;
    void setFields(store::RowId row, Fields fields);
    // Runs bulk writes as one transaction under the error report; the Gruppen grid is told once.
    bool write(const std::function<void()>& work);
    Rows rankedBy(const Rows& rows, const char* field) const;
    bool overallAssigned(const Rows& rows, int overall);
    bool scoreOverall(const GroupClasses& classes);
    void fixSailedRaces(const std::vector<int>& classes);
    void assignMeander(const Rows& ranked, const GroupClasses& classes, int groups);
    void assignLetters(const Rows& ranked);
    void assignPairs(const Rows& rows, const GroupClasses& classes, int pairing);
    void finishAssignment(GroupSettings settings, bool firstSplit);
    bool confirmManualChange();

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    platform::ErrorReport& m_report;
    SeriesRun m_run;
};

} // namespace scoring
