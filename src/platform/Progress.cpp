#include "Progress.h"

#include <chrono>
#include <cstdio>

namespace platform {

namespace {

constexpr std::int64_t kQuietMs = 1000;

} // namespace

ConsoleProgress::ConsoleProgress()
    : ConsoleProgress(
          [](const QString& line) {
              std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
              std::fflush(stderr);
          },
          [] {
              return std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                  .count();
          })
{}

ConsoleProgress::ConsoleProgress(Output output, Milliseconds now)
    : m_output(std::move(output))
    , m_now(std::move(now))
{}

void ConsoleProgress::begin(const QString& caption, int total, Stop)
{
    const std::int64_t now = m_now();
    m_runs.push_back({caption, total, now, now, false});
}

bool ConsoleProgress::advance(int done)
{
    if (m_runs.empty())
        return true;
    Run& run = m_runs.back();
    const std::int64_t now = m_now();
    if (now - run.started < kQuietMs || now - run.lastLine < kQuietMs)
        return true;
    run.lastLine = now;
    run.written = true;
    m_output(run.total > 0 ? QStringLiteral("%1: %2 von %3").arg(run.caption).arg(done).arg(run.total)
                           : QStringLiteral("%1: %2").arg(run.caption).arg(done));
    return true;
}

void ConsoleProgress::end()
{
    if (m_runs.empty())
        return;
    if (m_runs.back().written)
        m_output(QStringLiteral("%1: fertig").arg(m_runs.back().caption));
    m_runs.pop_back();
}

} // namespace platform
