#pragma once

#include "scoring/ClassRun.h"
#include "scoring/LoadedClass.h"
#include "store/ClassSettings.h"
#include "store/FinalSeriesSettings.h"

#include <functional>
#include <optional>

namespace platform {
class ErrorReport;
class Prompter;
} // namespace platform

namespace store {
class DataModule;
struct ClassSetting;
} // namespace store

namespace scoring {

class Explanation;

// What a run is asked to do; anything not given is taken from the class's stored settings.
struct RunRequest {
    RunMode mode = RunMode::Batch;
    std::optional<QString> statuses;     // fifteen race statuses ("0" ... "5")
    std::optional<int> discards;         // Anz_Strei
    std::optional<bool> primaryTakeover; // secondary class: score it inside its primary class's fleet
    int singleRace = 0;                  // re-score before the result list of this one race
    // Re-score of one race in the group split it was sailed in: no ranking-list points, and the
    // class's stored statuses and discards are left as they are.
    bool raceInSplit = false;
    // Where the scoring records how it decided, for the boats the explanation asks for.
    Explanation* explanation = nullptr;
};

// The series scoring run of one class: validation with every message, the discards question,
// the scoring, the primary takeover of a secondary class, the group and final-series preparation
// and the write-back of the results. Every message goes through the prompter.
class SeriesRun {
public:
    SeriesRun(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report);

    // Qualification class of a final series (kept in the settings file, handed in by the shell).
    void setQualificationClass(int classNumber) { m_qualificationClass = classNumber; }
    // Told when a run has scored the final race for the first time (the parameters are locked from
    // then on, the Gruppen tab goes).
    void setFinalScoredHook(std::function<void()> hook) { m_finalScoredHook = std::move(hook); }
    // The same, read at every run from where the program keeps it (the settings file), so that a
    // final planned on the Finale tab counts from the next run on.
    void setQualificationClassSource(std::function<int()> source) { m_qualificationSource = std::move(source); }
    // Where the current factor of the yardstick/current formula is kept (the text of the options,
    // "0,75"): it is read at every run, so that a changed option counts from the next run on.
    void setCurrentFactorSource(std::function<QString()> source) { m_currentFactorSource = std::move(source); }
    // The factor of a stored text: 1.00 when empty or unreadable, else held to 0.75 ... 1.00 as
    // the options dialog shows it.
    static float currentFactorOf(const QString& text);

    // Loads the scoring entries of a class (choosing a class on the Wertung tab).
    std::optional<LoadedClass> load(int classNumber);

    // Start on the Wertung tab: a loaded class with the statuses, discards and takeover of the tab.
    ClassRun start(const LoadedClass& loaded, const QString& statuses, int discards, bool primaryTakeover);

    // Batch run (several classes in turn, the batch tool): loads the class and scores it with the
    // request's values or the stored ones.
    ClassRun batch(int classNumber, const RunRequest& request = {});
    // A batch run of a class already loaded (the loading's messages are not shown again).
    ClassRun batch(LoadedClass loaded, const RunRequest& request = {});

    // Re-score before a list is produced; with singleRace only that race is scored and nothing is
    // written back. Warns when the class has no results.
    ClassRun rescoreForOutput(int classNumber, int singleRace = 0);
    // The same re-score (nothing written back), recording into explanation how each score of the
    // boats it asks for was decided.
    ClassRun explain(int classNumber, Explanation& explanation);

    // Re-scores one race of group classes in the split it was sailed in, after result entry set
    // the entries' group classes back to that split: the race alone ("1", every other race "0"),
    // without discards and ranking-list points. The classes' stored statuses and discards stay.
    std::vector<ClassRun> rescoreRaceInSplit(int race, const std::vector<int>& classes);

    // The final-series settings of the open group (header fields, qualification class).
    store::FinalSeriesSettings finalSeries() const;

private:
    ClassRun rescore(int classNumber, int singleRace, Explanation* explanation);
    // The run of one class, one step after the other: the races and discards, the sub-classes an
    // overall class takes fixed races from, the fleet of a primary takeover, the settings, the
    // checks, the scoring, and the write-back.
    ClassRun execute(LoadedClass loaded, RunRequest request);
    // Statuses, discards and primary takeover of the run, from the request or the stored values.
    void chooseRaces(ClassRun& run, const LoadedClass& loaded, const RunRequest& request,
                     const store::FinalSeriesSettings& finalSeries);
    // False (with a warning) when the run counts no race.
    bool hasCountedRace(ClassRun& run);
    // Scores the sub-classes (see prepareSubClasses) and loads the class again with their points.
    bool prepareAndReload(LoadedClass& loaded, ClassRun& run);
    // The class settings the run scores by: the primary class's, for a takeover with the discards
    // and ranking-list settings of the class scored.
    store::ClassSetting rulesOfRun(const ClassRun& run) const;
    // Fixed races scored where they were sailed, and the validation; false when the run is refused.
    bool checkScoredClass(ClassRun& run, const LoadedClass& scored, const store::FinalSeriesSettings& finalSeries);
    // Scores the entries into the run, shows the scoring's messages and keeps its legend flags;
    // records how each score was decided where an explanation is asked for.
    void score(ClassRun& run, LoadedClass& scored, Explanation* explanation);
    // After a primary takeover: the class's own members, ranked among themselves.
    void keepOwnMembers(ClassRun& run, const LoadedClass& loaded);
    // Writes the results back and marks a final race scored for the first time.
    void writeBack(ClassRun& run, const LoadedClass& loaded, const store::FinalSeriesSettings& finalSeries,
                   RunMode mode);
    // Scores the classes an overall class takes fixed races from (group classes; final and fleet
    // classes), each with its stored statuses and with the races the overall class takes from it
    // that it has not scored yet. Tells the user which class could not be scored.
    bool prepareSubClasses(const LoadedClass& loaded, const store::ClassSetting& setting, ClassRun& run);
    // The fixed races whose boats have results but no stored points, by the class they are scored
    // in (the boat's own class, else the class scored).
    std::vector<std::pair<int, std::vector<int>>> unscoredFixedRaces(const LoadedClass& scored, const QString& statuses,
                                                                     bool notHeld) const;
    // One error naming those classes and races; the run of classNumber is refused.
    void refuseUnscored(int classNumber, const std::vector<std::pair<int, std::vector<int>>>& missing);
    SeriesSettings settingsFor(const LoadedClass& scored, const store::ClassSetting& rules, const QString& statuses,
                               int discards, const store::FinalSeriesSettings& finalSeries);
    ClassRun::Outcome validate(const LoadedClass& scored, const SeriesSettings& settings, int classNumber,
                               const store::FinalSeriesSettings& finalSeries);
    QString scoredStatuses(int classNumber, const QString& stored, int singleRace,
                           const store::FinalSeriesSettings& finalSeries);
    void markFinalScored(store::FinalSeriesSettings finalSeries);

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    platform::ErrorReport& m_report;
    int m_qualificationClass = 0;
    std::function<int()> m_qualificationSource;
    std::function<QString()> m_currentFactorSource;
    std::function<void()> m_finalScoredHook;
    int m_depth = 0;
};

// The fifteen statuses of the race boxes: "1" for a checked race, "2" where its fixed box is
// checked too, "0" otherwise; for a class of final-series role 3, 4 or 5 the final race becomes
// "3", "4" or "5" when it would be "1" or "2".
QString statusesOfBoxes(const std::array<bool, kRaces>& races, const std::array<bool, kRaces>& fixed, int finalRole,
                        int finalRace);

// Whether a race newly taken into the scoring of class n is a fixed race: the overall class of a
// group scoring and the overall class of a final series (role 5) take their races' points from the
// classes the races were sailed in.
bool tickedRaceIsFixed(const store::ClassSettings& classes, int n);

} // namespace scoring
