/*
 * Parses the score command's options and runs a batch scoring of the chosen classes on a
 * scoring::SeriesRun. Each class gets a fixed-width German table and, on request, a JSON entry.
 * scoreClasses orders the classes with scoringOrder so overall classes come after the classes they
 * are made of. It then loads each class, turns --races into statuses where given and scores it
 * with batch. Classes marked for team scoring also pass through output::teamScoring, whose result
 * feeds both printTeams and teamsJson. One ok flag gathers every refusal, so a partial failure is
 * reported while the remaining classes are still scored.
 */
#include "ScoreCommand.h"

#include "output/TeamList.h"
#include "platform/Numbers.h"
#include "platform/Progress.h"
#include "platform/Prompter.h"
#include "scoring/RunJson.h"
#include "scoring/SeriesRun.h"
#include "scoring/core/RaceScoring.h"
#include "scoring/core/TimeText.h"
#include "store/DataModule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <cmath>

namespace cli {

namespace {

// Reads the scoring core's std::string as UTF-8 for Qt output.
QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

using scoring::hundredths;

// What one race shows in the table: the code, or the computed rank, and the points text.
QString raceCell(const scoring::RaceResult& r)
{
    // The points text is trimmed so the caller can pad the whole cell to a fixed width.
    const QString points = text(scoring::racePointsText(r)).trimmed();
    // A race with a code shows the code text, a blank and then the points, as in "ZFP (18,0)z". A
    // race without a code shows only the points.
    if (r.code != scoring::Code::None)
        return text(std::string(scoring::codeText(r.code))) + QLatin1Char(' ') + points;
    return points;
}

void printClass(const scoring::ClassRun& run, const QString& name, QTextStream& out)
{
    QList<int> races;
    // Only races accepted by isCountedStatus get a column. With races 1, 2 and 4 counted, the
    // columns are Wf 1, Wf 2 and Wf 4.
    for (int r = 1; r <= scoring::kRaces; ++r)
        if (scoring::isCountedStatus(run.settings.status(r)))
            races << r;
    using platform::numbers::counted;
    // The header line names the points system (BPS or LPS), the counted races and the discards.
    // For a class taken over from its primary class, it also names that class's number.
    out << QStringLiteral("Klasse %1  %2  (%3, %4, %5 Streicher%6)\n")
               .arg(run.classNumber)
               .arg(name)
               .arg(run.settings.rules.pointsSystem == scoring::PointsSystem::Bps ? QStringLiteral("BPS")
                                                                                  : QStringLiteral("LPS"))
               .arg(counted(races.size(), QStringLiteral("Wettfahrt"), QStringLiteral("Wettfahrten")))
               .arg(run.discards)
               .arg(run.primaryTakeover ? QStringLiteral(", Wertung von Primärklasse %1").arg(run.primaryClass)
                                        : QString());
    QString heading = QStringLiteral("Rang  Segel-Nr        Steuermann/frau      ");
    for (const int r : races)
        heading += QStringLiteral("%1 ").arg(QStringLiteral("Wf %1").arg(r), -11);
    heading += QStringLiteral("  Gesamt");
    if (run.settings.rules.rankingList)
        heading += QStringLiteral("  RL-Pkt");
    out << heading << '\n';
    for (const scoring::ScoringEntry& e : run.entries) {
        // The rank is right-aligned in 4 characters, nationality and sail number together in 14,
        // and the helmsman in 20, keeping each column under its heading.
        QString line = QStringLiteral("%1  %2  %3 ")
                           .arg(e.seriesRank, 4)
                           .arg(QStringLiteral("%1 %2").arg(text(e.nationality), text(e.sailNumber)), -14)
                           .arg(text(e.helmsman), -20);
        for (const int r : races)
            // At least one blank after a cell, also after "ZFP (18,0)z".
            line += QStringLiteral("%1 ").arg(raceCell(e.race(r)), -11);
        // The total is right-aligned in 8 characters with one decimal. When the class rules keep a
        // ranking list, its points follow in 8 characters with two decimals.
        line += QStringLiteral("%1").arg(platform::numbers::formatFixed(e.totalPoints, 1), 8);
        if (run.settings.rules.rankingList)
            line += QStringLiteral("%1").arg(platform::numbers::formatFixed(e.rankingListPoints, 2), 8);
        out << line << '\n';
    }
    // The German legend is printed only when the run has one; a blank line always ends the class.
    const std::string legend = run.legend(scoring::Language::German);
    if (!legend.empty())
        out << text(legend) << '\n';
    out << '\n';
}

// The teams of a class marked for team scoring, after its table; the refusal of the printed list
// is said, and the teams are then shown without totals.
void printTeams(const output::ListContext& context, const scoring::ClassRun& run, const scoring::TeamScoring& teams,
                platform::Prompter& prompter, QTextStream& out)
{
    using Outcome = scoring::TeamScoring::Outcome;
    // Too few boats is reported as an error, but the team table is still printed after it.
    if (teams.outcome == Outcome::TooFewBoats)
        prompter.error(QStringLiteral("Klasse %1: ").arg(run.classNumber) + output::tooFewBoatsMessage());
    // Each index in outside is a boat whose team, read from its entry's Tage field, lies outside
    // teams 1 to 8. Such a boat only draws a warning.
    for (const std::size_t i : teams.outside)
        prompter.warning(QStringLiteral("Klasse %1: Das Boot %2 hat das Team \"%3\"; die Teamwertung kennt nur die "
                                        "Teams 1 bis 8.")
                             .arg(run.classNumber)
                             .arg(text(run.entries[i].sailNumber))
                             .arg(context.entry(QString::fromStdString(run.entries[i].key)).text("Tage").trimmed()));
    // When no boat is in any team, only a short line is printed and no table.
    if (teams.outcome == Outcome::NoTeams) {
        out << QStringLiteral("Teamwertung: den Teams wurden keine Boote zugeordnet.\n\n");
        return;
    }
    out << QStringLiteral("Teamwertung (%1 Team-Streicher)\n").arg(teams.discards);
    out << QStringLiteral("Team  Boote  gezählt    Punkte  Schnitt  Rang\n");
    for (int t = 1; t <= scoring::kTeams; ++t) {
        const scoring::TeamStanding& s = teams.team(t);
        // Teams without members are left out of both the table and the JSON.
        if (s.members == 0)
            continue;
        // Total, average and rank come as ready texts from the output helpers, right-aligned to
        // the heading's widths.
        out << QStringLiteral("%1  %2  %3  %4  %5  %6\n")
                   .arg(t, 4)
                   .arg(s.members, 5)
                   .arg(s.counting, 7)
                   .arg(output::teamTotalText(s), 8)
                   .arg(output::teamAverageText(s), 7)
                   .arg(output::teamRankText(s), 4);
    }
    out << '\n';
}

// Per team with members: its members in series order with their totals and whether they count,
// the counting members, total, average and rank (null where the team has none).
QJsonArray teamsJson(const output::ListContext& context, const scoring::ClassRun& run,
                     const scoring::TeamScoring& teams)
{
    QJsonArray out;
    for (int t = 1; t <= scoring::kTeams; ++t) {
        const scoring::TeamStanding& s = teams.team(t);
        if (s.members == 0)
            continue;
        QJsonArray members;
        for (std::size_t i = 0; i < run.entries.size(); ++i) {
            // Members are found by scanning every entry against teamOf, so they come in series
            // order.
            if (teams.teamOf[i] != t)
                continue;
            // A member's total is read back from its entry's GesamtPk field. A text that
            // parseDecimal cannot read becomes JSON null.
            const auto total = platform::numbers::parseDecimal(
                context.entry(QString::fromStdString(run.entries[i].key)).text("GesamtPk"));
            members.append(QJsonObject{
                {QStringLiteral("key"), text(run.entries[i].key)},
                {QStringLiteral("sailNumber"), text(run.entries[i].sailNumber)},
                {QStringLiteral("rank"), run.entries[i].seriesRank},
                {QStringLiteral("total"), total ? QJsonValue(hundredths(static_cast<float>(*total))) : QJsonValue()},
                {QStringLiteral("counted"), teams.cells[i] == scoring::TeamCell::Counted},
            });
        }
        // Total and average are null when the team has no points, and rank is null unless it is
        // above zero.
        out.append(QJsonObject{
            {QStringLiteral("team"), t},
            {QStringLiteral("members"), members},
            {QStringLiteral("counting"), s.counting},
            {QStringLiteral("total"), s.hasPoints ? QJsonValue(hundredths(s.total)) : QJsonValue()},
            {QStringLiteral("average"), s.hasPoints ? QJsonValue(hundredths(s.average)) : QJsonValue()},
            {QStringLiteral("rank"), s.rank > 0 ? QJsonValue(s.rank) : QJsonValue()},
        });
    }
    return out;
}

} // namespace

std::optional<QList<int>> parseRaceList(const QString& text)
{
    QList<int> races;
    // Empty parts are skipped, so "1,,3" reads as 1 and 3. Each part is either a single race or a
    // from-to range.
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.trimmed().split(QLatin1Char('-'));
        bool okFrom = false;
        bool okTo = false;
        const int from = range.first().trimmed().toInt(&okFrom);
        // A single number stands for the range from itself to itself, and its okTo then follows
        // okFrom.
        const int to = range.size() == 2 ? range.last().trimmed().toInt(&okTo) : from;
        okTo = range.size() == 2 ? okTo : okFrom;
        // Refused are parts with more than one dash, non-numbers, races outside 1 to kRaces, and
        // reversed ranges such as "4-2".
        if (range.size() > 2 || !okFrom || !okTo || from < 1 || to > scoring::kRaces || from > to)
            return std::nullopt;
        // Duplicates are dropped and the first appearance fixes the order: "5,1-3,2" gives 5, 1,
        // 2, 3.
        for (int r = from; r <= to; ++r)
            if (!races.contains(r))
                races << r;
    }
    // A text naming no race at all, such as "" or ",", is refused.
    if (races.isEmpty())
        return std::nullopt;
    return races;
}

std::optional<ScoreOptions> parseScoreOptions(const QStringList& arguments, QString& error)
{
    ScoreOptions options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // Every option takes a value, which the increment at the end of the loop skips.
        const QString value = hasValue ? arguments[i + 1] : QString();
        if (a == QLatin1String("--class") && hasValue) {
            bool ok = false;
            const int n = value.toInt(&ok);
            // Classes are checked against the fixed range 1 to 15 here; discards and team discards
            // are checked the same way below, against 0 to 6 and 0 to 3.
            if (!ok || n < 1 || n > 15) {
                error = QStringLiteral("Ungültige Klassen-Nr. \"%1\": gültig sind 1 bis 15.").arg(value);
                return std::nullopt;
            }
            options.classes << n;
        } else if (a == QLatin1String("--races") && hasValue) {
            options.races = parseRaceList(value);
            if (!options.races) {
                error = QStringLiteral("Ungültige Wettfahrten \"%1\": z. B. 1-4,6 (Wettfahrten 1 bis 15).").arg(value);
                return std::nullopt;
            }
        } else if (a == QLatin1String("--discards") && hasValue) {
            bool ok = false;
            const int k = value.toInt(&ok);
            if (!ok || k < 0 || k > 6) {
                error = QStringLiteral("Ungültige Anzahl Streicher \"%1\": gültig sind 0 bis 6.").arg(value);
                return std::nullopt;
            }
            options.discards = k;
        } else if (a == QLatin1String("--team-discards") && hasValue) {
            bool ok = false;
            const int d = value.toInt(&ok);
            if (!ok || d < 0 || d > 3) {
                error = QStringLiteral("Ungültige Anzahl Team-Streicher \"%1\": gültig sind 0 bis 3.").arg(value);
                return std::nullopt;
            }
            options.teamDiscards = d;
        } else if (a == QLatin1String("--json") && hasValue) {
            // A blank file name is refused; any other value, "-" included, is stored as given.
            if (value.trimmed().isEmpty()) {
                error = QStringLiteral("Bei --json fehlt der Dateiname (oder \"-\" für die Standardausgabe).");
                return std::nullopt;
            }
            options.json = value;
        } else {
            error = QStringLiteral("Unbekannte oder unvollständige Angabe \"%1\".").arg(a);
            return std::nullopt;
        }
        ++i;
    }
    return options;
}

QList<int> scoringOrder(const store::ClassSettings& settings, QList<int> classes)
{
    // An overall class scores its sub-classes itself; scored after them, it finds them current
    // and its own list is the last word on the shared entries' ranks.
    const auto isOverall = [&settings](int n) {
        if (!settings.isDefined(n))
            return false;
        const store::ClassSetting& c = settings[n];
        // A class counts as overall when it is a group-scored class of kind S, or when its final
        // role is 5.
        return (c.groupScoring && c.kind == QLatin1Char('S')) || c.finalRole == 5;
    };
    // The comparator only puts a non-overall class before an overall one, and stable_sort keeps
    // the given order within each group: 7 (overall), 2, 5 gives 2, 5, 7.
    std::stable_sort(classes.begin(), classes.end(),
                     [&isOverall](int a, int b) { return !isOverall(a) && isOverall(b); });
    return classes;
}

bool scoreClasses(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
                  const ScoreOptions& options, QTextStream& out, QByteArray* json, platform::Progress* progress)
{
    scoring::SeriesRun run(dm, prompter, report);
    // The current factor reaches the run through a callback that returns the option's text
    // whenever the run asks for it.
    run.setCurrentFactorSource([&options] { return options.currentFactor; });
    run.setQualificationClass(options.qualificationClass);
    store::ClassSettings& classes = dm.classSettings();
    // Final roles must be assigned before ordering, because the overall test in scoringOrder reads
    // finalRole.
    classes.assignFinalRoles(run.finalSeries());
    QList<int> chosen = options.classes;
    const bool all = chosen.isEmpty();
    if (all)
        for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
            if (classes.isDefined(n))
                chosen << n;
    chosen = scoringOrder(classes, chosen);
    bool ok = true;
    QJsonArray scored;
    platform::NoProgress quiet;
    // Without a Progress the steps go to a NoProgress, so the loop steps the same way in both
    // cases. There is one step per chosen class, refused ones included.
    platform::ProgressRun steps(progress ? *progress : quiet, QStringLiteral("Klassen werden gewertet..."),
                                static_cast<int>(chosen.size()));
    for (const int n : chosen) {
        steps.step();
        if (!classes.isDefined(n)) {
            prompter.error(QStringLiteral("Die Klassen-Nr. %1  existiert nicht!").arg(n));
            ok = false;
            continue;
        }
        auto loaded = run.load(n);
        if (!loaded) {
            ok = false;
            continue;
        }
        // A class with no results in any race is skipped. Only an explicitly chosen class draws a
        // warning and lowers ok.
        if (loaded->highestResultRace == 0) {
            // Every class by default: a class without results is passed over quietly.
            if (!all) {
                prompter.warning(
                    QStringLiteral("Für die Klassen-Nr. %1  wurden bisher keine Ergebnisse eingegeben!").arg(n));
                ok = false;
            }
            continue;
        }
        scoring::RunRequest request;
        request.discards = options.discards;
        if (options.races) {
            // The races as the Wertung tab's boxes would give them: a race the class has scored
            // before keeps its fixed mark, a new one is fixed where the tab fixes a ticked race.
            std::array<bool, scoring::kRaces> races{};
            std::array<bool, scoring::kRaces> fixed{};
            const bool tickedFixed = scoring::tickedRaceIsFixed(classes, n);
            for (const int r : *options.races) {
                const auto i = static_cast<size_t>(r - 1);
                const QChar stored = loaded->statuses.at(r - 1);
                races[i] = true;
                // A chosen race is fixed when its stored status character is '2' or '5', or, where
                // tickedFixed holds, when that character lies outside '1' to '5'. Races missing
                // from the list stay unticked and unfixed.
                fixed[i] = stored == QLatin1Char('2') || stored == QLatin1Char('5') ||
                           (tickedFixed && (stored < QLatin1Char('1') || stored > QLatin1Char('5')));
            }
            // The final role reaches statusesOfBoxes only for a championship final; every other
            // class passes 0.
            const int role = classes[n].championshipFinal ? classes[n].finalRole : 0;
            request.statuses = scoring::statusesOfBoxes(races, fixed, role, run.finalSeries().finalRace);
        }
        // The class as loaded: loading it again would tell its messages (a negative sailed time)
        // a second time.
        const scoring::ClassRun result = run.batch(std::move(*loaded), request);
        if (!result.scored()) {
            ok = false;
            continue;
        }
        printClass(result, classes[n].name, out);
        // The class's JSON object is built only when a json target was given.
        QJsonObject scoredClass = json ? scoring::classRunJson(result, classes[n].name) : QJsonObject();
        if (classes[n].teamScoring) {
            const output::ListContext context(dm, n);
            // A teamDiscards left unset by the caller counts as 0 here.
            const scoring::TeamScoring teams = output::teamScoring(context, result, options.teamDiscards.value_or(0));
            printTeams(context, result, teams, prompter, out);
            if (json) {
                scoredClass.insert(QStringLiteral("teamDiscards"), teams.discards);
                scoredClass.insert(QStringLiteral("teams"), teamsJson(context, result, teams));
            }
        }
        if (json)
            scored.append(scoredClass);
    }
    // json receives one indented document listing the scored classes under "classes". Classes that
    // failed or were skipped do not appear in it.
    if (json)
        *json = QJsonDocument(QJsonObject{{QStringLiteral("classes"), scored}}).toJson(QJsonDocument::Indented);
    return ok;
}

} // namespace cli
