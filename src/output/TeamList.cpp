/*
 * Builds a class's team scoring and renders it as a tab-separated text list and as HTML table
 * rows. teamScoring reads each run entry's team (`Tage`) and total (`GesamtPk`) from its record
 * and passes them to scoring::scoreTeams. prepareTeams wraps that call with the user messages.
 * Both renderers then look up the TeamScoring by the entry's index in run.entries, so they must be
 * given the same run the scoring was made from. teamCell and the three summary formatters are
 * shared by both renderers, so text and HTML show the same values; teamCountCheck is a separate
 * check over all entries of the class.
 */
#include "output/TeamList.h"

#include "output/ListWriters.h"
#include "platform/Numbers.h"
#include "platform/Prompter.h"
#include "scoring/ClassRun.h"

namespace output {

namespace {

// Each value is followed by a tab, so a row of n values ends in a tab; values are appended
// unchanged.
QString cells(const QStringList& values)
{
    QString line;
    for (const QString& v : values)
        line += v + QLatin1Char('\t');
    return line;
}

// The `Tage` text of each record, in the order given, as the input for counting team members.
std::vector<std::string> teamTexts(const std::vector<const Record*>& entries)
{
    std::vector<std::string> texts;
    texts.reserve(entries.size());
    for (const Record* e : entries)
        texts.push_back(e->text("Tage").toStdString());
    return texts;
}

// Column caption of a team column, e.g. team 3 gives "T 3".
QString teamCaption(int team)
{
    return QStringLiteral("T %1").arg(team);
}

// Label 118 followed by the class name.
QString titleOf(const ListContext& c)
{
    return c.label(118) + c.setting().name;
}

} // namespace

QString tooFewBoatsMessage()
{
    return QStringLiteral("Bei mindestens einem Team ist die Zahl der Boote des Teams\r"
                          "gleich oder kleiner als die Team-Streicher!\r"
                          "Bitte reduzieren Sie die Anzahl der Streicher.");
}

// Entries are built in run order, so index i of the result belongs to run.entries[i]. A total that
// fails to parse as a decimal leaves t.total at its default.
scoring::TeamScoring teamScoring(const ListContext& context, const scoring::ClassRun& run, int discards)
{
    std::vector<scoring::TeamEntry> entries;
    entries.reserve(run.entries.size());
    for (const scoring::ScoringEntry& s : run.entries) {
        const Record& e = context.entry(QString::fromStdString(s.key));
        scoring::TeamEntry t;
        t.team = e.text("Tage").toStdString();
        if (const auto total = platform::numbers::parseDecimal(e.text("GesamtPk").trimmed()))
            t.total = static_cast<float>(*total);
        entries.push_back(std::move(t));
    }
    return scoring::scoreTeams(entries, discards);
}

// Works on every entry of the class rather than on a scored run, so it can refuse a list before
// any scoring is done. It returns true when no team is too small for the discards; otherwise it
// shows the error and returns false.
bool teamCountCheck(store::DataModule& dm, int classNumber, int discards, platform::Prompter& prompter)
{
    const ListContext context(dm, classNumber);
    if (!scoring::tooFewBoats(scoring::countMembers(teamTexts(context.classEntries())), discards))
        return true;
    prompter.error(tooFewBoatsMessage());
    return false;
}

std::optional<scoring::TeamScoring> prepareTeams(const ListContext& context, const scoring::ClassRun& run, int discards,
                                                 platform::Prompter& prompter)
{
    // Only TooFewBoats stops the list here. Boats outside the eight teams and a class with no
    // teams only produce warnings, and the scoring is still returned.
    scoring::TeamScoring teams = teamScoring(context, run, discards);
    if (teams.outcome == scoring::TeamScoring::Outcome::TooFewBoats) {
        prompter.error(tooFewBoatsMessage());
        return std::nullopt;
    }
    // Eight team columns: a boat of another team (the entry editor lets "9" through) would be left
    // out of the counting without a word; it is named instead.
    if (!teams.outside.empty()) {
        QStringList boats;
        // teams.outside holds indices into run.entries, which is why the key is read from the run.
        for (const std::size_t i : teams.outside) {
            const Record& e = context.entry(QString::fromStdString(run.entries[i].key));
            boats << QStringLiteral("%1 (Team \"%2\")").arg(e.text("SNr").trimmed(), e.text("Tage").trimmed());
        }
        prompter.warning(QStringLiteral("Die Teamwertung kennt nur die Teams 1 bis 8.\r"
                                        "Diese Boote der Klasse %1 werden in der Teamwertung nicht berücksichtigt:\r"
                                        "%2\r"
                                        "Bitte ordnen Sie sie in der Funktion \"Segler\" einem der Teams 1 bis 8 zu.")
                             .arg(context.setting().name, boats.join(QStringLiteral(", "))));
    }
    // This warning can appear together with the one above, since the two checks are independent.
    if (teams.outcome == scoring::TeamScoring::Outcome::NoTeams)
        prompter.warning(QStringLiteral("Die Klasse ") + context.setting().name +
                         QStringLiteral(" ist als Teamwertung gekennzeichnet.") + QStringLiteral("\r") +
                         QStringLiteral("Den Teams wurden aber keine Boote zugeordnet!") + QStringLiteral("\r") +
                         QStringLiteral("Bitte nehmen Sie in der Funktion \"Segler\" Teamzuordnungen vor."));
    return teams;
}

// Empty unless the entry belongs to this team, so each row shows its total in at most one of the
// eight columns. Counted gives the trimmed total, Discarded wraps it, e.g. " 12.0" becomes
// "(12.0)".
QString teamCell(const scoring::TeamScoring& teams, std::size_t entry, int team, const QString& total)
{
    if (entry >= teams.cells.size() || teams.teamOf[entry] != team)
        return {};
    switch (teams.cells[entry]) {
    case scoring::TeamCell::Counted:
        return total.trimmed();
    case scoring::TeamCell::Discarded:
        return QLatin1Char('(') + total.trimmed() + QLatin1Char(')');
    case scoring::TeamCell::None:
        break;
    }
    return {};
}

// Empty when the team has no points, otherwise one decimal, e.g. 23.45 is shown with a single
// decimal.
QString teamTotalText(const scoring::TeamStanding& team)
{
    return team.hasPoints ? platform::numbers::formatFixed(team.total, 1) : QString();
}

QString teamAverageText(const scoring::TeamStanding& team)
{
    return team.hasPoints ? platform::numbers::formatFixed(team.average, 1) : QString();
}

// A rank of zero or below means the team has no rank and gives an empty cell.
QString teamRankText(const scoring::TeamStanding& team)
{
    return team.rank > 0 ? QString::number(team.rank) : QString();
}

QStringList teamTextList(const ListContext& c, const scoring::ClassRun& run, const scoring::TeamScoring& teams,
                         const ListRequest& request)
{
    // The event lines come first, then two empty lines before the column header.
    const Record& h = c.header();
    QStringList lines;
    lines << titleOf(c);
    lines << c.label(95) + h.text("RegName");
    lines << c.label(96) + c.setting().name;
    lines << c.label(12) + h.text("RegDatum");
    lines << c.label(24) + h.text("WfLeiter");
    lines << c.pointsSystemLine();
    lines << c.scoringLine(request.listType, 0, false, false);
    lines << QString() << QString();

    const auto ids = c.idColumns();
    // Header columns are rank, the id columns, helmsman, club and then team 1 to kTeams. The rows
    // below add the same cells in the same order.
    QStringList header{c.label(21)};
    for (const IdColumn id : ids)
        header << c.idCaption(id);
    header << c.label(6) << QStringLiteral("Club");
    for (int t = 1; t <= scoring::kTeams; ++t)
        header << teamCaption(t);
    lines << cells(header) << QString();

    for (std::size_t i = 0; i < run.entries.size(); ++i) {
        const Record& e = c.entry(QString::fromStdString(run.entries[i].key));
        const Person helmsman = c.person(e, 1);
        // The first cell is the overall rank (`GesamtRg`); the team cells reuse the overall total
        // text.
        QStringList row{e.text("GesamtRg")};
        for (const IdColumn id : ids)
            row << c.idValue(e, id);
        row << c.personName(helmsman) << helmsman.club;
        for (int t = 1; t <= scoring::kTeams; ++t)
            row << teamCell(teams, i, t, e.text("GesamtPk"));
        lines << cells(row);
    }

    // With two id columns, lead is 4: four empty cells, then the caption in the fifth cell, which
    // is the Club column, so the values line up under T 1 to T 8.
    const int lead = 3 + static_cast<int>(ids.size()) - 1; // the summary captions stand in the last lead column
    // Adds one summary row with the given formatter for each team, 1 to kTeams.
    const auto summary = [&](const QString& caption, QString (*value)(const scoring::TeamStanding&)) {
        QStringList row;
        for (int k = 0; k < lead; ++k)
            row << QString();
        row << caption;
        for (int t = 1; t <= scoring::kTeams; ++t)
            row << value(teams.team(t));
        lines << cells(row);
    };
    lines << QString();
    summary(kTeamTotals, teamTotalText);
    summary(kTeamAverages, teamAverageText);
    summary(kTeamRanks, teamRankText);
    // The note on the parentheses is added only when team discards are in use.
    if (teams.discards > 0)
        lines << QString() << kTeamDiscardNote;
    if (!request.publication.isEmpty())
        lines << QString() << request.publication + QLatin1Char('\t');
    // The banner line always closes the list, whatever precedes it.
    lines << QString() << bannerLine() + QLatin1Char('\t');
    return lines;
}

QStringList teamHtmlRows(const ListContext& c, const scoring::ClassRun& run, const scoring::TeamScoring& teams,
                         int* columns)
{
    // Every text taken from records or labels is escaped before it goes into markup; fixed
    // captions such as "Club" are not.
    const auto escaped = [](const QString& text) { return htmlEscaped(text); };
    // An empty cell gets a non-breaking space so the table keeps its grid.
    const auto cell = [&escaped](const QString& text, bool centred) {
        return text.isEmpty() ? QStringLiteral("  <TD>&nbsp;</TD>")
                              : (centred ? QStringLiteral("  <TD align=center>") : QStringLiteral("  <TD>")) +
                                    escaped(text) + QStringLiteral("</TD>");
    };
    const auto ids = c.idColumns();
    // Here lead counts rank, ids, helmsman and club, the width spanned by each summary caption
    // cell.
    const int lead = 3 + static_cast<int>(ids.size());
    QStringList rows;
    // The first header row spans two rows for every lead column and puts label 117 over all team
    // columns. The second header row then holds only the team captions.
    rows << QStringLiteral("<TR valign=Bottom align=left>");
    rows << QStringLiteral("  <TH width=30 align=center RowSpan=2>") + escaped(c.label(21)) + QStringLiteral("</TH>");
    for (const IdColumn id : ids)
        rows << QStringLiteral("  <TH RowSpan=2>") + escaped(c.idCaption(id)) + QStringLiteral("</TH>");
    rows << QStringLiteral("  <TH width=160 RowSpan=2>") + escaped(c.label(6)) + QStringLiteral("</TH>");
    rows << QStringLiteral("  <TH width=60 RowSpan=2>Club</TH>");
    rows << QStringLiteral("  <TH align=center colspan=%1>").arg(scoring::kTeams) + escaped(c.label(117)) +
                QStringLiteral("</TH>");
    rows << QStringLiteral("</TR>");
    rows << QStringLiteral("<TR>");
    for (int t = 1; t <= scoring::kTeams; ++t)
        rows << QStringLiteral("  <TH width=45 align=center>") + teamCaption(t) + QStringLiteral("</TH>");
    rows << QStringLiteral("</TR>");

    for (std::size_t i = 0; i < run.entries.size(); ++i) {
        const Record& e = c.entry(QString::fromStdString(run.entries[i].key));
        const Person helmsman = c.person(e, 1);
        rows << QStringLiteral("<TR valign=Top align=left>");
        rows << cell(e.text("GesamtRg"), true);
        for (const IdColumn id : ids)
            rows << cell(c.idValue(e, id), false);
        rows << cell(c.personName(helmsman), false) << cell(helmsman.club, false);
        for (int t = 1; t <= scoring::kTeams; ++t)
            rows << cell(teamCell(teams, i, t, e.text("GesamtPk")), true);
        rows << QStringLiteral("</TR>");
    }
    // The caption is right-aligned across the lead columns, so it sits next to the first team's
    // value.
    const auto summary = [&](const QString& caption, QString (*value)(const scoring::TeamStanding&)) {
        rows << QStringLiteral("<TR>");
        rows << QStringLiteral("  <TD align=right colspan=%1><B>").arg(lead) + escaped(caption) +
                    QStringLiteral("</B></TD>");
        for (int t = 1; t <= scoring::kTeams; ++t) {
            const QString v = value(teams.team(t));
            rows << (v.isEmpty() ? QStringLiteral("  <TD>&nbsp;</TD>")
                                 : QStringLiteral("  <TD align=center><B>") + escaped(v) + QStringLiteral("</B></TD>"));
        }
        rows << QStringLiteral("</TR>");
    };
    summary(kTeamTotals, teamTotalText);
    summary(kTeamAverages, teamAverageText);
    summary(kTeamRanks, teamRankText);
    if (teams.discards > 0)
        rows << QStringLiteral("<TR>")
             << QStringLiteral("  <TD align=left colspan=%1>").arg(lead + scoring::kTeams) + escaped(kTeamDiscardNote) +
                    QStringLiteral("</TD></TR>");
    // columns is optional; when given it receives the full table width, lead plus the team
    // columns.
    if (columns)
        *columns = lead + scoring::kTeams;
    return rows;
}

} // namespace output
