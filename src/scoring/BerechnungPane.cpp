/*
 * Keeps the boat list of the Wertung tab's last scored run, and the explanation of one chosen
 * boat, in step with the tab. Each change of the tab rebuilds the list from lastRun. Choosing a
 * boat re-scores the class through explainBoatOfKey and fills the lines and the chart. The changed
 * signal is emitted whenever the list or the choice was replaced.
 */
#include "scoring/BerechnungPane.h"

#include "scoring/WertungTab.h"

#include <algorithm>

namespace scoring {

BerechnungPane::BerechnungPane(WertungTab& tab, QObject* parent)
    : QObject(parent)
    , m_tab(tab)
{
    connect(&m_tab, &WertungTab::changed, this, &BerechnungPane::takeRun);
    // Filled once here so the list is there before the tab's first change.
    takeRun();
}

void BerechnungPane::takeRun()
{
    const std::optional<ClassRun>& run = m_tab.lastRun();
    // The key of the boat chosen before, so the choice survives a re-run that moves the boat to
    // another row; empty when none is chosen.
    const std::string kept = m_chosen >= 0 && m_chosen < static_cast<int>(m_keys.size())
                                 ? m_keys[static_cast<std::size_t>(m_chosen)]
                                 : std::string();
    QStringList boats;
    std::vector<std::string> keys;
    if (run && run->scored()) {
        for (const ScoringEntry& e : run->entries) {
            boats << QStringLiteral("%1.  %2  %3")
                         .arg(e.seriesRank)
                         .arg(QString::fromStdString(e.nationality + " " + e.sailNumber).trimmed(),
                              QString::fromStdString(e.helmsman));
            keys.push_back(e.key);
        }
    }
    const int classNumber = run && run->scored() ? run->classNumber : 0;
    // An unchanged list and class keep the choice and explanation as they are, with no signal.
    if (boats == m_boats && keys == m_keys && classNumber == m_classNumber)
        return;
    m_boats = boats;
    m_keys = keys;
    m_classNumber = classNumber;
    m_chosen = -1;
    m_lines.clear();
    m_chart.reset();
    const auto again = std::find(m_keys.begin(), m_keys.end(), kept);
    // If the kept boat is still listed, chooseBoat explains it again and emits changed itself;
    // otherwise the cleared pane is announced here.
    if (!kept.empty() && again != m_keys.end())
        chooseBoat(static_cast<int>(again - m_keys.begin()));
    else
        emit changed();
}

void BerechnungPane::chooseBoat(int index)
{
    m_lines.clear();
    m_chart.reset();
    // Any index outside 0 to boats - 1, such as -1, leaves nothing chosen and the pane empty.
    m_chosen = index >= 0 && index < static_cast<int>(m_keys.size()) ? index : -1;
    if (m_chosen >= 0) {
        QString error;
        const auto explained =
            explainBoatOfKey(m_tab.run(), m_classNumber, m_keys[static_cast<std::size_t>(m_chosen)], error);
        if (explained) {
            m_lines = explained->lines();
            m_chart = rankChart(explained->history);
        } else {
            // On failure the German error text becomes the pane's only line, and no chart is
            // drawn.
            m_lines << error;
        }
    }
    emit changed();
}

} // namespace scoring
