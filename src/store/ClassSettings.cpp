/*
 * Keeps one ClassSetting for each class number from 1 to kClasses, read from the Klassen view, and
 * summaries over the defined classes: the largest crew, any birth years, any timed results. load
 * walks every Klassen row unfiltered and fills the entry of its class number. The two-argument
 * load first pads the Gewert_Wf column to 15 characters, then loads, then assigns final-series
 * roles. fill rebuilds an entry from its row but keeps the scoring and choice state stored in it.
 */
#include "ClassSettings.h"

#include "View.h"

#include <algorithm>
#include <vector>

namespace store {

namespace {

QChar firstChar(const QString& text)
{
    // A null QChar stands for an empty text, so a missing type is told apart from any letter.
    return text.isEmpty() ? QChar() : text.at(0);
}

} // namespace

void ClassSettings::clear()
{
    // Unlike fill, clear also drops the choices and scoring state of each entry.
    for (ClassSetting& entry : m_entries)
        entry = ClassSetting{};
    updateSummaries();
}

void ClassSettings::fill(int classNumber, const View& klassen)
{
    // A class number outside 1 to kClasses, such as 0 for an empty KlNr, is ignored.
    if (classNumber < 1 || classNumber > kClasses)
        return;
    ClassSetting& e = m_entries[classNumber - 1];
    // The fields copied back from kept survive a reload; everything else is taken from the row.
    const ClassSetting kept = e;
    e = ClassSetting{};
    e.chosenForResults = kept.chosenForResults;
    e.chosenForPrinting = kept.chosenForPrinting;
    e.chosenForProtocol = kept.chosenForProtocol;
    e.finishCounter = kept.finishCounter;
    e.groupWork = kept.groupWork;
    e.finalRole = kept.finalRole;
    e.scored = kept.scored;
    e.rdgUsed = kept.rdgUsed;
    e.scpOrDplUsed = kept.scpOrDplUsed;
    e.zfpUsed = kept.zfpUsed;
    e.nonFinisherUsed = kept.nonFinisherUsed;
    e.dnaUsed = kept.dnaUsed;
    e.defined = true;
    e.name = klassen.text(QStringLiteral("KlName"));
    e.scoringType = firstChar(klassen.text(QStringLiteral("Wert_Art")));
    e.resultType = firstChar(klassen.text(QStringLiteral("Erg_Art")));
    // Only this exact text counts as a kangaroo start.
    e.kangaroo = klassen.text(QStringLiteral("W_Art")) == QStringLiteral("Känguruh-Start");
    e.discards = klassen.integer(QStringLiteral("Anz_Strei"));
    e.pointsSystem = klassen.text(QStringLiteral("Pkt_System"));
    e.rankingList = klassen.boolean(QStringLiteral("RL_Wert"));
    e.rankingFactor = static_cast<float>(klassen.real(QStringLiteral("Q_Fakt")));
    bool ok = false;
    // An empty or non-numeric crew count gives a crew of 1; "2" gives 2.
    const int crew = klassen.text(QStringLiteral("Msch_St")).toInt(&ok);
    e.crewSize = ok ? crew : 1;
    e.birthYear = klassen.boolean(QStringLiteral("Jahrgang"));
    // Only the value 1 turns team scoring on.
    e.teamScoring = klassen.integer(QStringLiteral("ReserveS")) == 1;
    e.groupScoring = klassen.boolean(QStringLiteral("GR_Wert"));
    e.championshipFinal = klassen.boolean(QStringLiteral("ReserveB"));
    e.entryCount = klassen.integer(QStringLiteral("Anz_Segler"));
    e.kind = firstChar(klassen.text(QStringLiteral("Kl_Art")));
    e.primaryScoring = klassen.boolean(QStringLiteral("PrimWert"));
}

void ClassSettings::load(View& klassen)
{
    if (!klassen.isActive())
        return;
    // Every class is marked undefined first, so a class whose row is gone drops out of the
    // summaries; its other fields stay until the class is filled again.
    for (ClassSetting& entry : m_entries)
        entry.defined = false;
    {
        View::Keeper keep(klassen);
        // With the filter off and no index, every row is visited.
        klassen.setFiltered(false);
        klassen.setIndexName(QString());
        klassen.first();
        while (!klassen.eof()) {
            // With two rows of the same KlNr, the later one wins, because fill rebuilds the entry.
            fill(klassen.integer(QStringLiteral("KlNr")), klassen);
            klassen.next();
        }
    }
    updateSummaries();
}

void ClassSettings::load(View& klassen, const FinalSeriesSettings& finalSeries)
{
    if (!klassen.isActive())
        return;
    Table& table = klassen.table();
    const int gewertWf = table.def().fieldIndex(QStringLiteral("Gewert_Wf"));
    std::vector<std::pair<RowId, Row>> padded;
    // Shorter texts are padded on the right with '0', so "12" becomes "120000000000000"; texts of
    // 15 characters or more stay as they are.
    for (const auto& [id, row] : table.rows()) {
        const QString statuses = row[gewertWf].toString();
        if (statuses.size() < 15) {
            Row changed = row;
            changed[gewertWf] = statuses.leftJustified(15, QLatin1Char('0'));
            padded.emplace_back(id, std::move(changed));
        }
    }
    // The rows are collected first and written afterwards, in one transaction, so the table is not
    // changed while it is being iterated; nothing is written when no row needs padding.
    if (!padded.empty()) {
        Transaction tx({&table});
        for (auto& [id, row] : padded)
            table.update(id, std::move(row));
        tx.commit();
    }
    // The load comes after the padding, so the settings are read from the padded rows.
    load(klassen);
    assignFinalRoles(finalSeries);
}

void ClassSettings::assignFinalRoles(const FinalSeriesSettings& finalSeries)
{
    for (int n = 1; n <= kClasses; ++n) {
        ClassSetting& e = m_entries[n - 1];
        // Roles are reset on every call; a class without a championship final keeps 0.
        e.finalRole = 0;
        if (!e.defined || !e.championshipFinal)
            continue;
        // The order decides overlaps: a class of kind 'S' or an overall class gets 5 even when it
        // is also the final, fleet or qualification class.
        if (e.kind == QLatin1Char('S') || n == finalSeries.overallClass || n == finalSeries.fleetOverallClass)
            e.finalRole = 5;
        else if (n == finalSeries.finalClass)
            e.finalRole = 3;
        else if (finalSeries.isFleetClass(n))
            e.finalRole = 4;
        else if (n == finalSeries.qualificationClass)
            e.finalRole = 1;
    }
}

void ClassSettings::updateSummaries()
{
    // The largest crew starts at 1, so with no defined class it stays 1.
    m_largestCrew = 1;
    m_anyBirthYear = false;
    m_anyTimes = false;
    for (const ClassSetting& e : m_entries) {
        if (!e.defined)
            continue;
        m_largestCrew = std::max(m_largestCrew, e.crewSize);
        m_anyBirthYear = m_anyBirthYear || e.birthYear;
        // Result types 'Z' and 'U' count as results with times.
        m_anyTimes = m_anyTimes || e.resultType == QLatin1Char('Z') || e.resultType == QLatin1Char('U');
    }
}

} // namespace store
