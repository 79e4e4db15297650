#pragma once

#include "output/ListContext.h"
#include "scoring/core/TeamScoring.h"

#include <QStringList>
#include <optional>

namespace platform {
class Prompter;
}
namespace scoring {
struct ClassRun;
}
namespace store {
class DataModule;
}

namespace output {

// The team scoring of a class's result list: the entries of the run in final order, each with its
// team (`Tage`) and total (`GesamtPk`), counted with the team discards of the request.
scoring::TeamScoring teamScoring(const ListContext& context, const scoring::ClassRun& run, int discards);

// The check before a team list is made: the entries of the class counted per team; a team with no
// more boats than the discards refuses the list with the error. False when refused.
bool teamCountCheck(store::DataModule& dm, int classNumber, int discards, platform::Prompter& prompter);

// The team scoring of a list about to be made, with its messages: nullopt (after the error) when a
// team has too few boats; the warning when no entry has a team (the list is made without team
// results) and the warning that names the boats whose team is not one of the eight columns.
std::optional<scoring::TeamScoring> prepareTeams(const ListContext& context, const scoring::ClassRun& run, int discards,
                                                 platform::Prompter& prompter);

// "Bei mindestens einem Team ist die Zahl der Boote des Teams ..."
QString tooFewBoatsMessage();
// What an entry shows in a team column: its total, in parentheses as a team discard; empty when it
// shows nothing in that column.
QString teamCell(const scoring::TeamScoring& teams, std::size_t entry, int team, const QString& total);
// The summary values of a team: total and average with one decimal, the rank; empty when none.
QString teamTotalText(const scoring::TeamStanding& team);
QString teamAverageText(const scoring::TeamStanding& team);
QString teamRankText(const scoring::TeamStanding& team);

// Captions of the summary rows and the note of the team discards.
inline const QString kTeamTotals = QStringLiteral("Gesamtpunkte pro Team");
inline const QString kTeamAverages = QStringLiteral("Punktedurchschnitt pro Team");
inline const QString kTeamRanks = QStringLiteral("Rangfolge");
inline const QString kTeamDiscardNote = QStringLiteral("() = Team-Streicher");

// The team list as a text list: event lines, one row per entry with its total in its team's column
// and the three summary rows; cells separated by tabs.
QStringList teamTextList(const ListContext& context, const scoring::ClassRun& run, const scoring::TeamScoring& teams,
                         const ListRequest& request);

// The rows of the team list's HTML table (header row, a row per entry, the summary rows) and the
// number of its columns.
QStringList teamHtmlRows(const ListContext& context, const scoring::ClassRun& run, const scoring::TeamScoring& teams,
                         int* columns);

} // namespace output
