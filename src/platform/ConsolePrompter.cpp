/*
 * Writes each message as one line to the chosen stream, labelled by its kind, and picks the answer
 * from the policy instead of asking. Every error message raises the count that errorCount()
 * reports.
 */
#include "ConsolePrompter.h"

namespace platform {

ConsolePrompter::ConsolePrompter(Policy policy, std::FILE* out)
    : m_policy(policy)
    , m_out(out)
{}

Answer ConsolePrompter::ask(MessageKind kind, const QString& text, Buttons buttons)
{
    const char* label = "Hinweis";
    switch (kind) {
    case MessageKind::Error:
        label = "Fehler";
        // Counted whatever buttons the error carries.
        ++m_errors;
        break;
    case MessageKind::Warning:
        label = "Warnung";
        break;
    case MessageKind::Information:
        label = "Information";
        break;
    case MessageKind::Confirmation:
        label = "Frage";
        break;
    }
    // Default policy: OkCancel gives Ok, YesNo and YesNoCancel give No, YesCancel gives Cancel.
    Answer answer = Answer::Ok;
    switch (buttons) {
    case Buttons::Ok:
        answer = Answer::Ok;
        break;
    case Buttons::OkCancel:
        answer = m_policy == Policy::No ? Answer::Cancel : Answer::Ok;
        break;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        answer = m_policy == Policy::Yes ? Answer::Yes : Answer::No;
        break;
    case Buttons::YesCancel:
        answer = m_policy == Policy::Yes ? Answer::Yes : Answer::Cancel;
        break;
    }
    QString line = QStringLiteral("%1: %2").arg(QString::fromLatin1(label), displayText(text));
    // A plain Ok message has no choice, so the chosen answer is written only for the other button
    // sets.
    if (buttons != Buttons::Ok) {
        static const char* names[] = {"OK", "Abbrechen", "Ja", "Nein"};
        line += QStringLiteral(" -> %1").arg(QString::fromLatin1(names[static_cast<int>(answer)]));
    }
    std::fprintf(m_out, "%s\n", line.toLocal8Bit().constData());
    std::fflush(m_out);
    return answer;
}

} // namespace platform
