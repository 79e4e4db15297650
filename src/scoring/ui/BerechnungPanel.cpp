/*
 * Builds the calculation box from a boat combo box, a read-only text view and a painted rank
 * chart, and keeps them in step with a BerechnungPane. The pane's changed signal drives refresh,
 * which copies the pane's boat list, chosen index, explanation lines and chart into the widgets. A
 * pick the user makes in the combo box goes back to the pane through chooseBoat. The m_filling
 * flag, set while refresh runs, keeps the index changes that refresh itself causes from being sent
 * to the pane as choices.
 */
#include "BerechnungPanel.h"

#include "scoring/BerechnungPane.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace scoring::ui {

// The chart as the published pages draw it: the same layout, painted.
class RankChartView : public QWidget {
public:
    explicit RankChartView(QWidget* parent)
        : QWidget(parent)
    {
        setMinimumSize(320, 150);
        // With the fixed policy the layout does not stretch the chart with the panel, so the chart
        // keeps about the 320 by 150 pixels it is given here.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setChart(const std::optional<scoring::RankChart>& chart)
    {
        // Copies the chart, or its absence, and schedules a repaint. With std::nullopt only the
        // blank background is painted.
        m_chart = chart;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().base());
        // Without a chart, only the base colour is painted.
        if (!m_chart)
            return;
        const scoring::RankChart& c = *m_chart;
        p.setRenderHint(QPainter::Antialiasing);
        QFont small = font();
        small.setPixelSize(10);
        p.setFont(small);
        p.setPen(QColor(0x99, 0x99, 0x99));
        // The chart carries its own pixel coordinates, so the frame, the ticks and the points are
        // drawn as given, with no scaling here.
        p.drawRect(QRectF(c.plotLeft, c.plotTop, c.plotRight - c.plotLeft, c.plotBottom - c.plotTop));
        p.setPen(palette().text().color());
        // Each value tick is a y position and its number. The number is right-aligned in a
        // 14-pixel band centred on y that ends 4 pixels left of the plot.
        for (const auto& [y, value] : c.valueTicks)
            p.drawText(QRectF(0, y - 7, c.plotLeft - 4, 14), Qt::AlignRight | Qt::AlignVCenter, QString::number(value));
        // Race numbers are centred in a 30-pixel box under the plot, so a tick at x = 100 spans x
        // 85 to 115.
        for (const auto& [x, race] : c.raceTicks)
            p.drawText(QRectF(x - 15, c.plotBottom + 2, 30, 14), Qt::AlignCenter, QString::number(race));
        // Draws segments between neighbouring points, then a dot of radius 3 on every point. A
        // series with one point gets only its dot, and an empty series draws nothing.
        const auto line = [&p](const std::vector<scoring::RankChart::Point>& points, const QColor& colour,
                               bool dashed) {
            QPen pen(colour, 2, dashed ? Qt::DashLine : Qt::SolidLine);
            p.setPen(pen);
            for (std::size_t i = 1; i < points.size(); ++i)
                p.drawLine(QPointF(points[i - 1].x, points[i - 1].y), QPointF(points[i].x, points[i].y));
            // Clearing the pen fills the dots without an outline. The brush is cleared afterwards
            // so that later drawing, such as the legend text, is not filled.
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            for (const auto& point : points)
                p.drawEllipse(QPointF(point.x, point.y), 3, 3);
            p.setBrush(Qt::NoBrush);
        };
        const QColor places(0x1f, 0x6f, 0xb2);
        const QColor ranks(0xc0, 0x39, 0x2b);
        // Places are drawn dashed and ranks solid, to match the two legend entries below.
        line(c.places, places, true);
        line(c.ranks, ranks, false);
        p.setPen(places);
        // The legend sits 3 pixels above the chart's bottom edge (c.height), with the second entry
        // 150 pixels to the right of the first.
        p.drawText(QPointF(c.plotLeft, c.height - 3), QStringLiteral("- - Platz in der Wettfahrt"));
        p.setPen(ranks);
        p.drawText(QPointF(c.plotLeft + 150, c.height - 3), QStringLiteral("— Gesamtrang"));
    }

private:
    std::optional<scoring::RankChart> m_chart;
};

BerechnungPanel::BerechnungPanel(scoring::BerechnungPane& pane, QWidget* parent)
    : QWidget(parent)
    , m_pane(pane)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(QStringLiteral(" Berechnung "), this);
    box->setObjectName(QStringLiteral("GrBoxWeBerechnung"));
    outer->addWidget(box);
    auto* layout = new QHBoxLayout(box);
    auto* left = new QVBoxLayout;
    auto* choice = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Boot:"), box);
    m_boats = new QComboBox(box);
    m_boats->setObjectName(QStringLiteral("CbxWeBoot"));
    // The combo box is sized for 28 characters, however long the boat texts are.
    m_boats->setMinimumContentsLength(28);
    label->setBuddy(m_boats);
    choice->addWidget(label);
    choice->addWidget(m_boats, 1);
    left->addLayout(choice);
    m_text = new QPlainTextEdit(box);
    m_text->setObjectName(QStringLiteral("MemoWeBerechnung"));
    m_text->setReadOnly(true);
    // Without wrapping, each explanation line stays one line in the view.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    left->addWidget(m_text, 1);
    layout->addLayout(left, 1);
    m_chart = new RankChartView(box);
    // The chart keeps to the top of the box, beside the text, which takes the spare width.
    layout->addWidget(m_chart, 0, Qt::AlignTop);
    setMinimumHeight(200);

    // Index changes made while refresh fills the box are not forwarded to the pane.
    connect(m_boats, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling)
            m_pane.chooseBoat(index);
    });
    connect(&m_pane, &scoring::BerechnungPane::changed, this, &BerechnungPanel::refresh);
    // Fills the widgets once, so they show the pane's state before any changed signal arrives.
    refresh();
}

void BerechnungPanel::refresh()
{
    // Setting m_filling first keeps clear, addItems and setCurrentIndex from reaching chooseBoat
    // through the currentIndexChanged connection.
    m_filling = true;
    QStringList shown;
    for (int i = 0; i < m_boats->count(); ++i)
        shown << m_boats->itemText(i);
    // The list is rebuilt only when its texts differ from the pane's list. An unchanged list is
    // left alone rather than cleared and filled again.
    if (shown != m_pane.boats()) {
        m_boats->clear();
        m_boats->addItems(m_pane.boats());
    }
    // Set from the pane even when the list did not change. A chosen value of -1 shows no boat.
    m_boats->setCurrentIndex(m_pane.chosen());
    // With no boats, the box is disabled.
    m_boats->setEnabled(!m_pane.boats().isEmpty());
    // The explanation lines are joined with newlines into a single text.
    m_text->setPlainText(m_pane.lines().join(QLatin1Char('\n')));
    m_chart->setChart(m_pane.chart());
    m_filling = false;
}

} // namespace scoring::ui
