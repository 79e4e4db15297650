/*
 * Builds the Wertung result grid from a scoring run. show copies the run's entries and settings
 * and lays out a list of columns, and each column's kind decides what its cells show. Rows 0 and 1
 * are the two heading lines held in each column, and the entries follow in the run's order.
 * Optional columns depend on the regatta options and the WeDetails bits, handicap columns depend
 * on the scoring type, and each race up to the last counted one adds two to four columns. Cells
 * are built as text on request, and races whose status isn't counted stay blank.
 */
#include "scoring/ResultGridModel.h"

#include "platform/Numbers.h"
#include "scoring/core/TimeText.h"

#include <cmath>

namespace scoring {

namespace {

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

QString raceNumber(int race)
{
    return QString::number(race);
}

} // namespace

ResultGridModel::ResultGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{}

void ResultGridModel::clear()
{
    beginResetModel();
    m_columns.clear();
    m_entries.clear();
    endResetModel();
}

void ResultGridModel::show(const ClassRun& run, const GridOptions& options)
{
    beginResetModel();
    m_entries = run.entries;
    m_settings = run.settings;
    m_options = options;
    m_columns.clear();
    // Columns are appended left to right. add takes the second heading line first and the top line
    // second; top defaults to empty and race to 0 for columns that aren't race columns.
    const auto add = [this](Kind kind, const QString& heading, const QString& top = QString(), int race = 0) {
        m_columns.push_back({kind, top, heading, race});
    };
    add(Kind::Rank, QStringLiteral("Rang"));
    if (options.countryCodes)
        add(Kind::Nat, QStringLiteral("Land"));
    add(Kind::SailNumber, QStringLiteral("Segel-Nr"));
    if (options.yachtNames)
        add(Kind::Yacht, QStringLiteral("Yacht-Name"));
    add(Kind::Helmsman, QStringLiteral("Stmann/frau"));
    if (options.details & 1)
        add(Kind::Club, QStringLiteral(" Club"));
    if (options.details & 2) {
        add(Kind::Boat, QStringLiteral(" Boot"));
        // Scoring type 'I' shows TMF; 'G' shows GPH, PLT and PLD; any other type shows the
        // yardstick.
        switch (run.settings.rules.scoringType) {
        case 'I':
            add(Kind::Tmf, QStringLiteral("  TMF"));
            break;
        case 'G':
            add(Kind::Gph, QStringLiteral("  GPH"));
            add(Kind::Plt, QStringLiteral("  PLT"));
            add(Kind::Pld, QStringLiteral("  PLD"));
            break;
        default:
            add(Kind::Yardstick, QStringLiteral("  Yst"));
            break;
        }
    }
    const bool sailed = (options.details & 4) != 0;
    const bool corrected = (options.details & 8) != 0;
    // Races after lastCountedRace get no columns; when it is 0 the loop adds none and only the
    // totals follow.
    const int last = run.settings.lastCountedRace();
    for (int r = 1; r <= last; ++r) {
        // Race numbers below 10 get one more padding character, so the headings keep one width: "3
        // ====>" and "12  ===>" both have eight characters.
        const bool small = r < 10;
        // With no time bits, each race gets rank and points. With one bit, it gets rank, that time
        // and points. With both bits, it gets rank, sailed time, corrected time and points. The
        // top lines of a race's columns together read as one arrow with its number.
        if (!sailed && !corrected) {
            add(Kind::RaceRank, QStringLiteral("  Rang"), QStringLiteral("<=== Wf"), r);
            add(Kind::RacePoints, QStringLiteral("    Pkt"),
                raceNumber(r) + (small ? QStringLiteral("  ====>") : QStringLiteral("  ===>")), r);
        } else if (sailed != corrected) {
            add(Kind::RaceRank, QStringLiteral("  Rang"), QStringLiteral("<======="), r);
            add(sailed ? Kind::RaceSailed : Kind::RaceCorrected,
                sailed ? QStringLiteral("Ges.Zeit") : QStringLiteral(" Ber.Zeit"),
                (small ? QStringLiteral("    Wf ") : QStringLiteral("   Wf ")) + raceNumber(r), r);
            add(Kind::RacePoints, QStringLiteral("    Pkt"), QStringLiteral("======>"), r);
        } else {
            add(Kind::RaceRank, QStringLiteral("  Rang"), QStringLiteral("<======="), r);
            add(Kind::RaceSailed, QStringLiteral("Ges.Zeit"), QStringLiteral("==== Wf"), r);
            add(Kind::RaceCorrected, QStringLiteral("Ber.Zeit"),
                raceNumber(r) + (small ? QStringLiteral(" ======") : QStringLiteral(" =====")), r);
            add(Kind::RacePoints, QStringLiteral("    Pkt"), QStringLiteral("======>"), r);
        }
    }
    add(Kind::Total, QStringLiteral("    Pkt"), QStringLiteral("<=== Ge"));
    add(Kind::RankingList, QStringLiteral(" RL-Pkt"), QStringLiteral("samt ==>"));
    endResetModel();
}

int ResultGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // With no layout (after clear, or before any show), the grid reports three rows and four
    // columns, all empty, because cell rejects every column while m_columns is empty.
    return m_columns.empty() ? 3 : kFixedRows + static_cast<int>(m_entries.size());
}

int ResultGridModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_columns.empty() ? 4 : static_cast<int>(m_columns.size());
}

QVariant ResultGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return cell(index.row(), index.column());
}

QString ResultGridModel::cell(int row, int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()) || row < 0)
        return {};
    const Column& c = m_columns[static_cast<size_t>(column)];
    if (row == 0)
        return c.top;
    if (row == 1)
        return c.heading;
    // Entry rows start at kFixedRows, so row 2 shows entries[0]; rows past the end give empty
    // text.
    const auto i = static_cast<size_t>(row - kFixedRows);
    return i < m_entries.size() ? entryCell(m_entries[i], c) : QString();
}

QString ResultGridModel::entryCell(const ScoringEntry& e, const Column& c) const
{
    const auto number = [](float value, int decimals) { return platform::numbers::formatFixed(value, decimals); };
    switch (c.kind) {
    case Kind::Rank:
        // A rank of 0 or less shows as empty.
        return e.seriesRank > 0 ? QString::number(e.seriesRank) : QString();
    case Kind::Nat:
        return text(e.nationality);
    case Kind::SailNumber:
        return text(e.sailNumber);
    case Kind::Yacht:
        return text(e.yachtName);
    case Kind::Helmsman:
        return text(e.helmsman);
    case Kind::Club:
        return text(e.club);
    case Kind::Boat:
        return text(e.boat);
    case Kind::Tmf:
        return number(e.tmf, 4);
    case Kind::Gph:
        return number(e.gph, 1);
    case Kind::Plt:
        return number(e.plt, 4);
    case Kind::Pld:
        return number(e.pld, 1);
    case Kind::Yardstick: {
        QString yst = QString::number(e.yardstick);
        // The correction is appended with its sign: yardstick 105 with correction 2 gives "105+2",
        // and with -3 it gives "105 -3".
        if (m_options.individualCorrection)
            yst += (e.yardstickCorrection >= 0 ? QStringLiteral("+") : QStringLiteral(" ")) +
                   QString::number(e.yardstickCorrection);
        return yst;
    }
    case Kind::RaceRank:
    case Kind::RaceSailed:
    case Kind::RaceCorrected:
    case Kind::RacePoints: {
        // All four race kinds stay empty for a race whose status isn't counted.
        if (!isCountedStatus(m_settings.status(c.race)))
            return {};
        const RaceResult& r = e.race(c.race);
        // A result code takes precedence over the computed rank; with no code and no rank, the
        // cell is empty.
        if (c.kind == Kind::RaceRank)
            return r.code != Code::None ? text(std::string(codeText(r.code)))
                   : r.computedRank > 0 ? QString::number(r.computedRank)
                                        : QString();
        if (c.kind == Kind::RaceSailed)
            return r.sailedTime > 0 ? text(timeTextOfSeconds(r.sailedTime)) : QString();
        if (c.kind == Kind::RaceCorrected)
            return text(correctedTimeText(r.correctedTime));
        // Points show as their absolute value with one decimal, and a discarded race is wrapped in
        // brackets.
        const QString points = number(std::fabs(r.points), 1);
        return r.isDiscarded() ? QLatin1Char('(') + points + QLatin1Char(')') : points;
    }
    case Kind::Total:
        return number(e.totalPoints, 1);
    case Kind::RankingList:
        // Ranking-list points appear, with two decimals, only when the rules enable them.
        return m_settings.rules.rankingList ? number(e.rankingListPoints, 2) : QString();
    }
    return {};
}

} // namespace scoring
