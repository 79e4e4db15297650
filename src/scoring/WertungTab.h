#pragma once

#include "scoring/ClassRun.h"
#include "scoring/LoadedClass.h"
#include "scoring/ResultGridModel.h"
#include "scoring/SeriesRun.h"
#include "workspace/WorkspaceTab.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <optional>

namespace scoring {

// The Wertung tab: choosing a class, the race and fixed boxes with their coupling rules for group
// and final-series classes, discards, the secondary-class choice, the details switches and the
// start of the run. The widget shows what this exposes and forwards its events here.
class WertungTab : public QObject, public workspace::WorkspaceTab {
    Q_OBJECT
public:
    enum Detail { DetailClub = 1, DetailBoat = 2, DetailSailedTime = 4, DetailCorrectedTime = 8 };

    WertungTab(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
               QObject* parent = nullptr);

    SeriesRun& run() { return m_run; }
    ResultGridModel& grid() { return m_grid; }

    // EdWeKlNr, EdWeKlName, MemoKlHinweis.
    const QString& classNumberText() const { return m_numberText; }
    const QString& className() const { return m_name; }
    const QString& classHint() const { return m_hint; }
    int classNumber() const { return m_loaded ? m_loaded->classNumber : 0; }
    void EdWeKlNrChange(const QString& text);
    void EdWeKlNrExit();
    // Double click: the pick list lbxWeKlNr, one line per class; its height in pixels.
    void EdWeKlNrDblClick();
    bool pickListVisible() const { return m_pickListVisible; }
    const QStringList& pickList() const { return m_pickList; }
    int pickListHeight() const { return m_pickList.size() > 7 ? 199 : 97; }
    void lbxWeKlNrClick(int row);

    // ChBWeWf1 ... ChBWeWf15 and ChBWeWf1F ... ChBWeWf15F; the click handlers get the new state.
    bool raceChecked(int race) const { return m_race[index(race)]; }
    bool raceEnabled(int race) const { return m_raceEnabled[index(race)]; }
    bool fixedChecked(int race) const { return m_fixed[index(race)]; }
    // A race without results can be neither scored nor fixed.
    bool fixedEnabled(int race) const { return m_raceEnabled[index(race)]; }
    bool fixedBoxesVisible() const;
    void ChBWeWfClick(int race, bool checked);
    void ChBWeWfFClick(int race, bool checked);
    // The statuses the boxes give now.
    QString statuses() const;

    // SpinEdWeStreich.
    int discards() const { return m_discards; }
    bool discardsEnabled() const { return m_loaded && m_loaded->highestResultRace >= 2; }
    void SpinEdWeStreichChange(int value) { m_discards = std::clamp(value, 0, 6); }

    // GrBoxWe3 with RBtnWe1 / RBtnWe2.
    bool takeoverChoiceVisible() const;
    bool primaryTakeover() const { return m_takeover; }
    void RBtnWe1Click() { m_takeover = false; }
    void RBtnWe2Click() { m_takeover = true; }

    // "Datails anzeigen": ChBoxWeClub, ChBoxWeBoot, ChBoxWeGesZt, ChBoxWeBerZt.
    int details() const { return m_details; }
    bool detailEnabled(Detail detail) const;
    void setDetail(Detail detail, bool on);

    void WeStartClick();
    void WeAbbrechenClick();
    void WeHilfeClick();

    const std::optional<ClassRun>& lastRun() const { return m_lastRun; }

    // On the workspace: leaving the tab, opening and closing a group reset it ("Abbrechen").
    QString caption() const override { return QStringLiteral("Wertung"); }
    bool leave() override
    {
        WeAbbrechenClick();
        return true;
    }
    void groupOpened() override { WeAbbrechenClick(); }
    void groupClosed() override { WeAbbrechenClick(); }

signals:
    // Anything shown on the tab changed.
    void changed();
    // The class number edit should take the focus.
    void focusClassNumber();

private:
    static size_t index(int race) { return static_cast<size_t>(std::clamp(race, 1, kRaces) - 1); }
    void chooseClass(int number);
    void clearClass();
    void resetTab();
    void prepareBoxes();
    void showGrid();
    int finalRole() const;
    bool isGroupClass() const;
    void setFinalRace(int race);
    bool confirmUnfix(int race);

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    SeriesRun m_run;
    ResultGridModel m_grid;

    QString m_numberText;
    QString m_name;
    QString m_hint;
    std::optional<LoadedClass> m_loaded;
    std::optional<ClassRun> m_lastRun;
    QStringList m_pickList;
    bool m_pickListVisible = false;
    std::array<bool, kRaces> m_race{};
    std::array<bool, kRaces> m_raceEnabled{};
    std::array<bool, kRaces> m_fixed{};
    int m_discards = 0;
    bool m_takeover = true;
    int m_details = 0;
    int m_highestRace = 0;
};

} // namespace scoring
