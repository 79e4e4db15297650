/*
 * Decides from the result types of the classes chosen for results which grid columns and which
 * panel fields result entry shows, and fills the panel from the current Seg row. typeOf and
 * anyChosen read the class settings and feed every decision here. columns and finishOrderColumns
 * both begin with the identity columns taken from the regatta's current row. panel asks the
 * ResultChecks for the class start when a stop-watch or clock-time entry has no start of its own.
 */
#include "ResultLayout.h"

#include "ResultChecks.h"
#include "scoring/core/TimeText.h"
#include "store/DataModule.h"

namespace entry::resultlayout {

// Gives 'R' both for an undefined class number and for a defined class whose resultType is null,
// so callers never see a null type.
QChar typeOf(const store::ClassSettings& classes, int classNumber)
{
    if (!classes.isDefined(classNumber))
        return QLatin1Char('R');
    const QChar t = classes[classNumber].resultType;
    return t.isNull() ? QLatin1Char('R') : t;
}

// Scans classes 1 through kClasses inclusive; going through typeOf, asking for 'R' also matches
// chosen classes that have no type.
bool anyChosen(const store::ClassSettings& classes, QChar type)
{
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
        if (classes.isDefined(n) && classes[n].chosenForResults && typeOf(classes, n) == type)
            return true;
    return false;
}

namespace {

// Nationality while country codes are used, the sail number, and the yacht name or hull number
// while the regatta records one.
std::vector<ViewTableModel::Column> identityColumns(store::DataModule& dm)
{
    // The regatta options are read only while the Regatta view is active and positioned; otherwise
    // the grid has just the sail number here.
    const bool header = dm.Regatta().isActive() && dm.Regatta().hasCurrent();
    std::vector<ViewTableModel::Column> out;
    if (header && dm.Regatta().boolean(QStringLiteral("Land")))
        out.push_back({QStringLiteral("Nat"), QStringLiteral("Nat"), {}});
    out.push_back({QStringLiteral("SNr"), QStringLiteral("Segel-Nr"), {}});
    // YachtNa_SNr takes precedence: with both options set only the yacht name column appears.
    if (header && dm.Regatta().boolean(QStringLiteral("YachtNa_SNr")))
        out.push_back({QStringLiteral("YachtName"), QStringLiteral("Yachtname"), {}});
    else if (header && dm.Regatta().boolean(QStringLiteral("ResB5")))
        out.push_back({QStringLiteral("Sonstiges"), QStringLiteral("Rumpf-Nr"), {}});
    return out;
}

} // namespace

std::vector<ViewTableModel::Column> finishOrderColumns(store::DataModule& dm)
{
    std::vector<ViewTableModel::Column> out = identityColumns(dm);
    out.push_back({QStringLiteral("PKl"), QStringLiteral("Kl"), {}});
    out.push_back({QStringLiteral("StmName"), QStringLiteral("Name"), {}});
    out.push_back({QStringLiteral("StmVName"), QStringLiteral("Vorname"), {}});
    return out;
}

std::vector<ViewTableModel::Column> columns(store::DataModule& dm, bool mixed)
{
    const store::ClassSettings& classes = dm.classSettings();
    // A rank column appears when a chosen class places by rank, or when no chosen class uses
    // times, so with no class chosen the grid still shows Rang; with only 'S' classes chosen it
    // shows finish, start and sailed time but no rank.
    const bool rank = anyChosen(classes, QLatin1Char('R'));
    const bool individual = anyChosen(classes, QLatin1Char('S'));
    const bool times = anyChosen(classes, QLatin1Char('Z')) || anyChosen(classes, QLatin1Char('U')) || individual;
    std::vector<ViewTableModel::Column> out = identityColumns(dm);
    out.push_back({QStringLiteral("StmName"), QStringLiteral("Name"), {}});
    if (mixed)
        out.push_back({QStringLiteral("PKl"), QStringLiteral("Kl"), {}});
    if (rank || !times)
        out.push_back({QStringLiteral("GesegRg"), QStringLiteral("Rang"), {}});
    if (times)
        out.push_back({QStringLiteral("GestopZt"), QStringLiteral("Ziel-Zeit"), {}});
    if (individual)
        out.push_back({QStringLiteral("StartZt"), QStringLiteral("Startzeit"), {}});
    if (times)
        out.push_back({QStringLiteral("GesegZt"), QStringLiteral("Geseg-Zeit"), {}});
    out.push_back({QStringLiteral("DNF"), QStringLiteral("DNF.."), {}});
    out.push_back({QStringLiteral("WiedGutPk"), QStringLiteral("W´GutPkt"), {}});
    // The ZFP cell shows its number only when it is above zero.
    out.push_back({QStringLiteral("ReserveS"), QStringLiteral("ZFP"),
                   [](const QVariant& v) { return v.toInt() > 0 ? QString::number(v.toInt()) : QString(); }});
    return out;
}

ResultPanel panel(store::DataModule& dm, ResultChecks& checks, bool ready)
{
    const store::ClassSettings& classes = dm.classSettings();
    store::View& seg = dm.Seg();
    ResultPanel p;
    const bool rank = anyChosen(classes, QLatin1Char('R'));
    const bool stopWatch = anyChosen(classes, QLatin1Char('Z'));
    const bool clock = anyChosen(classes, QLatin1Char('U'));
    const bool individual = anyChosen(classes, QLatin1Char('S'));
    // Follows the same rule as the grid columns; the class start is for 'Z' and 'U' only, since an
    // 'S' entry shows its own start.
    p.rankVisible = rank || (!stopWatch && !clock && !individual);
    p.finishVisible = stopWatch || clock || individual;
    p.startVisible = stopWatch || clock;
    p.indStartVisible = individual;
    // A first caption for the chosen classes as a whole, replaced below by the current entry's own
    // type when that is 'Z' or 'U'.
    p.startCaption = stopWatch && !clock ? QStringLiteral("Zeitversatz") : QStringLiteral("Startzeit");
    p.enabled = ready && seg.isActive() && seg.hasCurrent();
    // A disabled panel carries only visibility and captions; every value field keeps its default.
    if (!p.enabled)
        return p;
    p.rank = seg.text(QStringLiteral("GesegRg"));
    p.code = seg.text(QStringLiteral("DNF"));
    p.points = seg.text(QStringLiteral("WiedGutPk"));
    p.zfp = seg.integer(QStringLiteral("ReserveS"));
    p.finish = seg.text(QStringLiteral("GestopZt"));
    p.sailed = seg.text(QStringLiteral("GesegZt"));
    p.sailNumber = seg.text(QStringLiteral("SNr"));
    p.helmsman = seg.text(QStringLiteral("StmName"));
    const QString start = seg.text(QStringLiteral("StartZt"));
    const int cls = seg.text(QStringLiteral("PKl")).toInt();
    const QChar type = typeOf(classes, cls);
    if (type == QLatin1Char('Z') || type == QLatin1Char('U')) {
        p.startCaption = type == QLatin1Char('Z') ? QStringLiteral("Zeitversatz") : QStringLiteral("Startzeit");
        // An empty StartZt falls back to the class start, read with store false so nothing is
        // written back.
        p.start = scoring::isEmptyTimeText(start.toStdString()) ? checks.classStart(cls, false) : start;
    } else if (type == QLatin1Char('S')) {
        p.indStartEditable = true;
        p.indStart = start;
    }
    // The code is compared trimmed and upper-cased, so " scp" counts as SCP and switches the
    // caption to penalty points.
    const QString code = p.code.trimmed().toUpper();
    p.pointsEnabled = ResultChecks::isPointsCode(code);
    p.pointsCaption = code == QStringLiteral("SCP") || code == QStringLiteral("DPL") ? QStringLiteral("Straf-Pkt")
                                                                                     : QStringLiteral("W´&GutPkt");
    p.zfpVisible = code == QStringLiteral("ZFP");
    return p;
}

} // namespace entry::resultlayout
