#pragma once

#include "scoring/BoatExplainer.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace scoring {

class WertungTab;

// The "Berechnung" pane of the Wertung tab: for a boat of the class last scored there, how each of
// its race scores, its discards and its ties were decided, and the chart of its race places and
// series rank. The widget shows what this exposes and forwards the choice of a boat here.
class BerechnungPane : public QObject {
    Q_OBJECT
public:
    explicit BerechnungPane(WertungTab& tab, QObject* parent = nullptr);

    // The boats of the last run, "1.  GER 123  Name", in the order of the ranking.
    const QStringList& boats() const { return m_boats; }
    int chosen() const { return m_chosen; }
    // Chooses a boat of the list (or of the result grid, whose rows follow the same order after
    // its two heading rows) and explains it; -1 clears the pane.
    void chooseBoat(int index);

    // The explanation's lines, or the reason there is none.
    const QStringList& lines() const { return m_lines; }
    const std::optional<RankChart>& chart() const { return m_chart; }

signals:
    void changed();

private:
    // After a run or a change of class: the list of boats anew, the same boat again if it is there.
    void takeRun();

    WertungTab& m_tab;
    QStringList m_boats;
    std::vector<std::string> m_keys;
    int m_chosen = -1;
    int m_classNumber = 0;
    QStringList m_lines;
    std::optional<RankChart> m_chart;
};

} // namespace scoring
