#pragma once

#include "platform/Progress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>
#include <vector>

namespace platform::ui {

// The progress box of the window program: a modal box above the window the work was started from
// (see dialogOwner), shown only once the work looks like lasting more than a second, with
// "Abbrechen" where the operation may be stopped. While it shows, the window keeps painting.
class QtProgress : public Progress {
public:
    explicit QtProgress(QWidget* parent = nullptr);
    ~QtProgress() override;
    QtProgress(const QtProgress&) = delete;
    QtProgress& operator=(const QtProgress&) = delete;

    void setParent(QWidget* parent) { m_parent = parent; }
    void begin(const QString& caption, int total, Stop stop) override;
    bool advance(int done) override;
    void end() override;

    // The box of the operation running now; null when none runs.
    QProgressDialog* dialog() const { return m_dialog; }

private:
    struct Run {
        QString caption;
        int total = 0;
        Stop stop = Stop::No;
        int done = 0;
    };
    void show(const Run& run);

    QPointer<QWidget> m_parent;
    QPointer<QProgressDialog> m_dialog;
    std::vector<Run> m_runs;
    QElapsedTimer m_sinceUpdate;
    bool m_stopped = false;
};

} // namespace platform::ui
