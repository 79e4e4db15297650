/*
 * Answers and records the scripted prompter's questions. ask picks the default button, OK for OK
 * and OK/Cancel boxes and Yes otherwise, and hands on to askWithDefault. That takes the next
 * queued answer for any box with more than an OK button, or falls back and counts the question as
 * unanswered. Every call appends a Message that texts and saw search.
 */
#include "ScriptedPrompter.h"

namespace testsupport {

platform::Answer ScriptedPrompter::ask(platform::MessageKind kind, const QString& text, platform::Buttons buttons)
{
    const bool okFirst = buttons == platform::Buttons::Ok || buttons == platform::Buttons::OkCancel;
    return askWithDefault(kind, text, buttons, okFirst ? platform::Answer::Ok : platform::Answer::Yes);
}

platform::Answer ScriptedPrompter::askWithDefault(platform::MessageKind kind, const QString& text,
                                                  platform::Buttons buttons, platform::Answer defaultAnswer)
{
    platform::Answer answer = platform::Answer::Ok;
    // A plain OK box takes no queued answer, so the queue stays for the next real question.
    if (buttons != platform::Buttons::Ok) {
        if (!m_answers.empty()) {
            answer = m_answers.front();
            m_answers.pop_front();
        } else {
            ++m_unanswered;
            // The fallback ignores defaultAnswer: OK for OK/Cancel, Yes for every other choice.
            answer = buttons == platform::Buttons::OkCancel ? platform::Answer::Ok : platform::Answer::Yes;
        }
    }
    m_messages.append({kind, text, buttons, answer, defaultAnswer});
    return answer;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const Message& m : m_messages)
        out << m.text;
    return out;
}

bool ScriptedPrompter::saw(const QString& fragment) const
{
    for (const Message& m : m_messages)
        if (m.text.contains(fragment))
            return true;
    return false;
}

} // namespace testsupport
