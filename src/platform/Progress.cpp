/*
 * Reports long-running work as text lines, quietly: nothing in a run's first second and at most
 * one line a second after that. Runs nest as a stack; advance and end apply to the innermost run,
 * which begin pushes and end pops. Output and clock can be passed in; empty ones fall back to
 * standard error and a steady clock.
 */
#include "Progress.h"

#include <chrono>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace platform {

namespace {

// Both the delay before a run's first line and the least gap between two lines.
constexpr std::int64_t kQuietMs = 1000;

} // namespace

ConsoleProgress::ConsoleProgress(Output output, Milliseconds now)
    : m_output(std::move(output))
    , m_now(std::move(now))
{
    if (!m_output)
        m_output = terminalLines(stderr);
    if (!m_now)
        m_now = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
}

ConsoleProgress::Output ConsoleProgress::terminalLines(std::FILE* stream)
{
#ifdef Q_OS_WIN
    const bool terminal = _isatty(_fileno(stream)) != 0;
#else
    const bool terminal = ::isatty(::fileno(stream)) != 0;
#endif
    // Output that is not a terminal, such as a redirected log, gets no progress lines at all.
    if (!terminal)
        return [](const QString&) {};
    return [stream](const QString& line) {
        std::fprintf(stream, "%s\n", line.toLocal8Bit().constData());
        std::fflush(stream);
    };
}

void ConsoleProgress::begin(const QString& caption, int total, Stop)
{
    const std::int64_t now = m_now();
    // Both timestamps start now, so the first line waits the full quiet time.
    m_runs.push_back({caption, total, now, now, false});
}

bool ConsoleProgress::advance(int done)
{
    // advance never asks to stop: it returns true in every case.
    if (m_runs.empty())
        return true;
    Run& run = m_runs.back();
    const std::int64_t now = m_now();
    // Started at 0 with advances at 500, 1200 and 1700 ms: only 1200 writes, since 1700 is 500 ms
    // after that line.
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
    // "fertig" follows only a run that wrote a line, so short runs stay silent.
    if (m_runs.back().written)
        m_output(QStringLiteral("%1: fertig").arg(m_runs.back().caption));
    m_runs.pop_back();
}

} // namespace platform
