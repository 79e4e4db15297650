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

    // The default button (the one Enter presses) is the first: "OK" or "Ja".
    virtual Answer ask(MessageKind kind, const QString& text, Buttons buttons) = 0;
    // A question whose default button answers `defaultAnswer`: "Nein" for a question whose "Ja"
    // destroys something or stores something unusual, so that a slip of the Enter key refuses.
    // A port without a keyboard asks as ask() does.
    virtual Answer askWithDefault(MessageKind kind, const QString& text, Buttons buttons, Answer defaultAnswer)
    {
        (void)defaultAnswer;
        return ask(kind, text, buttons);
    }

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
