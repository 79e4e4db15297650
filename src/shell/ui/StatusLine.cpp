/*
 * Shows the time of a platform::Clock in a sunken label at the right of a status bar and updates
 * it from a one-second QTimer. The object is parented to the bar, so it lives as long as the bar
 * does.
 */
#include "StatusLine.h"

#include "platform/Clock.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace shell::ui {

StatusLine::StatusLine(QStatusBar& bar, const platform::Clock& clock)
    : QObject(&bar)
    , m_source(clock)
    , m_clock(new QLabel(&bar))
    , m_timer(new QTimer(this))
{
    bar.setObjectName(QStringLiteral("StatusBar"));
    m_clock->setObjectName(QStringLiteral("StatusClock"));
    m_clock->setFrameShape(QFrame::StyledPanel);
    m_clock->setFrameShadow(QFrame::Sunken);
    // The width fits the formatted text with a blank on each side, so the label does not change
    // size as the digits change.
    m_clock->setMinimumWidth(m_clock->fontMetrics().horizontalAdvance(QStringLiteral(" 00.00.0000  00:00:00 ")));
    m_clock->setAlignment(Qt::AlignCenter);
    // The hint line is the bar's message area; the clock stays beside it.
    bar.addPermanentWidget(m_clock);
    connect(m_timer, &QTimer::timeout, this, &StatusLine::tick);
    m_timer->start(1000);
    // The first tick fills the label at once instead of after one second.
    tick();
}

void StatusLine::tick()
{
    m_clock->setText(m_source.now().toString(QStringLiteral("dd.MM.yyyy  HH:mm:ss")));
}

} // namespace shell::ui
