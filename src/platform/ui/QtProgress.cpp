#include "QtProgress.h"

#include "DialogOwner.h"

#include <QProgressDialog>

namespace platform::ui {

namespace {

constexpr int kShowAfterMs = 1000;
// Updating the box lets the window handle its events; more often than this costs the work time.
constexpr qint64 kUpdateMs = 50;

} // namespace

QtProgress::QtProgress(QWidget* parent)
    : m_parent(parent)
{}

QtProgress::~QtProgress()
{
    delete m_dialog;
}

void QtProgress::begin(const QString& caption, int total, Stop stop)
{
    if (m_runs.empty()) {
        m_stopped = false;
        // The box belongs to the window the work was started from and goes when the work ends.
        m_dialog = new QProgressDialog(dialogOwner(m_parent));
        m_dialog->setWindowTitle(QStringLiteral("Luvora"));
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(kShowAfterMs);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumWidth(360);
    }
    m_runs.push_back({caption, std::max(total, 0), stop, 0});
    show(m_runs.back());
}

void QtProgress::show(const Run& run)
{
    if (!m_dialog)
        return;
    m_dialog->setLabelText(run.caption);
    if (run.stop == Stop::Allowed)
        m_dialog->setCancelButtonText(QStringLiteral("Abbrechen"));
    else
        m_dialog->setCancelButton(nullptr);
    // A box not yet shown starts its clock again at the first value of a range.
    m_dialog->setRange(0, run.total);
    m_dialog->setValue(run.done);
    m_sinceUpdate.start();
}

bool QtProgress::advance(int done)
{
    if (m_runs.empty() || !m_dialog)
        return true;
    Run& run = m_runs.back();
    run.done = done;
    if (m_sinceUpdate.elapsed() >= kUpdateMs || done >= run.total) {
        m_sinceUpdate.start();
        m_dialog->setValue(run.total > 0 ? std::min(done, run.total) : 0);
    }
    if (run.stop == Stop::Allowed && m_dialog->wasCanceled())
        m_stopped = true;
    return !(m_stopped && run.stop == Stop::Allowed);
}

void QtProgress::end()
{
    if (m_runs.empty())
        return;
    m_runs.pop_back();
    if (!m_runs.empty()) {
        show(m_runs.back());
        return;
    }
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
}

} // namespace platform::ui
