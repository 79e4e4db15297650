#pragma once

#include "Prompter.h"

#include <cstdio>

namespace platform {

// Messages for the batch tool: written to standard error. Questions are answered by a policy
// fixed on the command line (--yes / --no); without one, the safe answer is taken.
class ConsolePrompter : public Prompter {
public:
    enum class Policy { Default, Yes, No };

    explicit ConsolePrompter(Policy policy = Policy::Default, std::FILE* out = stderr);

    Answer ask(MessageKind kind, const QString& text, Buttons buttons) override;

    int errorCount() const { return m_errors; }

private:
    Policy m_policy;
    std::FILE* m_out;
    int m_errors = 0;
};

} // namespace platform
