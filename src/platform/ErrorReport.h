#pragma once

#include "Prompter.h"

#include <exception>
#include <utility>

namespace platform {

// The numbered-step error report: a risky step runs under its number, and an exception that
// escapes it is shown as "Fehler-Nr.: n ..." instead of reaching the event loop.
class ErrorReport {
public:
    explicit ErrorReport(Prompter& prompter)
        : m_prompter(prompter)
    {}

    static QString message(int step);

    // Shows the report for a step; nothing for numbers of 0 or less.
    void show(int step);

    // Runs f under the step number. Returns false when f threw; the report has been shown then.
    template <typename F> bool guard(int step, F&& f)
    {
        const int outer = m_step;
        m_step = step;
        try {
            std::forward<F>(f)();
        } catch (const std::exception& e) {
            m_lastError = QString::fromUtf8(e.what());
            show(step);
            m_step = outer;
            return false;
        } catch (...) {
            m_lastError.clear();
            show(step);
            m_step = outer;
            return false;
        }
        m_step = outer;
        return true;
    }

    int currentStep() const { return m_step; }
    int lastReported() const { return m_lastReported; }
    // Text of the exception behind the last report, for the batch tool's log.
    const QString& lastError() const { return m_lastError; }

private:
    Prompter& m_prompter;
    int m_step = 0;
    int m_lastReported = 0;
    QString m_lastError;
};

} // namespace platform
