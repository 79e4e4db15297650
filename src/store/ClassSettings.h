#pragma once

#include "FinalSeriesSettings.h"

#include <QString>
#include <array>

namespace store {

class View;

// The in-memory copy of the classes that the rest of the program reads instead of the table.
struct ClassSetting {
    bool defined = false;
    bool chosenForResults = false;
    bool chosenForPrinting = false;
    bool chosenForProtocol = false;
    QString name;
    QChar scoringType; // Wert_Art
    QChar resultType;  // Erg_Art
    bool kangaroo = false;
    int finishCounter = 0;
    int discards = 0;
    QString pointsSystem;
    bool rankingList = false;
    float rankingFactor = 0;
    bool scored = false;
    int crewSize = 1;
    bool birthYear = false;
    bool teamScoring = false;
    bool groupScoring = false;
    bool groupWork = false;
    bool championshipFinal = false;
    int finalRole = 0;
    int entryCount = 0;
    QChar kind; // Kl_Art: 'P' or 'S'
    bool primaryScoring = false;
    // What the last scoring run of the class used, for the legends of its lists.
    bool rdgUsed = false;
    bool scpOrDplUsed = false;
    bool zfpUsed = false;
    bool nonFinisherUsed = false;
    bool dnaUsed = false;
};

class ClassSettings {
public:
    static constexpr int kClasses = 15;
    static constexpr int kNone = 16;

    ClassSetting& operator[](int classNumber) { return m_entries.at(classNumber - 1); }
    const ClassSetting& operator[](int classNumber) const { return m_entries.at(classNumber - 1); }
    bool isDefined(int classNumber) const
    {
        return classNumber >= 1 && classNumber <= kClasses && m_entries[classNumber - 1].defined;
    }

    // Rebuilds the table from the classes view (walked in key order, position kept). Does nothing
    // when the view is not open. The selections of the tabs are kept.
    void load(View& klassen);
    // The same, then the final-series roles from the final-series settings. A Gewert_Wf shorter
    // than fifteen characters is padded with "0" and stored back.
    void load(View& klassen, const FinalSeriesSettings& finalSeries);
    // Roles of the classes with the final-series mark: 3 final, 4 fleet group, 5 a secondary class
    // (the overall results), 1 the qualification class; 0 for every other class.
    void assignFinalRoles(const FinalSeriesSettings& finalSeries);
    // Fills one entry from the current row of a classes view.
    void fill(int classNumber, const View& klassen);
    void clear();
    void updateSummaries();

    int largestCrewSize() const { return m_largestCrew; }
    bool anyBirthYear() const { return m_anyBirthYear; }
    bool anyTimes() const { return m_anyTimes; }
    int classUnderEdit = kNone;

private:
    std::array<ClassSetting, kClasses> m_entries{};
    int m_largestCrew = 1;
    bool m_anyBirthYear = false;
    bool m_anyTimes = false;
};

} // namespace store
