#pragma once

#include "platform/Prompter.h"

#include <QList>
#include <deque>

namespace testsupport {

// Records every message and answers questions from a queue ("expect this warning, answer No").
// Questions without a queued answer get Yes (or OK) and are counted as unexpected.
class ScriptedPrompter : public platform::Prompter {
public:
    struct Message {
        platform::MessageKind kind;
        QString text;
        platform::Buttons buttons;
        platform::Answer answer;
        // The button Enter presses in the box.
        platform::Answer defaultAnswer;
    };

    void queue(platform::Answer answer) { m_answers.push_back(answer); }
    platform::Answer ask(platform::MessageKind kind, const QString& text, platform::Buttons buttons) override;
    platform::Answer askWithDefault(platform::MessageKind kind, const QString& text, platform::Buttons buttons,
                                    platform::Answer defaultAnswer) override;

    const QList<Message>& messages() const { return m_messages; }
    QStringList texts() const;
    bool saw(const QString& fragment) const;
    int unansweredQuestions() const { return m_unanswered; }
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    void clear()
    {
        m_messages.clear();
        m_answers.clear();
        m_unanswered = 0;
    }

private:
    QList<Message> m_messages;
    std::deque<platform::Answer> m_answers;
    int m_unanswered = 0;
};

} // namespace testsupport
