#pragma once

#include <QObject>

class QLabel;
class QStatusBar;
class QTimer;

namespace platform {
class Clock;
}

namespace shell::ui {

// The status bar: the long part of the hint under the mouse on the left, the clock on the right.
class StatusLine : public QObject {
    Q_OBJECT
public:
    StatusLine(QStatusBar& bar, const platform::Clock& clock);

    QLabel* clockLabel() const { return m_clock; }

private:
    void tick();

    const platform::Clock& m_source;
    QLabel* m_clock;
    QTimer* m_timer;
};

} // namespace shell::ui
