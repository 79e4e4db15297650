#pragma once

#include <QWidget>

class QComboBox;
class QPlainTextEdit;

namespace scoring {
class BerechnungPane;
}

namespace scoring::ui {

class RankChartView;

// The "Berechnung" box of the Wertung tab: the boat to explain, the lines of its explanation and
// the chart of its race places and series rank. Shows what the pane presenter exposes.
class BerechnungPanel : public QWidget {
    Q_OBJECT
public:
    explicit BerechnungPanel(scoring::BerechnungPane& pane, QWidget* parent = nullptr);

    QComboBox* boats() const { return m_boats; }
    QPlainTextEdit* text() const { return m_text; }

private:
    void refresh();

    scoring::BerechnungPane& m_pane;
    QComboBox* m_boats = nullptr;
    QPlainTextEdit* m_text = nullptr;
    RankChartView* m_chart = nullptr;
    bool m_filling = false;
};

} // namespace scoring::ui
