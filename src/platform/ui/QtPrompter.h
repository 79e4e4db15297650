#pragma once

#include "platform/Prompter.h"

#include <QPointer>
#include <QWidget>

namespace platform::ui {

// The message boxes of the program, with German buttons.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr)
        : m_parent(parent)
    {}

    void setParent(QWidget* parent) { m_parent = parent; }
    Answer ask(MessageKind kind, const QString& text, Buttons buttons) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace platform::ui
