#pragma once

#include <QString>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace platform {

// What the user sees of a long operation: its caption, how far it has come, and a way out where
// stopping halfway leaves nothing behind. The window shows it only once the work lasts longer than a
// moment, the batch tool writes a line now and then, tests record it.
//
// An operation may run inside another (the pages of a PDF after the classes they list): begin and
// end then nest, and the inner one shows in place of the outer one until it ends.
class Progress {
public:
    // Whether the user may stop the operation: only where a stop keeps the data as it was before.
    enum class Stop { No, Allowed };

    virtual ~Progress() = default;

    // A new operation of `total` steps; 0 when the count is not known.
    virtual void begin(const QString& caption, int total, Stop stop = Stop::No) = 0;
    // `done` steps of the total are finished. False once the user asked to stop an operation that
    // allows it; the caller then stops and ends it.
    virtual bool advance(int done) = 0;
    // The operation has ended, whether finished, stopped or failed.
    virtual void end() = 0;
};

// Nobody watches: for work run where no feedback is wanted.
class NoProgress : public Progress {
public:
    void begin(const QString&, int, Stop) override {}
    bool advance(int) override { return true; }
    void end() override {}
};

// The batch tool's feedback on its error stream: nothing for work that ends within a second, then
// the caption with the steps done, at most once a second, and a closing line.
class ConsoleProgress : public Progress {
public:
    using Milliseconds = std::function<std::int64_t()>;
    using Output = std::function<void(const QString& line)>;
    // Without an output it writes to stderr as terminalLines() does; without a clock it reads the
    // steady clock.
    explicit ConsoleProgress(Output output = {}, Milliseconds now = {});

    // Lines for a person at a terminal: written to stream only when it is one, so that a script or
    // log that reads the stream gets the program's messages and nothing else.
    static Output terminalLines(std::FILE* stream);

    void begin(const QString& caption, int total, Stop stop) override;
    bool advance(int done) override;
    void end() override;

private:
    struct Run {
        QString caption;
        int total = 0;
        std::int64_t started = 0;
        std::int64_t lastLine = 0;
        bool written = false;
    };
    Output m_output;
    Milliseconds m_now;
    std::vector<Run> m_runs;
};

// One operation from its start to the end of the scope, however the scope is left.
class ProgressRun {
public:
    ProgressRun(Progress& progress, const QString& caption, int total, Progress::Stop stop = Progress::Stop::No)
        : m_progress(progress)
    {
        m_progress.begin(caption, total, stop);
    }
    ~ProgressRun() { m_progress.end(); }
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;

    // One step more; false once the user asked to stop.
    bool step()
    {
        if (!m_progress.advance(++m_done))
            m_stopped = true;
        return !m_stopped;
    }
    bool stopped() const { return m_stopped; }

private:
    Progress& m_progress;
    int m_done = 0;
    bool m_stopped = false;
};

} // namespace platform
