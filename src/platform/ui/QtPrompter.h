#pragma once

#include "platform/Prompter.h"

#include <QPointer>
#include <QWidget>

namespace platform::ui {

// The message boxes of the program, with German buttons. A box opens above the window it comes
// from (see dialogOwner); the parent given here is the one taken when no window has the focus.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr)
        : m_parent(parent)
    {}

    void setParent(QWidget* parent) { m_parent = parent; }
    Answer ask(MessageKind kind, const QString& text, Buttons buttons) override;
    Answer askWithDefault(MessageKind kind, const QString& text, Buttons buttons, Answer defaultAnswer) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace platform::ui
