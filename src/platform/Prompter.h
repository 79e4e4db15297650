#pragma once

#include <QString>

namespace platform {

enum class MessageKind { Error, Warning, Information, Confirmation };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, YesCancel };
enum class Answer { Ok, Cancel, Yes, No };

// The modal message boxes of the program. Texts come verbatim; "\r" stands for a line break.
class Prompter {
public:
    virtual ~Prompter() = default;

    virtual Answer ask(MessageKind kind, const QString& text, Buttons buttons) = 0;

    void error(const QString& text) { ask(MessageKind::Error, text, Buttons::Ok); }
    void warning(const QString& text) { ask(MessageKind::Warning, text, Buttons::Ok); }
    void information(const QString& text) { ask(MessageKind::Information, text, Buttons::Ok); }
    Answer confirm(const QString& text, Buttons buttons = Buttons::YesNo)
    {
        return ask(MessageKind::Confirmation, text, buttons);
    }

    // "\r" (also "\r\n") of the message texts as plain line breaks.
    static QString displayText(const QString& text);
};

} // namespace platform
